#include "fuzz/seeds/JpegSeeds.h"

#include "engine/image/Image.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace seeds {

std::string jpegFromPng(const std::string& png, int quality, bool progressive) {
    engine::Image image;
    if (!image.initWithData(reinterpret_cast<const unsigned char*>(png.data()), png.size())) return "";
    const int width = image.getWidth();
    const int height = image.getHeight();
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);

    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const std::vector<uint8_t>& pixels = image.getData();
    while (info.next_scanline < info.image_height) {
        const size_t y = info.next_scanline;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &pixels[(y * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            // Transparent pixels over white, as the pictures are shown.
            for (int c = 0; c < 3; ++c) row[static_cast<size_t>(x) * 3 + c] = static_cast<unsigned char>((p[c] * p[3] + 255 * (255 - p[3])) / 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

}  // namespace seeds
