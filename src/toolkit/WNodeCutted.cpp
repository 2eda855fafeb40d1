/*
 * Clips a subtree by placing two custom commands in the render queue around those of its children.
 * visit() only queues them; beginClip() and endClip() run later, when the renderer reaches them,
 * and the scissor holds for the draws in between. beginClip() stores the enclosing scissor state
 * in the node and endClip() reads it back, so the two must run as a pair. Nested clips work
 * because an inner one narrows the outer rectangle and then restores it.
 */
#include "toolkit/WNodeCutted.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Creation.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"

using engine::Rect;

WNodeCutted* WNodeCutted::create(Rect clip) {
    auto* node = new (std::nothrow) WNodeCutted();
    const bool ok = node != nullptr && node->engine::Node::init();
    if (ok) {
        node->rect = clip;
    }
    return engine::autoreleasedOrNull(node, ok);
}

WNodeCutted::WNodeCutted() = default;

void WNodeCutted::setEnable(const bool& on) {
    enable = on;
}

bool WNodeCutted::getEnable() const {
    return enable;
}

Rect WNodeCutted::getRect() const {
    return rect;
}

void WNodeCutted::setRect(Rect clip) {
    rect = clip;
}

Rect WNodeCutted::getViewRect() const {
    const engine::Vec2 origin = toWorldSpace(engine::Vec2(0.0f, 0.0f));
    float sx = 1.0f;
    float sy = 1.0f;
    // Starts at this node, so its own scale counts along with those of its ancestors.
    for (const engine::Node* node = this; node != nullptr; node = node->getParent()) {
        sx *= node->getScaleX();
        sy *= node->getScaleY();
    }
    // Both edges with the signed scale, so a mirrored clip keeps its place and gets a
    // positive size whatever its rectangle's origin.
    const float x1 = origin.x + sx * rect.getMinX();
    const float x2 = origin.x + sx * (rect.getMinX() + rect.size.width);
    const float y1 = origin.y + sy * rect.getMinY();
    const float y2 = origin.y + sy * (rect.getMinY() + rect.size.height);
    // With origin.x 100, sx -2 and a clip from 10 to 40, x1 is 80 and x2 is 20, so the result
    // starts at 20 and is 60 wide.
    return Rect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

// The node has no picture of its own; only its children show.
void WNodeCutted::draw(engine::Renderer* /*renderer*/, const engine::Mat4& /*transform*/, uint32_t /*flags*/) {}

void WNodeCutted::beginClip() {
    engine::GLView* view = engine::Director::getInstance()->getGLView();
    // Cleared on every run, or a value left from an earlier frame could make endClip() restore an
    // outdated rectangle.
    scissorRestored = false;
    const Rect clip = getViewRect();
    if (view->isScissorEnabled()) {
        scissorRestored = true;
        parentScissorRect = view->getScissorPoints();
        const float left = std::max(clip.getMinX(), parentScissorRect.getMinX());
        const float bottom = std::max(clip.getMinY(), parentScissorRect.getMinY());
        // The overlap with the enclosing clip. If that spans 0 to 100, a clip from 80 to 150 gives
        // left 80 and width 20, while one from 120 to 150 gives width -20, the empty case below.
        const float width = std::min(clip.getMaxX(), parentScissorRect.getMaxX()) - left;
        const float height = std::min(clip.getMaxY(), parentScissorRect.getMaxY()) - bottom;
        if (width > 0.0f && height > 0.0f) {
            view->setScissorPoints(Rect(left, bottom, width, height));
        } else {
            // Wholly outside the enclosing clip: nothing under this node may show.
            view->setScissorPoints(Rect(left, bottom, 0.0f, 0.0f));
        }
    } else {
        view->enableScissor(true);
        view->setScissorPoints(clip);
    }
}

void WNodeCutted::endClip() {
    engine::GLView* view = engine::Director::getInstance()->getGLView();
    if (scissorRestored) {
        // The scissor test stays on here, as the enclosing clip still needs it for what is drawn
        // next.
        view->setScissorPoints(parentScissorRect);
    } else {
        view->enableScissor(false);
    }
}

void WNodeCutted::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) {
    if (!enable) {
        engine::Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (!isVisible() || !isVisibleToCurrentCamera()) {
        return;
    }
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    engine::Director* director = engine::Director::getInstance();
    // Both early returns come before this push, so each push meets the pop at the end.
    director->pushModelView();
    director->loadModelView(getModelViewTransform());

    beforeCommand.init(getGlobalZOrder());
    beforeCommand.setFunction([this]() { beginClip(); });
    // The renderer gets a pointer and runs the command after this call, which is why the commands
    // are members and not locals. For the same reason the node must still exist when they run.
    renderer->addCommand(&beforeCommand);

    const auto& children = getChildren();
    size_t i = 0;
    // Children below local z order 0 go before the node's own draw(), the others after it. The
    // loop stops at the first child that is not negative, so it relies on the children being in z
    // order.
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) {
        children.at(i)->visit(renderer, getModelViewTransform(), flags);
    }
    draw(renderer, getModelViewTransform(), flags);
    for (; i < children.size(); ++i) {
        children.at(i)->visit(renderer, getModelViewTransform(), flags);
    }

    afterCommand.init(getGlobalZOrder());
    afterCommand.setFunction([this]() { endClip(); });
    // Added after the last child, so that the children's commands are queued inside the clip.
    renderer->addCommand(&afterCommand);

    director->popModelView();
}
