/*
 * Keeps the state of an off-screen picture: create() refuses a size that is not positive, and
 * drawNode() replaces the source and raises the draw count unless the node is null.
 */
#include "engine/render/RenderTexture.h"
#include "engine/base/Creation.h"

#include "engine/scene/Node.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* texture = new (std::nothrow) RenderTexture();
    if (texture) texture->size_ = Size(static_cast<float>(width), static_cast<float>(height));
    return autoreleasedOrNull(texture, texture != nullptr);
}

bool RenderTexture::drawNode(Node* node) {
    if (!node) return false;
    source_ = node;
    ++draws_;
    return true;
}

}  // namespace engine
