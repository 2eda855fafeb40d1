/*
 * Enciphers and deciphers byte strings by turning them into 32-bit words, mixing those words in
 * place and writing them back as little-endian bytes. The framed functions add a length word
 * before enciphering and check it after deciphering; the word functions skip the framing and go
 * straight to the same two loops. The two loops are exact mirrors: a change to the round count,
 * the mixing or the key layout in one must be made in the other. No state is kept between calls,
 * and the key words are rebuilt from the text each time.
 */
#include "engine/crypto/Xxtea.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {
namespace crypto {
namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;

struct Key {
    std::uint32_t k[4] = {0, 0, 0, 0};
};

// Packs the text low byte first: "abcd" gives k[0] = 0x64636261 and leaves the other three words
// zero. Bytes past the sixteenth have no effect.
Key makeKey(const std::string& text) {
    std::uint8_t bytes[16] = {0};
    for (std::size_t i = 0; i < text.size() && i < 16; ++i) {
        bytes[i] = static_cast<std::uint8_t>(text[i]);
    }
    Key key;
    for (int i = 0; i < 4; ++i) {
        key.k[i] = std::uint32_t(bytes[i * 4]) | (std::uint32_t(bytes[i * 4 + 1]) << 8) |
                   (std::uint32_t(bytes[i * 4 + 2]) << 16) | (std::uint32_t(bytes[i * 4 + 3]) << 24);
    }
    return key;
}

// The value added to or subtracted from word p, where y is the word after it and z the one before,
// wrapping round at the ends. (p & 3) ^ e stays within 0 to 3, so it can index the key directly.
inline std::uint32_t mx(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::size_t p, std::uint32_t e,
                        const Key& key) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key.k[(p & 3) ^ e] ^ z));
}

// Both need at least two words.
void encipherWords(std::uint32_t* v, std::size_t count, const Key& key) {
    const std::size_t n = count - 1;
    std::uint32_t z = v[n];
    std::uint32_t y = 0;
    std::uint32_t sum = 0;
    // Short blocks get more rounds: 2 words give 6 + 26 = 32, while 53 words or more give 6. A
    // count of zero would divide by zero here.
    std::uint32_t rounds = 6 + static_cast<std::uint32_t>(52 / count);
    while (rounds-- > 0) {
        sum += kDelta;
        const std::uint32_t e = (sum >> 2) & 3;
        std::size_t p = 0;
        for (; p < n; ++p) {
            y = v[p + 1];
            // z takes the word just changed, so each change feeds into the next word. Deciphering
            // has to undo the words in the opposite order.
            z = v[p] += mx(sum, y, z, p, e, key);
        }
        y = v[0];
        z = v[n] += mx(sum, y, z, p, e, key);
    }
}

void decipherWords(std::uint32_t* v, std::size_t count, const Key& key) {
    const std::size_t n = count - 1;
    std::uint32_t z = 0;
    std::uint32_t y = v[0];
    const std::uint32_t rounds = 6 + static_cast<std::uint32_t>(52 / count);
    // Starts from the sum that enciphering ended with, wrapped to 32 bits. Since kDelta is odd,
    // the subtraction reaches zero after exactly this many rounds and not earlier.
    std::uint32_t sum = rounds * kDelta;
    while (sum != 0) {
        const std::uint32_t e = (sum >> 2) & 3;
        std::size_t p = n;
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, key);
        }
        z = v[n];
        y = v[0] -= mx(sum, y, z, p, e, key);
        sum -= kDelta;
    }
}

std::uint32_t readWord(const std::uint8_t* in, std::size_t available) {
    std::uint32_t w = 0;
    // The bound on available leaves the missing high bytes zero: for 5 input bytes the second word
    // is read with 1 available.
    for (std::size_t i = 0; i < 4 && i < available; ++i) {
        w |= std::uint32_t(in[i]) << (8 * i);
    }
    return w;
}

void appendWord(std::string& out, std::uint32_t w, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
        out += static_cast<char>((w >> (8 * i)) & 0xff);
    }
}

}  // namespace

std::optional<std::string> xxteaEncipher(const void* data, std::size_t size, const std::string& key) {
    if (size == 0 || size > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    const auto* in = static_cast<const std::uint8_t*>(data);
    const std::size_t dataWords = size / 4 + (size % 4 != 0 ? 1 : 0);
    // One extra word for the length, so even a single byte makes the two words the cipher needs. 5
    // bytes become 2 data words plus the length, 12 bytes out.
    std::vector<std::uint32_t> v(dataWords + 1);
    for (std::size_t i = 0; i < dataWords; ++i) {
        v[i] = readWord(in + i * 4, size - i * 4);
    }
    v[dataWords] = static_cast<std::uint32_t>(size);
    encipherWords(v.data(), v.size(), makeKey(key));
    std::string out;
    out.reserve(v.size() * 4);
    for (const std::uint32_t w : v) {
        appendWord(out, w, 4);
    }
    return out;
}

std::optional<std::string> xxteaEncipher(const std::string& plain, const std::string& key) {
    return xxteaEncipher(plain.data(), plain.size(), key);
}

std::optional<std::string> xxteaDecipher(const void* data, std::size_t size, const std::string& key) {
    if (size < 8 || size % 4 != 0) {
        return std::nullopt;
    }
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::vector<std::uint32_t> v(size / 4);
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i] = readWord(in + i * 4, 4);
    }
    decipherWords(v.data(), v.size(), makeKey(key));
    const std::uint64_t capacity = std::uint64_t(v.size() - 1) * 4;
    const std::uint64_t length = v.back();
    // The length must end inside the last data word: with 3 words the capacity is 8, so 5 to 8
    // pass and 4 or 9 are refused. A wrong key usually fails here too, because the last word then
    // comes out as noise. The 64-bit type keeps length + 3 from wrapping.
    if (length > capacity || length + 3 < capacity) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (std::size_t i = 0; out.size() < length; ++i) {
        // Drops the zero filling of the last word: a length of 5 appends 4 bytes, then 1.
        const std::size_t rest = static_cast<std::size_t>(length) - out.size();
        appendWord(out, v[i], rest < 4 ? rest : 4);
    }
    return out;
}

std::optional<std::string> xxteaDecipher(const std::string& cipher, const std::string& key) {
    return xxteaDecipher(cipher.data(), cipher.size(), key);
}

void xxteaEncipherWords(std::uint32_t* words, std::size_t count, const std::string& key) {
    if (count >= 2) {
        encipherWords(words, count, makeKey(key));
    }
}

void xxteaDecipherWords(std::uint32_t* words, std::size_t count, const std::string& key) {
    if (count >= 2) {
        decipherWords(words, count, makeKey(key));
    }
}

}  // namespace crypto
}  // namespace engine
