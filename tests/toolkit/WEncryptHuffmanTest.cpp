/*
 * Checks the Huffman coder in memory and on files. Varied inputs must survive encoding and
 * decoding, repetitive ones must also shrink, and packed data that was cut or altered must be
 * refused with an empty output. The damaged samples are made from one valid packed string, so they
 * depend on the exact byte layout of its header and symbol table.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/io/FileSystem.h"
#include "tools/testsupport/ScratchFolder.h"
#include "toolkit/WEncryptHuffman.h"

using namespace WEncrypt;

namespace {

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(gen() & 0xFFu);
    return out;
}

TEST(HuffmanCoder, HuffmanRoundTrips) {
    // The inputs cover no symbol at all, a single one, two, a short word and random bytes that
    // leave almost nothing to compress.
    const std::string inputs[] = {"", std::string(5000, 'x'), "ab", "abracadabra", randomBytes(64 * 1024, 7)};
    for (const std::string& in : inputs) {
        const std::string packed = Huffman::encode(in);
        // The output starts with junk so that a decode which succeeds without writing it fails
        // too, above all for the empty input.
        std::string out = "junk";
        ASSERT_TRUE(Huffman::decode(packed, out)) << in.size();
        EXPECT_EQ(out, in);
    }
    EXPECT_LT(Huffman::encode(std::string(5000, 'x')).size(), 20u) << "one symbol needs no bit stream";
    std::string skewed(60000, 'a');
    skewed += std::string(100, 'b') + "c";
    // With one bit for a and two each for b and c, the stream takes 60000 + 202 bits, about 7526
    // bytes, leaving room for the table below the limit of 10016.
    EXPECT_LT(Huffman::encode(skewed).size(), skewed.size() / 6);
}

TEST(HuffmanCoder, DamagedHuffmanFailsCleanly) {
    const std::string packed = Huffman::encode("the quick brown fox jumps over the lazy dog");
    // The header fills ten bytes, with the stored length starting at offset 4 and the symbol count
    // at 8 and 9, so keeping nine bytes cuts the count in half.
    std::vector<std::string> damaged = {
        packed.substr(0, 9),                  // header cut
        packed.substr(0, 20),                 // symbol table cut
        packed.substr(0, packed.size() - 3),  // bit stream runs out
        "XHF1" + packed.substr(4),            // not this format
    };
    std::string wrongLength = packed;
    wrongLength[4] = static_cast<char>(wrongLength[4] + 1);  // counts no longer add up
    damaged.push_back(wrongLength);
    std::string tooMany = packed;
    // Both bytes are 1, so the count reads 257 in either byte order, one more than a byte has
    // values.
    tooMany[8] = 0x01;
    tooMany[9] = 0x01;  // 257 symbols
    damaged.push_back(tooMany);
    std::string unsorted = packed;
    // Offsets 10 and 15 hold the symbols of the first two table entries; swapping them breaks the
    // ascending order.
    std::swap(unsorted[10], unsorted[15]);  // two symbols out of order
    damaged.push_back(unsorted);
    for (const std::string& in : damaged) {
        std::string out = "junk";
        EXPECT_FALSE(Huffman::decode(in, out)) << in.size();
        EXPECT_EQ(out, "");
    }
}

class HuffmanFileTest : public ::testing::Test {
protected:
    void TearDown() override { engine::FileSystem::getInstance()->resetForTesting(); }
    testsupport::ScratchFolder folder{"encrypt"};
};

TEST_F(HuffmanFileTest, HuffmanFilesRoundTrip) {
    const std::string plain = folder.write("plain.txt", "line one\nline two\r\nthird");
    const std::string picture = folder.write("pic.png", randomBytes(3000, 11));
    ASSERT_TRUE(Huffman::encodeFile(picture, folder / "pic.huf"));
    ASSERT_TRUE(Huffman::decodeFile(folder / "pic.huf", folder / "pic.out"));
    EXPECT_EQ(testsupport::ScratchFolder::read(folder / "pic.out"), testsupport::ScratchFolder::read(picture));
    // An ordinary text file does not start with the packed format's mark, so decoding it fails.
    EXPECT_FALSE(Huffman::decodeFile(plain, folder / "nothing"));
}

}  // namespace
