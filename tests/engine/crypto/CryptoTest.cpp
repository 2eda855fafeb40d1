/*
 * Checks MD5, Base64 and XXTEA against known answers, round trips and malformed input. Known
 * answers pin the output format, since a round trip alone would also pass if both directions
 * shared a mistake. The XXTEA tests rely on the block layout: the plain bytes padded to whole
 * 32-bit words, followed by one word with their length. Deciphering returns an optional, which is
 * empty when the size or that stored length does not fit.
 */
#include "engine/crypto/Base64.h"
#include "engine/crypto/Md5.h"
#include "engine/crypto/Xxtea.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace engine::crypto;

// Reads two digits per byte, so "0a41" becomes the bytes 0x0A and 0x41. A single digit left at the
// end is ignored, and writing the bound as i + 1 avoids an unsigned wrap on empty input.
std::string fromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return out;
}

std::string toHex(const std::string& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    // The bytes are read as unsigned: with a signed char, 0xff would be negative and the shift
    // would give a negative index.
    for (const unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

TEST(Md5, KnownDigests) {
    const struct {
        std::string text, hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(md5Hex(c.text), c.hex) << c.text;
    }
}

TEST(Md5, PiecewiseUpdatesMatchOneShotAcrossBlockEdges) {
    std::string data;
    for (int i = 0; i < 300; ++i) {
        // The cast keeps the low byte, so the values wrap past 255 and vary across the whole
        // buffer.
        data += static_cast<char>(i * 7);
    }
    // The cuts lie on both sides of 56 and of the 64-byte block edge. What does not fill a block
    // must be kept for the next update: a cut at 65 leaves one byte over, which the second piece
    // has to continue.
    for (const std::size_t cut : {1u, 55u, 56u, 63u, 64u, 65u, 128u, 299u}) {
        Md5 hasher;
        hasher.update(data.substr(0, cut));
        hasher.update(data.substr(cut));
        EXPECT_EQ(hasher.finish(), md5(data.data(), data.size())) << "cut at " << cut;
    }
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const struct {
        std::string plain, encoded;
    } cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(c.plain), c.encoded);
        EXPECT_EQ(base64Decode(c.encoded), c.plain) << c.encoded;
        EXPECT_TRUE(isBase64Text(c.encoded)) << c.encoded;
    }
}

TEST(Base64, LenientDecodingStopsAtTheFirstForeignCharacterAndKeepsShortGroups) {
    const struct {
        std::string text, plain;
    } cases[] = {
        {"Zm9v!YmFy", "foo"},   // stops at "!"
        {"Zm9vYmFy\n", "foobar"},
        {"Zm9=Ymfy", "fo"},     // stops at the first "="
        {"Zm8", "fo"},          // final group of 3 gives 2 bytes
        {"Zg", "f"},            // final group of 2 gives 1 byte
        {"Z", ""},              // a lone character carries no whole byte
        {"*Zm9v", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64Decode(c.text), c.plain) << c.text;
    }
}

TEST(Base64, WellFormedTextRule) {
    EXPECT_TRUE(isBase64Text("Zm9vYg=="));
    EXPECT_TRUE(isBase64Text(""));
    EXPECT_FALSE(isBase64Text("Zm9vY"));      // length not a multiple of 4
    // The text is eight characters long, so the length is fine and the space alone makes it fail.
    EXPECT_FALSE(isBase64Text("Zm9v Yg="));   // a space
    EXPECT_FALSE(isBase64Text("0|0|0 "));
}

// Nine bytes, shorter than the cipher's 16-byte key, so its use also exercises the zero filling
// tested below.
const std::string kTestKey = "abcdefghi";

// Answers computed outside the project (the file names their source); a clone anywhere carries them.
TEST(Xxtea, EnciphersAndDeciphersTheKnownAnswersOfTheTestData) {
    const char* source = std::getenv("GAME_SOURCE_DIR");
    // An assertion and not an expectation, because building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(source, nullptr) << "GAME_SOURCE_DIR must be set by the test runner";
    std::ifstream in(std::string(source) + "/tests/data/xxtea-known-answers.tsv");
    ASSERT_TRUE(in.good()) << "vector file missing";
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string plainHex, cipherHex, cipherBase64;
        ASSERT_TRUE(std::getline(fields, plainHex, '\t') && std::getline(fields, cipherHex, '\t') &&
                    std::getline(fields, cipherBase64, '\t'))
            << line;
        const std::string plain = fromHex(plainHex);
        const auto cipher = xxteaEncipher(plain, kTestKey);
        ASSERT_TRUE(cipher.has_value()) << plainHex;
        EXPECT_EQ(toHex(*cipher), cipherHex) << plainHex;
        EXPECT_EQ(base64Encode(*cipher), cipherBase64) << plainHex;
        // Deciphers the bytes from the data file, not the ones just computed, so this direction is
        // checked on its own.
        const auto back = xxteaDecipher(fromHex(cipherHex), kTestKey);
        ASSERT_TRUE(back.has_value()) << cipherHex;
        EXPECT_EQ(*back, plain);
        ++rows;
    }
    // A file with nothing but comments would pass the loop without testing anything; this makes
    // that fail.
    EXPECT_GE(rows, 5);
}

