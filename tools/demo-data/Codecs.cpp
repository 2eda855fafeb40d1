/*
 * Provides one set of encoding functions in two builds, chosen by DEMO_HAVE_CODECS. With it they
 * forward to the engine's crypto code; without it the plain string functions throw and the
 * optional ones return nullopt, so callers should ask codecsAvailable() first.
 */
#include "Codecs.h"

#include <stdexcept>
#include <vector>

#ifdef DEMO_HAVE_CODECS
#include "engine/crypto/Base64.h"
#include "engine/crypto/Md5.h"
#include "engine/crypto/Xxtea.h"
#endif

namespace demo {

#ifdef DEMO_HAVE_CODECS
bool codecsAvailable() { return true; }
std::string base64(const std::string& bytes) { return engine::crypto::base64Encode(bytes); }
std::string md5Hex(const std::string& bytes) { return engine::crypto::md5Hex(bytes); }
std::string unbase64(const std::string& text) { return engine::crypto::base64Decode(text); }
std::optional<std::string> packBytes(const std::string& plain, const std::string& key) {
    return engine::crypto::xxteaEncipher(plain, key);
}
std::optional<std::string> unpackBytes(const std::string& pack, const std::string& key) {
    return engine::crypto::xxteaDecipher(pack, key);
}
std::optional<std::string> packWithLengthWord(const std::string& plain, const std::string& key, std::uint32_t lengthWord) {
    // Empty input would leave only the length word, and XXTEA needs at least two words to mix.
    if (plain.empty()) return std::nullopt;
    // Rounds up to whole words plus one for the length: 5 bytes give (5 + 3) / 4 + 1 = 3 words.
    // The zero fill pads the last data word.
    std::vector<std::uint32_t> words((plain.size() + 3) / 4 + 1, 0);
    // Bytes go in low end first; without the unsigned char step, bytes from 0x80 up would
    // sign-extend over their neighbours.
    for (size_t i = 0; i < plain.size(); ++i)
        words[i / 4] |= static_cast<std::uint32_t>(static_cast<unsigned char>(plain[i])) << (8 * (i % 4));
    words.back() = lengthWord;
    engine::crypto::xxteaEncipherWords(words.data(), words.size(), key);
    std::string out;
    for (std::uint32_t w : words)
        for (int b = 0; b < 4; ++b) out += static_cast<char>((w >> (8 * b)) & 0xFF);
    return out;
}
#else
bool codecsAvailable() { return false; }
std::string base64(const std::string&) { throw std::logic_error("built without the codecs"); }
std::string md5Hex(const std::string&) { throw std::logic_error("built without the codecs"); }
std::string unbase64(const std::string&) { throw std::logic_error("built without the codecs"); }
std::optional<std::string> packBytes(const std::string&, const std::string&) { return std::nullopt; }
std::optional<std::string> unpackBytes(const std::string&, const std::string&) { return std::nullopt; }
std::optional<std::string> packWithLengthWord(const std::string&, const std::string&, std::uint32_t) { return std::nullopt; }
#endif

}  // namespace demo
