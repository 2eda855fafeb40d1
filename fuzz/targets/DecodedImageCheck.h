// The decoders' promise, checked after each decode: success hands back a buffer of exactly
// width x height x 4 bytes within the side bound, failure a reason and no buffer.
#pragma once

#include "engine/image/Decoders.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

namespace fuzzing {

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

}  // namespace fuzzing
