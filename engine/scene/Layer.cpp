/*
 * Sets up a node with a centred anchor that is ignored for placing, so scaling and rotation work
 * about its middle while its position names the lower-left corner.
 */
#include "engine/scene/Layer.h"

#include <new>

#include "engine/base/Creation.h"
#include "engine/director/Director.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new (std::nothrow) Layer();
    return autoreleasedOrNull(layer, layer && layer->init());
}

Layer::Layer() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
}

}  // namespace engine
