// A texture made from a decoded picture. Headless there is no GPU memory to fill, so it keeps
// only what layout and the cache need: sizes, alpha and the path it was read from.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/math/Size.h"

#include <cstddef>
#include <string>

namespace engine {

class Image;

class Texture2D : public RefCounted {
public:
    // Autoreleased; null for an image that holds no picture.
    static Texture2D* createWithImage(const Image& image, const std::string& path);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    bool hasAlpha() const { return hasAlpha_; }
    // In points; the content scale factor is 1, so equal to the pixel size.
    Size getContentSize() const { return Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)); }
    // The resolved full path the picture was loaded from.
    const std::string& getPath() const { return path_; }
    // What the texture would take on a device: width x height x 4.
    std::size_t byteSize() const { return static_cast<std::size_t>(pixelsWide_) * pixelsHigh_ * 4; }

private:
    Texture2D() = default;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    bool hasAlpha_ = false;
    std::string path_;
};

}  // namespace engine
