/*
 * Shifts bytes, turns XXTEA ciphertext into hexadecimal text and back, and applies both to whole
 * files. Encryption runs cipher, hexadecimal, shift; decryption undoes these in the opposite
 * order. The file routines load the full input, transform it in memory and write the result last,
 * so a failed read or decode leaves the target unwritten.
 */
#include "toolkit/WEncryptBytes.h"

#include "engine/crypto/Xxtea.h"
#include "engine/io/FileSystem.h"

namespace WEncrypt {

namespace {

// The explicit size keeps zero bytes inside the key, where a plain C string conversion would stop.
std::string keyText(const Key128& key) {
    return std::string(reinterpret_cast<const char*>(key.data()), key.size());
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string Data::moveBits(const std::string& text, int offset) {
    std::string out = text;
    // Masking the unsigned value makes negative offsets work: -1 becomes 255, and adding 255
    // modulo 256 subtracts 1.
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

std::size_t XXTEA::encodeBufferSize(std::size_t plainSize) {
    if (plainSize == 0) return 0;
    // Rounds up to 4-byte words and adds one more word: 5 bytes take 2 + 1 words, 12 bytes, 24
    // digits.
    const std::size_t words = (plainSize + 3) / 4 + 1;
    return words * 4 * 2;
}

std::size_t XXTEA::decodeBufferSize(std::size_t hexSize) {
    const std::size_t bytes = hexSize / 2;
    // Takes the extra word off again: 24 digits are 12 bytes and hold at most 8 plain ones. Below
    // 8 bytes there is no room for a data word and the extra one.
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
    // The unsigned type matters: with a signed char, bytes from 0x80 up would give negative
    // indexes into digits.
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
            // Drops the bytes converted so far, so a failure leaves no partial output.
            out.clear();
            return false;
        }
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

bool File::xxTeaEncryptionFileData(const std::string& from, const std::string& to, const Key128& key, int offset) {
    std::string text;
    // An empty file counts as a failure, since encode would give no ciphertext for it.
    if (!readBytes(from, text) || text.empty()) return false;
    return writeBytes(to, Data::moveBits(Data::xxTeaEncryption(text, key), offset));
}

bool File::xxTeaDecryptionFileData(const std::string& from, const std::string& to, const Key128& key, int offset) {
    std::string stored;
    if (!readBytes(from, stored) || stored.empty()) return false;
    std::string plain;
    // The shift was applied last, so it comes off first. Calling decode directly keeps its failure
    // flag, which xxTeaDecryption would turn into an empty string.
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
        // Skips the newline. After a final line without one, start becomes size + 1 and the loop
        // ends; "a\n\nb" gives "a", "" and "b", while "a\n" gives just "a".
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

}  // namespace WEncrypt
