#include "Codecs.h"

#include <stdexcept>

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
#else
bool codecsAvailable() { return false; }
std::string base64(const std::string&) { throw std::logic_error("built without the codecs"); }
std::string md5Hex(const std::string&) { throw std::logic_error("built without the codecs"); }
std::string unbase64(const std::string&) { throw std::logic_error("built without the codecs"); }
std::optional<std::string> packBytes(const std::string&, const std::string&) { return std::nullopt; }
std::optional<std::string> unpackBytes(const std::string&, const std::string&) { return std::nullopt; }
#endif

}  // namespace demo