TEST(Xxtea, RoundTripsEveryLengthFrom1To33WithBinaryBytes) {
    for (std::size_t length = 1; length <= 33; ++length) {
        std::string plain;
        for (std::size_t i = 0; i < length; ++i) {
            plain += static_cast<char>((i * 37 + length) & 0xff);  // NUL bytes at several spots
        }
        // A NUL in the middle catches code that treats the text as a C string and would cut it
        // short.
        plain[length / 2] = '\0';
        const auto cipher = xxteaEncipher(plain, kTestKey);
        ASSERT_TRUE(cipher.has_value());
        // The length is rounded up to whole words, with one more for the stored length: 5 bytes
        // take 2 + 1 words, or 12 bytes, and 33 take 9 + 1 words, or 40.
        EXPECT_EQ(cipher->size(), ((length + 3) / 4 + 1) * 4) << length;
        EXPECT_NE(cipher->substr(0, length), plain) << length;
        const auto back = xxteaDecipher(*cipher, kTestKey);
        ASSERT_TRUE(back.has_value()) << length;
        EXPECT_EQ(*back, plain) << length;
        // A wrong key may give nothing at all, which value_or turns into an empty string. The
        // plain text has at least one byte, so that cannot equal it by accident.
        EXPECT_NE(xxteaDecipher(*cipher, "another!!").value_or(""), plain) << length;
    }
}

TEST(Xxtea, KeyIsZeroFilledTo16Bytes) {
    const auto a = xxteaEncipher("payload", "abcdefghi");
    const auto b = xxteaEncipher("payload", std::string("abcdefghi\0\0\0\0\0\0\0", 16));
    // Differs from the second key in the last byte alone, which shows that the key is used up to
    // byte 16.
    const auto c = xxteaEncipher("payload", std::string("abcdefghi\0\0\0\0\0\0\x01", 16));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Xxtea, EmptyInputHasNoEncipherment) { EXPECT_FALSE(xxteaEncipher("", kTestKey).has_value()); }

TEST(Xxtea, MalformedBlocksDecipherToNothing) {
    const std::string cipher = *xxteaEncipher("Hello World!", kTestKey);  // 16 bytes
    // Eight bytes, one data word and the length word, are the smallest block.
    for (std::size_t length = 0; length < 8; ++length) {
        EXPECT_FALSE(xxteaDecipher(cipher.substr(0, length), kTestKey).has_value()) << length;
    }
    for (const std::size_t length : {9u, 10u, 11u, 13u, 15u, 17u}) {
        // Two more bytes make the length of 17 possible; the other lengths come from the cipher
        // itself.
        std::string odd = cipher + "xy";
        EXPECT_FALSE(xxteaDecipher(odd.substr(0, length), kTestKey).has_value()) << length;
    }
    // 12 bytes are a valid size, so the refusal has to come from the length word found after
    // deciphering.
    EXPECT_FALSE(xxteaDecipher(cipher.substr(0, 12), kTestKey).has_value()) << "truncated by a word";
    std::string damaged = cipher;
    damaged[15] = static_cast<char>(damaged[15] ^ 0x40);
    EXPECT_FALSE(xxteaDecipher(damaged, kTestKey).has_value()) << "damaged length word";
}

// A block of N words holds 4(N - 1) - 3 to 4(N - 1) plain bytes; any other stored length is refused.
TEST(Xxtea, StoredLengthMustFitTheWordCount) {
    const struct {
        std::uint32_t storedLength;
        bool accepted;
    } cases[] = {{8, true}, {5, true}, {4, false}, {9, false}, {0, false}, {0xffffffffu, false}};
    for (const auto& c : cases) {
        // Read from the low byte up, the first two words spell "abcd" and "efgh". Enciphering the
        // words directly allows a stored length that does not match the data.
        std::uint32_t words[3] = {0x64636261u, 0x68676665u, c.storedLength};
        xxteaEncipherWords(words, 3, kTestKey);
        std::string cipher;
        for (const std::uint32_t w : words) {
            for (int i = 0; i < 4; ++i) {
                // Writes the low byte first, the order in which the decipherment reads its words.
                cipher += static_cast<char>((w >> (8 * i)) & 0xff);
            }
        }
        const auto plain = xxteaDecipher(cipher, kTestKey);
        EXPECT_EQ(plain.has_value(), c.accepted) << c.storedLength;
        if (plain) {
            EXPECT_EQ(*plain, std::string("abcdefgh").substr(0, c.storedLength));
        }
    }
}

}  // namespace
