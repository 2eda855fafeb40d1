/*
 * Translates between bytes and Base64 text by packing three bytes into a 24-bit number and cutting
 * it into four 6-bit values, or the reverse. The encoder pads its last group to four characters,
 * while the decoder needs no padding and works out the final bytes from the number of characters
 * left over.
 */
#include "engine/crypto/Base64.h"

#include <cstdint>

namespace engine {
namespace crypto {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of an alphabet character, or -1.
int valueOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64Encode(const void* data, std::size_t size) {
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = size - i;
    // One or two bytes remain, with the missing low bits left zero. "Ma" gives the values 19, 22
    // and 4, so "TWE=", and "M" alone gives "TQ==".
    if (rest > 0) {
        std::uint32_t v = std::uint32_t(in[i]) << 16;
        if (rest == 2) {
            v |= std::uint32_t(in[i + 1]) << 8;
        }
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string base64Encode(const std::string& bytes) { return base64Encode(bytes.data(), bytes.size()); }

std::string base64Decode(const std::string& text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t group = 0;
    int count = 0;
    for (const char ch : text) {
        const int v = valueOf(static_cast<unsigned char>(ch));
        if (v < 0) {
            break;  // "=" or a foreign character ends the data
        }
        group = (group << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out += static_cast<char>((group >> 16) & 0xff);
            out += static_cast<char>((group >> 8) & 0xff);
            out += static_cast<char>(group & 0xff);
            group = 0;
            count = 0;
        }
    }
    // Leftover characters hold 12 or 18 bits, and the low 4 or 2 are fill to shift out: "TQ" makes
    // 1232, and 1232 >> 4 is 77, "M". A single leftover character has too few bits for a byte and
    // is dropped.
    if (count == 2) {
        out += static_cast<char>((group >> 4) & 0xff);
    } else if (count == 3) {
        out += static_cast<char>((group >> 10) & 0xff);
        out += static_cast<char>((group >> 2) & 0xff);
    }
    return out;
}

bool isBase64Text(const std::string& text) {
    // Empty text passes both tests and returns true.
    if (text.size() % 4 != 0) {
        return false;
    }
    for (const char ch : text) {
        // "=" is accepted at any position, not just at the end.
        if (ch != '=' && valueOf(static_cast<unsigned char>(ch)) < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace crypto
}  // namespace engine
