#include "tools/fake-server/Base64.h"

#include "engine/crypto/Base64.h"

#include <algorithm>

namespace fakeserver {

std::string base64Encode(const std::string& bytes) { return engine::crypto::base64Encode(bytes); }

std::optional<std::string> base64Decode(const std::string& text) {
    // The engine's decoder is lenient; the server only takes text that is the canonical encoding
    // of what it decodes to, so a damaged name is refused instead of shortened.
    if (!engine::crypto::isBase64Text(text)) return std::nullopt;
    std::string bytes = engine::crypto::base64Decode(text);
    if (engine::crypto::base64Encode(bytes) != text) return std::nullopt;
    return bytes;
}

std::string encodeWireName(const std::string& name) {
    std::string wire = base64Encode(name);
    std::replace(wire.begin(), wire.end(), '/', '\\');
    return wire;
}

std::optional<std::string> decodeWireName(const std::string& wire) {
    std::string text = wire;
    std::replace(text.begin(), text.end(), '\\', '/');
    return base64Decode(text);
}

}  // namespace fakeserver
