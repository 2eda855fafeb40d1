// Stored settings strings: any stored text deciphers or is refused, and every value survives
// being stored and read back.
#include "fuzz/FuzzSupport.h"
#include "toolkit/ResourceCipher.h"

// Here rather than in a static initialiser: the cipher's key string is itself a static of
// another file.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ResourceCipher::setKeyResources(GAME_RESOURCE_KEY);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::tooLarge(size)) return 0;
    ResourceCipher* cipher = ResourceCipher::getInstance();
    const std::string input = fuzzing::text(data, size);

    std::string stored = input;
    if (!cipher->de_userdefault(stored)) FUZZ_CHECK(stored.empty());

    std::string value = input;
    FUZZ_CHECK(cipher->en_userdefault(value));
    FUZZ_CHECK(cipher->de_userdefault(value));
    FUZZ_CHECK(value == input);
    return 0;
}
