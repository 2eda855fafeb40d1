/*
 * Checks the byte shift, the XXTEA cipher and the file helpers built on them, mostly by going
 * there and back and comparing with the input. Strings are tested first, both as raw round trips
 * and as hexadecimal text, then damaged input, which must be refused with an empty result. The
 * file tests then run the same steps through a scratch folder.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/io/FileSystem.h"
#include "tools/testsupport/ScratchFolder.h"
#include "toolkit/WEncryptBytes.h"

using namespace WEncrypt;

namespace {

const Key128 kKey = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// A fixed seed makes mt19937 give the same bytes on every run, so a failure can be repeated.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(gen() & 0xFFu);
    return out;
}

TEST(EncryptBytes, MoveBitsWrapsAndUndoes) {
    // The length is given because the text begins with a zero byte, which would otherwise end the
    // literal at once.
    const std::string text("\x00\x7F\xFFz", 4);
    const std::string moved = Data::moveBits(text, 3);
    // Each byte is shifted modulo 256: 0x7F + 3 is 0x82, and 0xFF + 3 wraps to 0x02. A shift of
    // 256 is a full turn and changes nothing.
    EXPECT_EQ(moved, std::string("\x03\x82\x02}", 4));
    EXPECT_EQ(Data::moveBits(moved, -3), text);
    EXPECT_EQ(Data::moveBits(text, 256), text);
}

TEST(EncryptBytes, HexXxteaIsUppercaseAndRoundTrips) {
    for (const std::string& plain : {std::string("a"), std::string("hello world"), randomBytes(1000, 3)}) {
        const std::string hex = XXTEA::encode(plain, "secret");
        // The encode size is exact, whereas decodeBufferSize below is only an upper bound on the
        // text that comes back.
        EXPECT_EQ(hex.size(), XXTEA::encodeBufferSize(plain.size()));
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        std::string back;
        ASSERT_TRUE(XXTEA::decode(hex, "secret", back));
        EXPECT_EQ(back, plain);
        EXPECT_LE(back.size(), XXTEA::decodeBufferSize(hex.size()));
        EXPECT_EQ(Data::xxTeaDecryption(Data::xxTeaEncryption(plain, kKey), kKey), plain);
    }
    EXPECT_EQ(XXTEA::encode("", "secret"), "");
    EXPECT_EQ(XXTEA::toHex(std::string("\x0A\xF0", 2)), "0AF0");
}

TEST(EncryptBytes, DamagedHexFailsCleanly) {
    const std::string good = XXTEA::encode("some text to hide", "k");
    std::string lower = good;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string out;
    EXPECT_TRUE(XXTEA::decode(lower, "k", out)) << "either case reads";
    const std::string damaged[] = {
        good.substr(0, good.size() - 1),  // odd length
        good.substr(0, 8),                // one word: too short
        "ZZ" + good.substr(2),            // not hexadecimal
        std::string(good.size(), 'F'),    // stored length does not fit
        "",
    };
    for (const std::string& hex : damaged) {
        EXPECT_FALSE(XXTEA::decode(hex, "k", out)) << hex;
        // The lowercase decode above left real text in out, so the first refusal must clear it and
        // not just return false.
        EXPECT_EQ(out, "");
    }
    // This form has no success flag, so refused input shows up as an empty string.
    EXPECT_EQ(Data::xxTeaDecryption("0G", kKey), "");
}

class ByteFileTest : public ::testing::Test {
protected:
    // The file system is a process-wide singleton, so its state is reset to keep one test from
    // affecting the next.
    void TearDown() override { engine::FileSystem::getInstance()->resetForTesting(); }
    testsupport::ScratchFolder folder{"encrypt"};
};

TEST_F(ByteFileTest, FileCiphersAndLineAndByteHelpersRoundTrip) {
    const std::string text = "line one\nline two\r\nthird";
    const std::string plain = folder.write("plain.txt", text);
    ASSERT_TRUE(File::xxTeaEncryptionFileData(plain, folder / "cipher.txt", kKey, 5));
    const std::string stored = testsupport::ScratchFolder::read(folder / "cipher.txt");
    // The file is encrypted first and shifted by 5 afterwards, so reading it by hand needs the
    // reverse order: shift by -5, then decrypt.
    EXPECT_EQ(Data::xxTeaDecryption(Data::moveBits(stored, -5), kKey), text);
    ASSERT_TRUE(File::xxTeaDecryptionFileData(folder / "cipher.txt", folder / "back.txt", kKey, 5));
    EXPECT_EQ(testsupport::ScratchFolder::read(folder / "back.txt"), text);
    // Shifting back by 6 leaves every cipher byte off by one, and the decryption has to notice
    // that instead of writing garbage.
    EXPECT_FALSE(File::xxTeaDecryptionFileData(folder / "cipher.txt", folder / "wrong.txt", kKey, 6));
    EXPECT_FALSE(File::xxTeaEncryptionFileData(folder / "missing.txt", folder / "x.txt", kKey, 5));

    std::vector<std::string> lines;
    ASSERT_TRUE(File::readLines(plain, lines));
    // Both line endings are removed, and the last line counts although no newline follows it.
    EXPECT_EQ(lines, (std::vector<std::string>{"line one", "line two", "third"}));
    ASSERT_TRUE(File::writeLines(folder / "lines.txt", {"a", "", "b"}));
    // Empty lines are kept, and a newline follows the last line too.
    EXPECT_EQ(testsupport::ScratchFolder::read(folder / "lines.txt"), "a\n\nb\n");

    // The content is random, not a real picture, so moveBitImage must work on plain bytes without
    // parsing an image format.
    const std::string picture = folder.write("pic.png", randomBytes(3000, 11));
    ASSERT_TRUE(Image::moveBitImage(picture, folder / "pic.moved", 17));
    ASSERT_TRUE(Image::moveBitImage(folder / "pic.moved", folder / "pic.back", -17));
    EXPECT_EQ(testsupport::ScratchFolder::read(folder / "pic.back"), testsupport::ScratchFolder::read(picture));
}

}  // namespace
