/*
 * Decodes a PNG held in memory into a malloc'd RGBA buffer with the first row at the top. libpng
 * pulls its input through a callback over one small source record, which also carries the place
 * for error messages. Errors from the library and from the checks here go through png_error and
 * jump to a single cleanup point. The various PNG colour types are all converted by libpng to
 * 8-bit RGBA before any row is read.
 */
#include "engine/image/Decoders.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace decode {
namespace {

struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t offset;
    char* error;  // the RawImage's message buffer
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // offset never passes size, so the subtraction cannot wrap. With 100 bytes and offset 90, a
    // request for 20 exceeds the 10 left and is refused; png_error does not return, so the copy is
    // not reached.
    if (length > src->size - src->offset) {
        png_error(png, "data ends early");
    }
    std::memcpy(out, src->data + src->offset, length);
    src->offset += length;
}

void onPngError(png_structp png, png_const_charp message) {
    PngSource* src = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(src->error, 200, "%s", message ? message : "png error");
    // libpng requires an error handler not to return. The jump lands at the setjmp in decodePng.
    png_longjmp(png, 1);
}

// Warnings do not stop decoding; this empty handler keeps libpng from printing them.
void onPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool decodePng(const unsigned char* data, size_t size, int maxSide, RawImage* out) {
    out->rgba = nullptr;
    out->width = out->height = 0;
    out->error[0] = '\0';
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        std::snprintf(out->error, sizeof out->error, "not a PNG signature");
        return false;
    }

    // Must outlive the read struct, which keeps a pointer to it for errors and, later, for input.
    PngSource src = {data, size, 0, out->error};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, onPngError, onPngWarning);
    if (png == nullptr) {
        std::snprintf(out->error, sizeof out->error, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(out->error, sizeof out->error, "out of memory");
        return false;
    }

    // Written after setjmp and read after a longjmp: must be volatile.
    uint8_t* volatile pixels = nullptr;
    png_bytep* volatile rows = nullptr;

    // Must come before the calls below that can raise an error. Either pointer may still be null
    // here, which free accepts.
    if (setjmp(png_jmpbuf(png))) {
        std::free(rows);
        std::free(pixels);
        png_destroy_read_struct(&png, &info, nullptr);
        if (out->error[0] == '\0') std::snprintf(out->error, sizeof out->error, "corrupt PNG");
        return false;
    }

    // Makes libpng refuse larger pictures while it reads the header; the check below also covers
    // the limit.
    png_set_user_limits(png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
    png_set_read_fn(png, &src, readFromMemory);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (width == 0 || height == 0 || width > static_cast<png_uint_32>(maxSide) ||
        height > static_cast<png_uint_32>(maxSide)) {
        png_error(png, "picture size out of range");
    }

    // A tRNS chunk gives transparency to types without an alpha channel, such as palette pictures,
    // so the colour type alone does not settle hasAlpha.
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool hasAlpha = hasTrns || (colorType & PNG_COLOR_MASK_ALPHA) != 0;

    // These steps bring every type to four 8-bit channels. A 1-bit grey picture without tRNS, for
    // example, is widened to 8 bits, spread to RGB and given an opaque fourth byte. The filler is
    // added only when neither an alpha channel nor tRNS supplies that byte.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTrns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the requested conversions to info; without it the row size checked next would still
    // describe the file's own format.
    png_read_update_info(png, info);

    // The buffer is sized from width * 4, so any other row size would make libpng write past a row
    // or leave part of it unfilled.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        png_error(png, "unexpected row layout");
    }

    const size_t stride = static_cast<size_t>(width) * 4;
    pixels = static_cast<uint8_t*>(std::malloc(stride * height));
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    // If just one allocation worked, the cleanup frees it and ignores the null one.
    if (pixels == nullptr || rows == nullptr) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + stride * y;
    png_read_image(png, rows);
    // Reads the chunks after the pixels, so an error there still rejects the picture.
    png_read_end(png, nullptr);

    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->hasAlpha = hasAlpha;
    // The row table was only needed for reading and is gone by now; the pixel buffer becomes the
    // caller's to free.
    out->rgba = pixels;
    return true;
}

}  // namespace decode
}  // namespace engine
