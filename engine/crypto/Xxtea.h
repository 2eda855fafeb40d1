// XXTEA in the framing of the resource packs and the stored settings strings.
//
// Bytes are read as little-endian 32-bit words, the last word filled with zero bytes; enciphering
// appends one word holding the plain length in bytes. The key is the key text's bytes, filled with
// zero bytes (or cut) to 16. This is obfuscation of shipped data, not protection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
namespace crypto {

// The enciphered bytes; nothing for empty input (there is no empty encipherment) or for input
// too long for the 32-bit length word.
std::optional<std::string> xxteaEncipher(const void* data, std::size_t size, const std::string& key);
std::optional<std::string> xxteaEncipher(const std::string& plain, const std::string& key);

// The plain bytes; nothing when the input is shorter than 8 bytes, not a whole number of words,
// or its stored length does not fit the word count (a damaged or foreign block).
std::optional<std::string> xxteaDecipher(const void* data, std::size_t size, const std::string& key);
std::optional<std::string> xxteaDecipher(const std::string& cipher, const std::string& key);

// The bare algorithm over whole words, in place, without framing (the standard constant,
// 6 + 52 / count cycles). Blocks of fewer than two words are left as they are.
void xxteaEncipherWords(std::uint32_t* words, std::size_t count, const std::string& key);
void xxteaDecipherWords(std::uint32_t* words, std::size_t count, const std::string& key);

}  // namespace crypto
}  // namespace engine
