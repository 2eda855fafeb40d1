// PNG decoding, as pictures from the server reach it: a whole RGBA buffer of the stated size or
// a failure with its reason.
#include "engine/image/Decoders.h"
#include "engine/image/Image.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/targets/DecodedImageCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::tooLarge(size)) return 0;
    engine::decode::RawImage raw;
    const bool ok = engine::decode::decodePng(data, size, engine::Image::kMaxSide, &raw);
    fuzzing::checkDecoded(ok, raw, engine::Image::kMaxSide);
    fuzzing::checkImage(data, size);
    return 0;
}
