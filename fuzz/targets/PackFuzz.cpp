// Resource packs: XXTEA blocks with a length word, deciphered with the build's resource key.
// Damaged blocks are refused; whatever deciphers enciphers back to a block that deciphers to
// the same bytes.
#include "engine/crypto/Xxtea.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::tooLarge(size)) return 0;
    const std::string key = GAME_RESOURCE_KEY;
    const std::optional<std::string> plain = engine::crypto::xxteaDecipher(data, size, key);
    if (!plain) return 0;
    FUZZ_CHECK(plain->size() + 4 <= size);
    if (plain->empty()) return 0;
    const std::optional<std::string> again = engine::crypto::xxteaEncipher(*plain, key);
    FUZZ_CHECK(again.has_value());
    const std::optional<std::string> back = engine::crypto::xxteaDecipher(*again, key);
    FUZZ_CHECK(back.has_value() && *back == *plain);
    return 0;
}
