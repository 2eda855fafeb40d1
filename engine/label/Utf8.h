// UTF-8 to code points for text layout; outside text (friend names) may be malformed.
#pragma once

#include <string>

namespace engine {

// Every byte that does not start a valid, shortest-form sequence (or a sequence that is cut
// short or encodes a surrogate or a value above U+10FFFF) becomes one U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace engine
