/*
 * Turns encoded bytes into an RGBA pixel buffer by checking the signature, running the matching
 * decoder and copying its raw result into a vector. Loading from a file reads the bytes first and
 * then takes the same path. Old contents are cleared before decoding, so a failed load never
 * leaves the previous picture behind.
 */
#include "engine/image/Image.h"

#include "engine/base/Log.h"
#include "engine/image/Decoders.h"
#include "engine/io/FileSystem.h"

#include <cstdlib>
#include <ctime>
#include <cstring>

namespace engine {

Image::Format Image::detectFormat(const unsigned char* data, size_t size) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size test comes before the bytes are read, so short or null input falls through to None.
    if (data != nullptr && size >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::Png;
    if (data != nullptr && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    return Format::None;
}

void Image::clear() {
    width_ = height_ = 0;
    hasAlpha_ = false;
    format_ = Format::None;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

namespace {

// One total per thread, so decoding on several threads needs no lock and each thread reads its own
// time.
thread_local long long decodeCpuNanos = 0;

long long threadCpuNanos() {
    // Counts CPU time, not elapsed time, so periods when the thread is waiting are left out.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

long long Image::decodeThreadCpuNanoseconds() { return decodeCpuNanos; }

bool Image::initWithData(const unsigned char* data, size_t size) {
    clear();
    const Format format = detectFormat(data, size);
    if (format == Format::None) {
        log("image: unknown format (%zu bytes)", size);
        return false;
    }
    decode::RawImage raw;
    const long long started = threadCpuNanos();
    const bool ok = format == Format::Png ? decode::decodePng(data, size, kMaxSide, &raw)
                                          : decode::decodeJpeg(data, size, kMaxSide, &raw);
    decodeCpuNanos += threadCpuNanos() - started;
    // A failed decoder leaves raw.rgba null, so there is nothing to free on this path. The time
    // spent on the failed attempt has already been counted.
    if (!ok) {
        log("image: cannot decode %s: %s", format == Format::Png ? "PNG" : "JPEG", raw.error);
        return false;
    }
    width_ = raw.width;
    height_ = raw.height;
    hasAlpha_ = raw.hasAlpha;
    format_ = format;
    pixels_.assign(raw.rgba, raw.rgba + static_cast<size_t>(width_) * height_ * 4);
    std::free(raw.rgba);
    return true;
}

bool Image::initWithFile(const std::string& name) {
    const Data data = FileSystem::getInstance()->readData(name);
    if (data.isNull()) {
        // Needed here because this path returns before initWithData could clear the image.
        clear();
        log("image: cannot read %s", name.c_str());
        return false;
    }
    return initWithData(data.getBytes(), data.getSize());
}

Rgba Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgba{};
    // Rows follow each other without padding: in a picture 10 wide, pixel (2, 1) starts at (10 +
    // 2) * 4 = byte 48.
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
}

}  // namespace engine
