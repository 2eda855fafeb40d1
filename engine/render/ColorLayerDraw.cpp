// The colour layer's drawing: one quad of its content size in its displayed colour.
#include "engine/render/RenderPass.h"
#include "engine/scene/ColorLayer.h"

namespace engine {

void ColorLayer::draw(Renderer* renderer, const Mat4& /*transform*/, std::uint32_t /*flags*/) {
    // Ids are handed out on the first draw: the constructor lives with the scene graph.
    if (drawCommand_.record().nodeId == 0) drawCommand_.record().nodeId = RenderPass::nextNodeId();
    const Size& size = getContentSize();
    RenderPass::getInstance().queue(renderer, this, drawCommand_, DrawKind::ColorLayer,
                                    Rect(0, 0, size.width, size.height));
}

}  // namespace engine
