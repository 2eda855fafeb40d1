/*
 * Tests whether a node may take a touch, where it can be hit and how far a release moved, and runs
 * tap callbacks, keeping no state between calls.
 */
#include "toolkit/TouchRules.h"

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "toolkit/WSupport.h"

namespace touch_rules {

bool isVisibleUpTheTree(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool accepts(const engine::Node* node, bool touchEnabled, bool opacityIgnored) {
    return isVisibleUpTheTree(node) && touchEnabled && (node->getOpacity() > 253 || opacityIgnored);
}

engine::Rect hitBox(const engine::Node* node, const engine::Rect& custom) {
    if (!WSupport::equalRect(custom, engine::Rect::ZERO)) {
        return custom;
    }
    const engine::Size size = node->getContentSize();
    const engine::Vec2 anchor = node->getAnchorPoint();
    // A 100 by 40 node anchored at (0.5, 0.5) gives x -50, y -20, width 100, height 40.
    return engine::Rect(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height);
}

engine::Vec2 glLocation(engine::Touch* touch) {
    return engine::Director::getInstance()->viewToGL(touch->getLocationInView());
}

bool isFarRelease(const engine::Vec2& began, const engine::Vec2& ended) {
    // Exactly 20 is still a tap: (0, 0) to (12, 16) is not far.
    return began.distance(ended) > kDragDistance;
}

void runTap(engine::RefCounted* owner, const std::function<void()>& tap) {
    if (!tap) {
        return;
    }
    // Declared before the copy, so the copy and its captures are destroyed while the owner is
    // still held.
    const engine::RefPtr<engine::RefCounted> keep(owner);
    const std::function<void()> copy = tap;
    copy();
}

}  // namespace touch_rules
