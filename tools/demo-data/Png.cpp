/*
 * Encodes RGBA pixels as 8-bit PNG in memory through libpng, and reads the size back from a PNG
 * header without decoding it. Both encoders check their sizes and then share one row-driven
 * routine, which asks a callback for each row from top to bottom, so a flat picture needs just two
 * row buffers whatever its height. Encoding problems throw, while the header reader reports them
 * through its result.
 */
#include "Png.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace demo {

Rgba colourForName(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Keep the colours away from black so the darker border always shows.
    return Rgba{static_cast<std::uint8_t>(64 + (h & 0xBF)), static_cast<std::uint8_t>(64 + ((h >> 8) & 0xBF)),
                static_cast<std::uint8_t>(64 + ((h >> 16) & 0xBF)), 255};
}

namespace {

struct Sink {
    std::string bytes;
};

void writeToSink(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    sink->bytes.append(reinterpret_cast<const char*>(data), length);
}

// Memory needs no flushing, but the function must exist: given a null pointer, libpng falls back
// to its stdio flush, which would treat the sink as a FILE.
void flushSink(png_structp) {}

// Writes rows handed out by `rowAt`; libpng reports errors through longjmp, so nothing with a
// destructor lives inside the guarded frame.
template <typename RowAt>
std::string encodeRows(int width, int height, RowAt rowAt) {
    Sink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) throw std::runtime_error("png_create_write_struct failed");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("png_create_info_struct failed");
    }
    volatile bool failed = false;
    // A libpng error jumps back here with a nonzero value. png and info were set before this point
    // and are not changed afterwards, so they are still valid for the cleanup below.
    if (setjmp(png_jmpbuf(png))) {
        failed = true;
    } else {
        png_set_write_fn(png, &sink, writeToSink, flushSink);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        // Flat pictures are long runs: the "up" filter turns them into zeros and run-length
        // deflate packs those fast and small.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_level(png, 9);
        png_set_compression_strategy(png, Z_RLE);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rowAt(y)));
        png_write_end(png, info);
    }
    // Success and failure both pass through here, so the libpng structures are released before
    // anything is thrown.
    png_destroy_write_struct(&png, &info);
    if (failed) throw std::runtime_error("PNG encoding failed");
    return std::move(sink.bytes);
}

}  // namespace

std::string encodeFlatPng(int width, int height, Rgba fill) {
    if (width <= 0 || height <= 0) throw std::runtime_error("picture without size");
    // The border is three fifths of the fill, computed in int: 255 gives 153 and 64 gives 38.
    const Rgba edge{static_cast<std::uint8_t>(fill.r * 3 / 5), static_cast<std::uint8_t>(fill.g * 3 / 5),
                    static_cast<std::uint8_t>(fill.b * 3 / 5), 255};
    std::vector<std::uint8_t> borderRow(static_cast<size_t>(width) * 4);
    std::vector<std::uint8_t> innerRow(static_cast<size_t>(width) * 4);
    for (int x = 0; x < width; ++x) {
        const Rgba inner = (x == 0 || x == width - 1) ? edge : fill;
        // The copy relies on Rgba being four bytes in the order r, g, b, a, which is libpng's RGBA
        // row layout.
        std::memcpy(&borderRow[static_cast<size_t>(x) * 4], &edge, 4);
        std::memcpy(&innerRow[static_cast<size_t>(x) * 4], &inner, 4);
    }
    return encodeRows(width, height, [&](int y) -> const std::uint8_t* {
        // The first and last rows are all border. A picture at most two pixels wide or high is
        // therefore border throughout.
        return (y == 0 || y == height - 1) ? borderRow.data() : innerRow.data();
    });
}

std::string encodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Rows are packed top to bottom without padding, so a 2x3 picture needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::runtime_error("pixel buffer does not match the picture size");
    return encodeRows(width, height,
                      [&](int y) -> const std::uint8_t* { return &rgba[static_cast<size_t>(y) * width * 4]; });
}

PngInfo readPngHeader(const std::string& bytes) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngInfo info;
    // 33 bytes cover the signature (8) and the whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. The checksum is not verified.
    if (bytes.size() < 33 || std::memcmp(bytes.data(), signature, 8) != 0) return info;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // PNG stores integers with the high byte first: 00 00 00 82 hex reads as 130.
    auto be32 = [&](size_t at) {
        return (static_cast<std::uint32_t>(p[at]) << 24) | (static_cast<std::uint32_t>(p[at + 1]) << 16) |
               (static_cast<std::uint32_t>(p[at + 2]) << 8) | p[at + 3];
    };
    if (be32(8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return info;
    info.width = static_cast<int>(be32(16));
    info.height = static_cast<int>(be32(20));
    info.bitDepth = p[24];
    info.colourType = p[25];
    // A stored size of 2^31 or more turns negative in the cast and is rejected here along with
    // zero.
    info.ok = info.width > 0 && info.height > 0;
    return info;
}

}  // namespace demo
