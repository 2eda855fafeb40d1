/*
 * Creates rectangular layers from a four-channel colour, which is split into the node's colour and
 * opacity. The short create() passes the director's visible size to the sized one, which allocates
 * and then runs initWithColor().
 */
#include "engine/scene/ColorLayer.h"

#include <new>

#include "engine/base/Creation.h"
#include "engine/director/Director.h"

namespace engine {

ColorLayer* ColorLayer::create(const Color4B& color) {
    const Size visible = Director::getInstance()->getVisibleSize();
    return create(color, visible.width, visible.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* layer = new (std::nothrow) ColorLayer();
    return autoreleasedOrNull(layer, layer && layer->initWithColor(color, width, height));
}

ColorLayer::ColorLayer() = default;

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Replaces the visible size that the Layer constructor has put in.
    setContentSize(Size(width, height));
    return true;
}

}  // namespace engine
