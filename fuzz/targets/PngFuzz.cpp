// PNG decoding, as pictures from the server reach it: a whole RGBA buffer of the stated size or
// a failure with its reason.
#include "engine/image/Decoders.h"
#include "fuzz/targets/DecodedImageCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzing::fuzzPicture(engine::decode::decodePng, data, size);
}
