/*
 * Turns node anchors into world points and hands them to the touch driver; a drag fixes both ends
 * beforehand, so a node that follows the finger doesn't shift the path.
 */
#include "support/ui/NodeTouches.h"

#include "engine/scene/Node.h"
#include "support/engine/TouchDriver.h"

namespace testsupport {

engine::Vec2 worldPointOf(const engine::Node* node, const engine::Vec2& offset) {
    return node->toWorldSpaceFromAnchor(offset);
}

void tapNode(const engine::Node* node, const engine::Vec2& offset) {
    TouchDriver().tap(worldPointOf(node, offset));
}

void dragNode(const engine::Node* node, const engine::Vec2& delta, int steps) {
    const engine::Vec2 from = worldPointOf(node);
    TouchDriver().drag(from, from + delta, steps);
}

}  // namespace testsupport
