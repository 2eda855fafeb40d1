/*
 * Provides byte shifting, XXTEA as hexadecimal text, whole-file helpers and a Huffman coder over
 * byte strings. The file routines read the full input, transform it in memory and write at the
 * end, so a failed read or decode writes nothing. Huffman::encode stores symbol counts instead of
 * codes, and decode rebuilds the tree from them with the same buildTree. The order in which that
 * function numbers and merges nodes is therefore part of the packed format: changing it makes
 * existing packed data decode wrongly.
 */
#include "toolkit/WEncryptExtras.h"

#include <algorithm>
#include <queue>
#include <tuple>

#include "engine/crypto/Xxtea.h"
#include "engine/io/FileSystem.h"

namespace WEncrypt {

namespace {

// Copies by size, so a zero byte within the key does not cut it short.
std::string keyText(const Key128& key) {
    return std::string(reinterpret_cast<const char*>(key.data()), key.size());
}

// Accepts both letter cases, although toHex writes uppercase; -1 marks a character that is not a
// digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Writes the low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// The caller must make sure that at + 3 lies inside the string. The cast to uint8_t stops bytes
// from 0x80 up from being sign-extended over the higher bits.
std::uint32_t getU32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in[at + i])) << (8 * i);
    return v;
}

const char kMagic[] = "WHF1";
// Tag, 32-bit length and 16-bit symbol count. The table of 5-byte entries, a symbol and its count,
// starts right after, at offset 10.
constexpr std::size_t kHeader = 4 + 4 + 2;

// The three vectors run in parallel, indexed by node number, so each new node must push to all of
// them.
struct Tree {
    // Nodes 0..n-1 are leaves in symbol order; children of internal nodes, -1 for a leaf.
    std::vector<int> zero, one;
    // Internal nodes hold a filler 0, which is also a valid byte, so leaves are recognised by a
    // negative zero entry, not by this value.
    std::vector<std::uint8_t> symbol;
    int root = -1;
};

// Merges the two lightest nodes until one is left. Counts a:5, b:2, c:1 make leaves 0, 1 and 2; c
// and b merge into node 3 (weight 3), then nodes 3 and 0 into node 4, the root. With 0 for the
// first node taken and 1 for the second, the codes are a = 1, b = 01, c = 00.
Tree buildTree(const std::vector<std::pair<std::uint8_t, std::uint32_t>>& counts) {
    Tree tree;
    using Item = std::tuple<std::uint64_t, int>;  // weight, node (creation order)
    // std::greater puts the smallest weight on top, and equal weights go to the lower node number.
    // Without that tie-break, encoder and decoder could build different trees from the same
    // counts.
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
    // With a single symbol the root is a leaf and its code would be empty, which is why encode and
    // decode handle that case before building a tree.
    tree.root = std::get<1>(queue.top());
    return tree;
}

}  // namespace

// ---- Data ---------------------------------------------------------------------------------

std::string Data::moveBits(const std::string& text, int offset) {
    std::string out = text;
    // Reduces the offset to 0..255 first: -3 becomes 253, which modulo 256 takes 3 away, so a
    // negative offset undoes its positive one.
    const unsigned shift = static_cast<unsigned>(offset) & 0xFFu;
    for (char& c : out) c = static_cast<char>((static_cast<unsigned char>(c) + shift) & 0xFFu);
    return out;
}

std::string Data::xxTeaEncryption(const std::string& text, const Key128& key) {
    return XXTEA::encode(text, keyText(key));
}

std::string Data::xxTeaDecryption(const std::string& hex, const Key128& key) {
    std::string out;
    return XXTEA::decode(hex, keyText(key), out) ? out : std::string();
}

bool Image::moveBitImage(const std::string& from, const std::string& to, int offset) {
    std::string bytes;
    if (!File::readBytes(from, bytes)) return false;
    return File::writeBytes(to, Data::moveBits(bytes, offset));
}

// ---- XXTEA --------------------------------------------------------------------------------

std::size_t XXTEA::encodeBufferSize(std::size_t plainSize) {
    if (plainSize == 0) return 0;
    // One word more than the data needs when rounded up: 4 bytes take 2 words, or 16 digits, and 5
    // bytes take 3 words, or 24 digits.
    const std::size_t words = (plainSize + 3) / 4 + 1;
    return words * 4 * 2;
}

std::size_t XXTEA::decodeBufferSize(std::size_t hexSize) {
    const std::size_t bytes = hexSize / 2;
    return bytes >= 8 ? bytes - 4 : 0;
}

std::string XXTEA::encode(const std::string& plain, const std::string& key) {
    if (plain.empty()) return std::string();
    const auto cipher = engine::crypto::xxteaEncipher(plain, key);
    return cipher ? toHex(*cipher) : std::string();
}

bool XXTEA::decode(const std::string& hex, const std::string& key, std::string& out) {
    out.clear();
    std::string bytes;
    if (!fromHex(hex, bytes)) return false;
    const auto plain = engine::crypto::xxteaDecipher(bytes, key);
    if (!plain) return false;
    out = *plain;
    return true;
}

std::string XXTEA::toHex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 0xF]);
    }
    return out;
}

bool XXTEA::fromHex(const std::string& hex, std::string& out) {
    out.clear();
    if (hex.size() % 2 != 0) return false;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexValue(hex[i]);
        const int lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            out.clear();
            return false;
        }
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// ---- File ---------------------------------------------------------------------------------

bool File::xxTeaEncryptionFileData(const std::string& from, const std::string& to, const Key128& key, int offset) {
    std::string text;
    if (!readBytes(from, text) || text.empty()) return false;
    // The shift is applied to the hexadecimal text, so the stored file is generally no longer
    // readable as digits until the shift is undone.
    return writeBytes(to, Data::moveBits(Data::xxTeaEncryption(text, key), offset));
}

