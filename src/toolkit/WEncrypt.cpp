/*
 * Forwards each call straight to the engine's crypto functions and returns their result, keeping
 * no state of its own.
 */
#include "toolkit/WEncrypt.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Md5.h"

namespace WEncrypt {

std::string Md5::md5(std::string text) { return engine::crypto::md5Hex(text); }

std::string Base64::base64_encode(std::string bytes) { return engine::crypto::base64Encode(bytes); }

std::string Base64::base64_decode(std::string text) { return engine::crypto::base64Decode(text); }

}  // namespace WEncrypt
