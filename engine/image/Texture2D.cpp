/*
 * Copies the size, alpha flag and path out of a valid image into a new texture and returns it
 * autoreleased, so a caller that keeps it must retain it.
 */
#include "engine/image/Texture2D.h"

#include "engine/image/Image.h"

#include <new>

namespace engine {

Texture2D* Texture2D::createWithImage(const Image& image, const std::string& path) {
    if (!image.isValid()) return nullptr;
    Texture2D* texture = new (std::nothrow) Texture2D();
    if (texture == nullptr) return nullptr;
    texture->pixelsWide_ = image.getWidth();
    texture->pixelsHigh_ = image.getHeight();
    texture->hasAlpha_ = image.hasAlpha();
    texture->path_ = path;
    texture->autorelease();
    return texture;
}

}  // namespace engine
