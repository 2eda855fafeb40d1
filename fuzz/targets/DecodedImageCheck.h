// The decoders' promise, checked after each decode: success hands back a buffer of exactly
// width x height x 4 bytes within the side bound, failure a reason and no buffer. The same
// bytes then go through Image, as pictures from the server do.
#pragma once

#include "engine/image/Decoders.h"
#include "engine/image/Image.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

namespace fuzzing {

namespace detail {

inline void checkDecoded(bool ok, engine::decode::RawImage& raw, int maxSide) {
    if (!ok) {
        FUZZ_CHECK(raw.rgba == nullptr);
        FUZZ_CHECK(raw.error[0] != '\0');
        return;
    }
    FUZZ_CHECK(raw.rgba != nullptr);
    FUZZ_CHECK(raw.width > 0 && raw.height > 0 && raw.width <= maxSide && raw.height <= maxSide);
    // The first and the last byte: the sanitizer reports a buffer shorter than promised.
    const size_t bytes = static_cast<size_t>(raw.width) * static_cast<size_t>(raw.height) * 4;
    volatile uint8_t sink = raw.rgba[0];
    sink = raw.rgba[bytes - 1];
    (void)sink;
    std::free(raw.rgba);
}

inline void checkImage(const uint8_t* data, size_t size) {
    engine::Image image;
    if (!image.initWithData(data, size)) {
        FUZZ_CHECK(!image.isValid() && image.getData().empty());
        return;
    }
    FUZZ_CHECK(image.getData().size() ==
               static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight()) * 4);
    image.getPixel(image.getWidth() - 1, image.getHeight() - 1);
    FUZZ_CHECK(image.getPixel(image.getWidth(), 0) == engine::Rgba());
}

}  // namespace detail

using Decoder = bool (*)(const unsigned char* data, size_t size, int maxSide, engine::decode::RawImage* out);

// One picture target's whole run: the decoder itself at the game's side bound, then Image.
inline int fuzzPicture(Decoder decode, const uint8_t* data, size_t size) {
    if (tooLarge(size)) return 0;
    engine::decode::RawImage raw;
    const bool ok = decode(data, size, engine::Image::kMaxSide, &raw);
    detail::checkDecoded(ok, raw, engine::Image::kMaxSide);
    detail::checkImage(data, size);
    return 0;
}

}  // namespace fuzzing
