// Taps and drags on nodes through the real dispatcher, at the points a player would touch.
#pragma once

#include "engine/math/Vec2.h"

namespace engine {
class Node;
}

namespace testsupport {

// The world point of `node`'s anchor moved by `offset` (in the node's own, unscaled units).
engine::Vec2 worldPointOf(const engine::Node* node, const engine::Vec2& offset = engine::Vec2());
// A tap at the node's anchor, or `offset` from it.
void tapNode(const engine::Node* node, const engine::Vec2& offset = engine::Vec2());
// A drag from the node's anchor by `delta` world points in `steps` moves.
void dragNode(const engine::Node* node, const engine::Vec2& delta, int steps = 8);

}  // namespace testsupport
