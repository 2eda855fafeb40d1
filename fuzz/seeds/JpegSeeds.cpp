/*
 * Decodes a PNG to RGBA, blends it over white because JPEG has no alpha, and encodes the RGB
 * result.
 */
#include "fuzz/seeds/JpegSeeds.h"

#include "engine/image/Image.h"
#include "tests/engine/fixtures/ImageWriter.h"

#include <vector>

namespace seeds {

std::string jpegFromPng(const std::string& png) {
    engine::Image image;
    if (!image.initWithData(reinterpret_cast<const unsigned char*>(png.data()), png.size())) return "";
    const std::vector<uint8_t>& rgba = image.getData();
    std::vector<uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const int alpha = rgba[i + 3];
        // A channel of 100 at alpha 51 gives (5100 + 52020) / 255 = 224; alpha 0 gives 255, pure
        // white.
        for (size_t c = 0; c < 3; ++c) rgb.push_back(static_cast<uint8_t>((rgba[i + c] * alpha + 255 * (255 - alpha)) / 255));
    }
    return testsupport::encodeJpeg(image.getWidth(), image.getHeight(), rgb);
}

}  // namespace seeds
