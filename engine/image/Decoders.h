// C-style decoders behind Image. They run libpng's and libjpeg's longjmp error paths, so
// they hold no C++ objects with destructors: every buffer is malloc'd and handed back raw.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {
namespace decode {

struct RawImage {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    uint8_t* rgba = nullptr;  // malloc'd width * height * 4 bytes; free with std::free
    char error[200] = {0};    // set when decoding fails
};

// Both return false with `out.error` filled (and out.rgba null) on failure.
bool decodePng(const unsigned char* data, size_t size, int maxSide, RawImage* out);
bool decodeJpeg(const unsigned char* data, size_t size, int maxSide, RawImage* out);

}  // namespace decode
}  // namespace engine
