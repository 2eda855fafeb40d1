// The toolkit's byte routines: byte shifting, XXTEA as uppercase hexadecimal text, whole-file
// ciphers and plain file line and byte helpers. These are obfuscation routines, not protection;
// every key and offset comes from the caller, and every decoder treats its input as possibly
// damaged (failure, never a read past the end). The file routines touch only the paths they
// are given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace WEncrypt {

using Key128 = std::array<std::uint8_t, 16>;

class Data {
public:
    // Adds `offset` to every byte (modulo 256); -offset undoes it.
    static std::string moveBits(const std::string& text, int offset);
    // The XXTEA hexadecimal text of `text` under a 128-bit key; "" for "".
    static std::string xxTeaEncryption(const std::string& text, const Key128& key);
    // Back to the text; "" for damaged input.
    static std::string xxTeaDecryption(const std::string& hex, const Key128& key);
};

class Image {
public:
    // moveBits over the bytes of the file `from`, written to `to`. False when either fails.
    static bool moveBitImage(const std::string& from, const std::string& to, int offset);
};

class XXTEA {
public:
    // Hexadecimal length of the encipherment of `plainSize` bytes (0 for 0).
    static std::size_t encodeBufferSize(std::size_t plainSize);
    // The most plain bytes a hexadecimal text of `hexSize` characters can hold.
    static std::size_t decodeBufferSize(std::size_t hexSize);
    // Enciphered (the engine's framing, key text filled or cut to 16 bytes) and written as
    // "%02X" per byte; "" for "".
    static std::string encode(const std::string& plain, const std::string& key);
    // False for text of odd length, characters that are not hexadecimal digits, or a block
    // that does not decipher.
    static bool decode(const std::string& hex, const std::string& key, std::string& out);

    static std::string toHex(const std::string& bytes);
    static bool fromHex(const std::string& hex, std::string& out);
};

class File {
public:
    // The whole text file enciphered to hexadecimal and then byte-shifted, written to `to`.
    static bool xxTeaEncryptionFileData(const std::string& from, const std::string& to, const Key128& key,
                                        int offset);
    // The reverse; false (nothing written) when the input does not decode.
    static bool xxTeaDecryptionFileData(const std::string& from, const std::string& to, const Key128& key,
                                        int offset);

    // Lines without their "\n" (a trailing "\r" dropped); a final line without "\n" counts.
    static bool readLines(const std::string& path, std::vector<std::string>& lines);
    // Every line followed by "\n".
    static bool writeLines(const std::string& path, const std::vector<std::string>& lines);
    static bool readBytes(const std::string& path, std::string& bytes);
    static bool writeBytes(const std::string& path, const std::string& bytes);
};

}  // namespace WEncrypt
