/*
 * Decodes a JPEG held in memory into a malloc'd RGBA buffer. libjpeg reports errors through
 * callbacks that must not return, so they store the message and jump back to one cleanup point in
 * the decoder. The decoder's own checks fill in the message and jump to the same place. The caller
 * gets the buffer only after the whole picture has been read.
 */
#include "engine/image/Decoders.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace decode {
namespace {

struct JpegErrors {
    jpeg_error_mgr base;  // first, so the library's pointer converts back
    jmp_buf jump;
    char* error;
};

void onJpegError(j_common_ptr info) {
    // Valid because info->err points to base, the first member of JpegErrors. The limit of 200
    // below matches the size of RawImage::error.
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    std::snprintf(errors->error, 200, "%s", text);
    longjmp(errors->jump, 1);
}

// libjpeg only warns about truncated or damaged data and fills the rest with grey; a picture
// we cannot read whole is refused instead.
void onJpegMessage(j_common_ptr info, int level) {
    // libjpeg passes -1 for warnings and 0 or more for trace messages, which are ignored.
    if (level < 0) onJpegError(info);
}

}  // namespace

bool decodeJpeg(const unsigned char* data, size_t size, int maxSide, RawImage* out) {
    out->rgba = nullptr;
    out->width = out->height = 0;
    out->error[0] = '\0';
    if (data == nullptr || size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) {
        std::snprintf(out->error, sizeof out->error, "not a JPEG signature");
        return false;
    }

    jpeg_decompress_struct info;
    JpegErrors errors;
    // Fills in the default handlers, so the two replacements must come after it.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    errors.base.emit_message = onJpegMessage;
    errors.error = out->error;
    // Volatile because it is assigned after setjmp and read after a jump; otherwise its value
    // there would be indeterminate and the free could miss the buffer.
    uint8_t* volatile pixels = nullptr;

    // Set before the first libjpeg call that can fail, since a jump needs a valid target. A
    // message already stored is kept; the general one fills in when there is none.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        std::free(pixels);
        if (out->error[0] == '\0') std::snprintf(out->error, sizeof out->error, "corrupt JPEG");
        return false;
    }

    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Checked once the header is read and before any pixel memory is allocated, so a small file
    // cannot claim a huge picture.
    if (info.image_width == 0 || info.image_height == 0 ||
        info.image_width > static_cast<JDIMENSION>(maxSide) || info.image_height > static_cast<JDIMENSION>(maxSide)) {
        std::snprintf(out->error, sizeof out->error, "picture size out of range");
        longjmp(errors.jump, 1);
    }
    // A libjpeg-turbo extension that writes four bytes per pixel with an opaque alpha, which
    // matches RawImage without a second pass. It must be set before decompression starts.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_components != 4) {
        std::snprintf(out->error, sizeof out->error, "unexpected colour layout");
        longjmp(errors.jump, 1);
    }

    const size_t stride = static_cast<size_t>(info.output_width) * 4;
    pixels = static_cast<uint8_t*>(std::malloc(stride * info.output_height));
    if (pixels == nullptr) {
        std::snprintf(out->error, sizeof out->error, "out of memory");
        longjmp(errors.jump, 1);
    }
    while (info.output_scanline < info.output_height) {
        // output_scanline moves on as rows are read, so it serves as both the loop counter and the
        // row's position.
        JSAMPROW row = pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);

    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->hasAlpha = false;
    // Ownership passes to the caller here, after jpeg_finish_decompress, which can itself still
    // fail and jump to the cleanup that frees the buffer.
    out->rgba = pixels;
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace decode
}  // namespace engine