bool File::xxTeaDecryptionFileData(const std::string& from, const std::string& to, const Key128& key, int offset) {
    std::string stored;
    if (!readBytes(from, stored) || stored.empty()) return false;
    std::string plain;
    // Removes the shift before parsing the digits, and uses decode so that damaged input is
    // reported instead of being written out as an empty file.
    if (!XXTEA::decode(Data::moveBits(stored, -offset), keyText(key), plain)) return false;
    return writeBytes(to, plain);
}

bool File::readLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    std::string bytes;
    if (!readBytes(path, bytes)) return false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        // When no newline was found this lands past the end and stops the loop, so a closing
        // newline adds no empty line.
        start = end + 1;
    }
    return true;
}

bool File::writeLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    return writeBytes(path, bytes);
}

bool File::readBytes(const std::string& path, std::string& bytes) {
    engine::Data data = engine::FileSystem::getInstance()->readRaw(path);
    if (data.isNull()) {
        bytes.clear();
        return false;
    }
    bytes = data.release();
    return true;
}

bool File::writeBytes(const std::string& path, const std::string& bytes) {
    return engine::FileSystem::getInstance()->writeData(path, engine::Data(bytes));
}

// ---- Huffman ------------------------------------------------------------------------------

std::string Huffman::encode(const std::string& bytes) {
    if (bytes.size() > 0xFFFFFFFFu) return std::string();  // the length field is 32 bits
    std::uint64_t counts[256] = {};
    for (unsigned char c : bytes) ++counts[c];
    std::vector<std::pair<std::uint8_t, std::uint32_t>> table;
    for (int s = 0; s < 256; ++s) {
        // The size check above bounds each count, so the narrowing loses nothing. Walking s
        // upwards gives the ascending symbol order that decode insists on.
        if (counts[s]) table.emplace_back(static_cast<std::uint8_t>(s), static_cast<std::uint32_t>(counts[s]));
    }
    std::string out(kMagic, 4);
    putU32(out, static_cast<std::uint32_t>(bytes.size()));
    out.push_back(static_cast<char>(table.size() & 0xFFu));
    // Two bytes are needed because all 256 symbols may occur: that count is stored as 00 01.
    out.push_back(static_cast<char>(table.size() >> 8));
    for (const auto& [sym, count] : table) {
        out.push_back(static_cast<char>(sym));
        putU32(out, count);
    }
    // With no symbol or just one, the table already describes the whole input: "aaaa" packs to 10
    // + 5 = 15 bytes with no bit stream.
    if (table.size() < 2) return out;

    const Tree tree = buildTree(table);
    // Codes by walking from the root; paths are at most 255 bits deep.
    std::vector<std::vector<bool>> codes(256);
    // An explicit stack of nodes and the bits leading to them replaces recursion. The order of
    // visits does not affect the codes.
    std::vector<std::pair<int, std::vector<bool>>> stack{{tree.root, {}}};
    while (!stack.empty()) {
        auto [node, path] = std::move(stack.back());
        stack.pop_back();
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
            // Bits enter from the right, so the first bit of the stream ends up as the highest bit
            // of its byte.
            current = static_cast<unsigned char>((current << 1) | (bit ? 1u : 0u));
            if (++filled == 8) {
                out.push_back(static_cast<char>(current));
                current = 0;
                filled = 0;
            }
        }
    }
    // Moves the last bits to the top of the byte and pads with zeros. With the codes from
    // buildTree's example, "aaaaabbc" gives 11 bits, 11111010 100, stored as FA 80. The padding
    // does no harm, since decode stops after the stored number of symbols.
    if (filled > 0) out.push_back(static_cast<char>(current << (8 - filled)));
    return out;
}

bool Huffman::decode(const std::string& packed, std::string& bytes) {
    bytes.clear();
    // The size test comes first because the header reads below do no checking of their own.
    if (packed.size() < kHeader || packed.compare(0, 4, kMagic, 4) != 0) return false;
    const std::uint32_t length = getU32(packed, 4);
    const std::size_t n = static_cast<std::uint8_t>(packed[8]) | (static_cast<std::size_t>(static_cast<std::uint8_t>(packed[9])) << 8);
    // Makes sure the whole table is present before the loop reads it.
    if (n > 256 || packed.size() < kHeader + 5 * n) return false;
    std::vector<std::pair<std::uint8_t, std::uint32_t>> table;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = kHeader + 5 * i;
        const auto sym = static_cast<std::uint8_t>(packed[at]);
        const std::uint32_t count = getU32(packed, at + 1);
        // Strictly ascending symbols rule out duplicates and give the leaves the same numbers as
        // in encode.
        if (count == 0 || (!table.empty() && sym <= table.back().first)) return false;
        table.emplace_back(sym, count);
        total += count;
    }
    // The sum is 64 bits wide, so large counts cannot wrap round to match the length by chance.
    if (total != length) return false;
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
        while (tree.zero[node] >= 0) {
            // Checked before each bit, so a stream that ends early fails with empty output instead
            // of reading past the string.
            if (bit >= streamBits) {
                bytes.clear();
                return false;
            }
            const auto byte = static_cast<std::uint8_t>(packed[streamStart + bit / 8]);
            // Takes the highest bit first, as encode wrote it: bit 0 is shifted down by 7 and bit
            // 7 by 0.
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
    // An empty file packs to the 10-byte header, which decodes back to an empty one.
    return File::writeBytes(to, encode(bytes));
}

bool Huffman::decodeFile(const std::string& from, const std::string& to) {
    std::string packed, bytes;
    if (!File::readBytes(from, packed) || !decode(packed, bytes)) return false;
    return File::writeBytes(to, bytes);
}

}  // namespace WEncrypt
