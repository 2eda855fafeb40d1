// A Huffman coder of byte strings and files, for the toolkit's codec set. Its decoder treats
// its input as possibly damaged (failure, never a read past the end).
#pragma once

#include <string>

namespace WEncrypt {

// Static Huffman coding of a byte string. Layout, all integers little-endian:
//   "WHF1" | original length (u32) | symbol count n (u16, 0 to 256) |
//   n x (symbol (u8), count (u32)) in increasing symbol order | code bits, first bit in the
//   high bit of each byte, the last byte filled with zero bits.
// The tree is rebuilt from the counts: a min-queue by (weight, creation order), leaves created
// in symbol order, each merge making the node of the two lightest its parent (first taken on the
// 0 branch). One distinct symbol has an empty code (no bit stream).
class Huffman {
public:
    static std::string encode(const std::string& bytes);
    // False for a damaged header, counts that do not add up, or a bit stream that runs out.
    static bool decode(const std::string& packed, std::string& bytes);
    static bool encodeFile(const std::string& from, const std::string& to);
    static bool decodeFile(const std::string& from, const std::string& to);
};

}  // namespace WEncrypt
