// Base64 as stored settings and the server's wire names carry it: decoding never fails and
// never gives more bytes than the text holds; encoding then decoding gives the bytes back.
#include "engine/crypto/Base64.h"
#include "fuzz/FuzzSupport.h"
#include "state/ServerProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::tooLarge(size)) return 0;
    const std::string input = fuzzing::text(data, size);

    const std::string decoded = engine::crypto::base64Decode(input);
    FUZZ_CHECK(decoded.size() <= input.size() / 4 * 3 + 2);
    engine::crypto::isBase64Text(input);
    ServerProtocol::nameFromWire(input);

    const std::string encoded = engine::crypto::base64Encode(input);
    FUZZ_CHECK(engine::crypto::isBase64Text(encoded));
    FUZZ_CHECK(engine::crypto::base64Decode(encoded) == input);
    FUZZ_CHECK(ServerProtocol::nameFromWire(ServerProtocol::nameToWire(input)) == input);
    return 0;
}
