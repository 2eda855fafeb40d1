// A decoded picture: PNG or JPEG bytes turned into 8-bit RGBA, row 0 at the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

class Image {
public:
    // Pictures come from the server as arbitrary bytes; anything larger is refused.
    static constexpr int kMaxSide = 8192;

    enum class Format { None, Png, Jpeg };

    Image() = default;

    // Decodes by signature (never by file name). On failure logs a line, leaves the image
    // empty and returns false.
    bool initWithData(const unsigned char* data, size_t size);
    bool initWithData(const std::vector<unsigned char>& bytes) { return initWithData(bytes.data(), bytes.size()); }
    // Reads through the file layer's whole-file reader, so packed resources are deciphered.
    bool initWithFile(const std::string& name);

    static Format detectFormat(const unsigned char* data, size_t size);
    // CPU time the calling thread has spent decoding pictures, in nanoseconds (for benchmarks
    // that time decoding apart from the rest).
    static long long decodeThreadCpuNanoseconds();

    bool isValid() const { return width_ > 0 && height_ > 0; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // Whether the source carried transparency (an alpha channel or a transparency chunk).
    bool hasAlpha() const { return hasAlpha_; }
    Format getFormat() const { return format_; }
    // width × height × 4 bytes, RGBA, row 0 at the top.
    const std::vector<uint8_t>& getData() const { return pixels_; }
    // (0, 0) is the top-left pixel; out-of-range coordinates give a transparent black pixel.
    Rgba getPixel(int x, int y) const;

private:
    void clear();

    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    Format format_ = Format::None;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
