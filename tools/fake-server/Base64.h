// Standard Base64 (with padding) and the game's wire form of names, where every "/"
// of the encoded text travels as "\".
#pragma once

#include <optional>
#include <string>

namespace fakeserver {

std::string base64Encode(const std::string& bytes);
// Strict decoding: only the standard alphabet, length a multiple of 4, "=" only at the end.
std::optional<std::string> base64Decode(const std::string& text);

// Encodes and swaps "/" for "\".
std::string encodeWireName(const std::string& name);
// Swaps "\" back to "/" and decodes; nullopt when the text is not Base64.
std::optional<std::string> decodeWireName(const std::string& wire);

}  // namespace fakeserver
