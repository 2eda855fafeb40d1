// Standard Base64 (alphabet A-Z a-z 0-9 + /, "=" fill), as the stored settings and the game
// server's wire names use it.
#pragma once

#include <cstddef>
#include <string>

namespace engine {
namespace crypto {

std::string base64Encode(const void* data, std::size_t size);
std::string base64Encode(const std::string& bytes);

// Lenient decoding: reads groups of four characters and stops at the first "=" or at the first
// character outside the alphabet; a final group of k characters (2 or 3) gives k - 1 bytes.
// Never fails: damaged text simply decodes to fewer bytes.
std::string base64Decode(const std::string& text);

// True when `text` is well-formed enough to be taken as Base64 rather than as raw bytes:
// its length is a multiple of 4 and it holds only alphabet characters and "=".
bool isBase64Text(const std::string& text);

}  // namespace crypto
}  // namespace engine
