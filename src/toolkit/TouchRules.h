// The rules every touchable toolkit node applies to a touch, whatever its engine class: who may
// take a touch, where its hit box lies, what counts as a drag, and how a tap callback runs.
#pragma once

#include <functional>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace engine {
class Node;
class RefCounted;
class Touch;
}  // namespace engine

namespace touch_rules {

// A release farther than this from its press is a drag, not a tap (list rows).
constexpr float kDragDistance = 20.0f;

// The node and every ancestor are visible.
bool isVisibleUpTheTree(const engine::Node* node);
// Visible up the tree, enabled, and nearly opaque (own opacity above 253) unless opacity is ignored.
bool accepts(const engine::Node* node, bool touchEnabled, bool opacityIgnored);
// `custom` relative to the anchor, or the content box when `custom` is the zero rectangle.
engine::Rect hitBox(const engine::Node* node, const engine::Rect& custom);
// The touch in GL coordinates, through the view-to-GL conversion.
engine::Vec2 glLocation(engine::Touch* touch);
bool isFarRelease(const engine::Vec2& began, const engine::Vec2& ended);
// Runs a copy of `tap` with `owner` held: the handler may give its node back to a pool, which
// replaces the callback and may drop the last other reference.
void runTap(engine::RefCounted* owner, const std::function<void()>& tap);

}  // namespace touch_rules
