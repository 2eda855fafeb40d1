// UTF-8 <-> UTF-16 conversion for texts crossing to the JVM (which keeps strings as UTF-16).
// Malformed UTF-8 and unpaired surrogates become U+FFFD, so nothing invalid ever crosses.
#pragma once

#include <string>

namespace engine {

std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);
std::string utf16ToUtf8(const char16_t* text, size_t length);

}  // namespace engine
