// The toolkit's faces over the engine's codecs: MD5 as lowercase hexadecimal and standard Base64.
#pragma once

#include <string>

namespace WEncrypt {

class Md5 {
public:
    // The RFC 1321 digest of the text's bytes, 32 lowercase hexadecimal characters.
    static std::string md5(std::string text);
};

class Base64 {
public:
    // Alphabet "A-Z a-z 0-9 + /", filled with "=" to a multiple of 4 characters.
    static std::string base64_encode(std::string bytes);
    // Never fails: stops at the first "=" or foreign character; a final group of 2 or 3
    // characters gives 1 or 2 bytes.
    static std::string base64_decode(std::string text);
};

}  // namespace WEncrypt
