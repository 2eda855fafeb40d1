/*
 * Packs byte strings with a Huffman code and unpacks them again, in memory or from file to file
 * through the File helpers. The packed form is a header, a table of symbol counts and a bit
 * stream; the codes themselves are not stored. Both directions call buildTree on the same table,
 * so its numbering and merge order must stay as they are for existing data to decode. decode
 * checks the header and table before it builds the tree or reads the stream.
 */
#include "toolkit/WEncryptHuffman.h"

#include <cstdint>
#include <functional>
#include <queue>
#include <tuple>
#include <utility>
#include <vector>

#include "toolkit/WEncryptBytes.h"

namespace WEncrypt {

namespace {

// Low byte first, independent of the platform: 258 is written as 02 01 00 00.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// Does no bounds check, so decode compares sizes before calling it. The inner cast keeps high
// bytes from being sign-extended.
std::uint32_t getU32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in[at + i])) << (8 * i);
    return v;
}

const char kMagic[] = "WHF1";
// The tag, the length and the symbol count; 5 bytes for each symbol follow.
constexpr std::size_t kHeader = 4 + 4 + 2;

struct Tree {
    // Nodes 0..n-1 are leaves in symbol order; children of internal nodes, -1 for a leaf.
    std::vector<int> zero, one;
    std::vector<std::uint8_t> symbol;
    int root = -1;
};

// Leaves are numbered in table order, then each merge appends a parent for the two lightest nodes.
// For counts x:1, y:1, z:2, the leaves x and y form node 3 with weight 2; z, with the same weight
// but the lower number 2, is taken before it. So z gets code 0, x 10 and y 11.
Tree buildTree(const std::vector<std::pair<std::uint8_t, std::uint32_t>>& counts) {
    Tree tree;
    using Item = std::tuple<std::uint64_t, int>;  // weight, node (creation order)
    // A min-heap on weight, then node number. Comparing the number as well fixes the result for
    // equal weights, which decoding depends on.
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    for (const auto& [sym, count] : counts) {
        const int id = static_cast<int>(tree.symbol.size());
        tree.symbol.push_back(sym);
        tree.zero.push_back(-1);
        tree.one.push_back(-1);
        queue.emplace(count, id);
    }
    if (queue.empty()) return tree;
    while (queue.size() > 1) {
        const auto [wa, a] = queue.top();
        queue.pop();
        const auto [wb, b] = queue.top();
        queue.pop();
        const int id = static_cast<int>(tree.symbol.size());
        tree.symbol.push_back(0);
        tree.zero.push_back(a);
        tree.one.push_back(b);
        queue.emplace(wa + wb, id);
    }
    tree.root = std::get<1>(queue.top());
    return tree;
}

}  // namespace

std::string Huffman::encode(const std::string& bytes) {
    if (bytes.size() > 0xFFFFFFFFu) return std::string();  // the length field is 32 bits
    std::uint64_t counts[256] = {};
    for (unsigned char c : bytes) ++counts[c];
    std::vector<std::pair<std::uint8_t, std::uint32_t>> table;
    for (int s = 0; s < 256; ++s) {
        if (counts[s]) table.emplace_back(static_cast<std::uint8_t>(s), static_cast<std::uint32_t>(counts[s]));
    }
    // The length of 4 leaves out the literal's terminating zero.
    std::string out(kMagic, 4);
    putU32(out, static_cast<std::uint32_t>(bytes.size()));
    out.push_back(static_cast<char>(table.size() & 0xFFu));
    out.push_back(static_cast<char>(table.size() >> 8));
    for (const auto& [sym, count] : table) {
        out.push_back(static_cast<char>(sym));
        putU32(out, count);
    }
    // A single repeated byte needs no stream, because its table entry holds both the value and the
    // number of repeats.
    if (table.size() < 2) return out;

    const Tree tree = buildTree(table);
    // Codes by walking from the root; paths are at most 255 bits deep.
    std::vector<std::vector<bool>> codes(256);
    std::vector<std::pair<int, std::vector<bool>>> stack{{tree.root, {}}};
    while (!stack.empty()) {
        auto [node, path] = std::move(stack.back());
        stack.pop_back();
        // A negative child marks a leaf. Each internal node has two children, so testing one side
        // is enough.
        if (tree.zero[node] < 0) {
            codes[tree.symbol[node]] = path;
            continue;
        }
        std::vector<bool> left = path;
        left.push_back(false);
        path.push_back(true);
        stack.emplace_back(tree.zero[node], std::move(left));
        stack.emplace_back(tree.one[node], std::move(path));
    }
    unsigned char current = 0;
    int filled = 0;
    for (unsigned char c : bytes) {
        for (bool bit : codes[c]) {
            current = static_cast<unsigned char>((current << 1) | (bit ? 1u : 0u));
            if (++filled == 8) {
                out.push_back(static_cast<char>(current));
                current = 0;
                filled = 0;
            }
        }
    }
    // Left-aligns the remaining bits: with 3 bits 101 pending, the byte becomes 10100000.
    if (filled > 0) out.push_back(static_cast<char>(current << (8 - filled)));
    return out;
}

bool Huffman::decode(const std::string& packed, std::string& bytes) {
    bytes.clear();
    if (packed.size() < kHeader || packed.compare(0, 4, kMagic, 4) != 0) return false;
    const std::uint32_t length = getU32(packed, 4);
    const std::size_t n = static_cast<std::uint8_t>(packed[8]) | (static_cast<std::size_t>(static_cast<std::uint8_t>(packed[9])) << 8);
    // The symbol count can read as up to 65535, so both its range and the table's size are checked
    // before the loop.
    if (n > 256 || packed.size() < kHeader + 5 * n) return false;
    std::vector<std::pair<std::uint8_t, std::uint32_t>> table;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = kHeader + 5 * i;
        const auto sym = static_cast<std::uint8_t>(packed[at]);
        const std::uint32_t count = getU32(packed, at + 1);
        // Requires the form encode produces: non-zero counts and symbols in strictly rising order.
        // Otherwise the leaf numbers, and with them the tree, could differ.
        if (count == 0 || (!table.empty() && sym <= table.back().first)) return false;
        table.emplace_back(sym, count);
        total += count;
    }
    if (total != length) return false;
    // The totals matched, so an empty table means a length of 0 and empty output is the right
    // result.
    if (n == 0) return true;
    if (n == 1) {
        bytes.assign(length, static_cast<char>(table[0].first));
        return true;
    }
    const Tree tree = buildTree(table);
    const std::size_t streamStart = kHeader + 5 * n;
    const std::size_t streamBits = (packed.size() - streamStart) * 8;
    bytes.reserve(length);
    std::size_t bit = 0;
    for (std::uint32_t k = 0; k < length; ++k) {
        int node = tree.root;
        // Goes down one bit per level until it reaches a leaf. With at least two symbols the root
        // is internal, so each output byte uses at least one bit.
        while (tree.zero[node] >= 0) {
            if (bit >= streamBits) {
                // The stream ended inside a code; the bytes decoded so far are dropped.
                bytes.clear();
                return false;
            }
            const auto byte = static_cast<std::uint8_t>(packed[streamStart + bit / 8]);
            const bool one = (byte >> (7 - bit % 8)) & 1u;
            node = one ? tree.one[node] : tree.zero[node];
            ++bit;
        }
        bytes.push_back(static_cast<char>(tree.symbol[node]));
    }
    return true;
}

bool Huffman::encodeFile(const std::string& from, const std::string& to) {
    std::string bytes;
    if (!File::readBytes(from, bytes)) return false;
    return File::writeBytes(to, encode(bytes));
}

bool Huffman::decodeFile(const std::string& from, const std::string& to) {
    std::string packed, bytes;
    // Writes after the whole input has decoded, so damaged data leaves the target unwritten.
    if (!File::readBytes(from, packed) || !decode(packed, bytes)) return false;
    return File::writeBytes(to, bytes);
}

}  // namespace WEncrypt
