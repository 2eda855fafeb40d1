/*
 * Checks the conversions between a node's own space, its parent's and the world, with expected
 * points worked out by hand. Local points count from the lower-left corner of the content, and the
 * anchor is the point that the position places and that turns and scales work around. Most checks
 * read a conversion straight after a setter, without a frame in between, so transforms must be
 * brought up to date on demand.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;
using engine::Vec3;

namespace {

class NodeTransform : public testsupport::EngineFixture {};

// Compares both coordinates with a tolerance, since sines and cosines in float rarely give exact
// results.
void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Puts each set-up below two ancestors that are themselves moved, turned, scaled and skewed, so an
// error in the order of the matrices or in the inverse shows up as a point that does not come
// back.
TEST_F(NodeTransform, WorldToNodeToWorldIsTheIdentity) {
    struct Case {
        const char* name;
        std::function<void(Node*)> setup;
    };
    const Case cases[] = {
        {"plain", [](Node*) {}},
        {"rotation", [](Node* n) { n->setRotation(37); }},
        {"axis rotations", [](Node* n) { n->setAxisRotations(20, -50); }},
        {"skew", [](Node* n) { n->setSkewX(15);
             n->setSkewY(-25); }},
        {"negative scale", [](Node* n) { n->setScale(-1.5f, 0.75f); }},
        {"anchor", [](Node* n) { n->setAnchorPoint(Vec2(0.3f, 0.8f)); }},
        {"ignored anchor",
         [](Node* n) {
             n->setAnchorPoint(Vec2(0.5f, 0.5f));
             n->setIgnoreAnchorForPosition(true);
             n->setRotation(90);
         }},
        {"3D about Y", [](Node* n) { n->setRotation3D(Vec3(0, 40, 10)); }},
        {"everything",
         [](Node* n) {
             n->setRotation(-123);
             n->setSkewX(10);
             n->setScale(2.0f, -0.5f);
             n->setAnchorPoint(Vec2(1, 0));
             n->setPositionZ(5);
         }},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure message, which would otherwise not tell which set-up
        // broke.
        SCOPED_TRACE(c.name);
        RefPtr<Node> outer(Node::create());
        outer->setPosition(100, 200);
        outer->setRotation(30);
        outer->setScale(1.5f);
        Node* middle = Node::create();
        middle->setContentSize(Size(50, 50));
        middle->setAnchorPoint(Vec2(0.5f, 0.5f));
        middle->setPosition(-40, 25);
        middle->setSkewY(12);
        outer->addChild(middle);
        Node* node = Node::create();
        node->setContentSize(Size(80, 40));
        node->setPosition(13, -7);
        c.setup(node);
        middle->addChild(node);
        for (const Vec2& world : {Vec2(0, 0), Vec2(250, 300), Vec2(-75.5f, 12.25f)}) {
            const Vec2 local = node->toNodeSpace(world);
            // The tolerance grows with the distance from the origin, as float error does: (250,
            // 300) is about 390 long, which allows about 0.04, while the origin allows 0.0011.
            expectNear(node->toWorldSpace(local), world, 1e-4f * std::max(1.0f, world.length()) + 1e-3f);
        }
    }
}

TEST_F(NodeTransform, KnownConversions) {
    RefPtr<Node> parent(Node::create());
    parent->setPosition(100, 50);
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(10, 10);
    parent->addChild(node);
    // Anchor (20, 10) sits at parent (10, 10) = world (110, 60).
    expectNear(node->toWorldSpace(Vec2(20, 10)), Vec2(110, 60));
    // Anchor space has its zero at the anchor, so the anchor's own world point gives (0, 0), and
    // an offset of 5 in x is world x 115 in the next check.
    expectNear(node->toAnchorSpace(Vec2(110, 60)), Vec2(0, 0));
    expectNear(node->toWorldSpaceFromAnchor(Vec2(5, 0)), Vec2(115, 60));
    // Clockwise rotation: the local +X axis turns towards world -Y.
    node->setRotation(90);
    // The point lies 10 to the right of the anchor, and the quarter turn puts it 10 below: 60 - 10
    // = 50.
    expectNear(node->toWorldSpace(Vec2(30, 10)), Vec2(110, 50));
    // Axis rotations apart: only the Y axis turned by 90 leans +Y towards +X.
    node->setAxisRotations(0, 90);
    // The point lies 10 above the anchor and ends up 10 to its right: 110 + 10 = 120.
    expectNear(node->toWorldSpace(Vec2(20, 20)), Vec2(120, 60));
    // Ignored anchor: the position places the lower-left corner.
    node->setAxisRotations(0, 0);
    node->setIgnoreAnchorForPosition(true);
    expectNear(node->toWorldSpace(Vec2(0, 0)), Vec2(110, 60));
    const Rect box = node->getBoundingBox();
    // The box is in the parent's space, so the parent's offset of (100, 50) is not in it.
    EXPECT_EQ(box, Rect(10, 10, 40, 20));
    node->setIgnoreAnchorForPosition(false);
    node->setScale(2.0f);
    // With the anchor in force again, the doubled size of 80x40 is centred on (10, 10): 10 - 40 =
    // -30 and 10 - 20 = -10.
    EXPECT_EQ(node->getBoundingBox(), Rect(-30, -10, 80, 40));
}

TEST_F(NodeTransform, ANodeTurnedAboutYIsHitMirroredAndEdgeOnNever) {
    Node* button = Node::create();
    button->setContentSize(Size(100, 50));
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(500, 500);
    scene()->addChild(button);
    const Rect local(0, 0, 100, 50);
    // A point left of the centre lands on the right half once turned 180 degrees.
    button->setRotation3D(Vec3(0, 180, 0));
    // The point is 40 left of the centre. Mirrored, it is 40 right of the local centre, 50 + 40 =
    // 90, while y stays at 25.
    expectNear(button->toNodeSpace(Vec2(460, 500)), Vec2(90, 25));
    EXPECT_TRUE(local.containsPoint(button->toNodeSpace(Vec2(460, 500))));
    button->setRotation3D(Vec3(0, 90, 0));
    // Seen edge-on the node has no area, so its transform cannot be undone in the plane. Even its
    // own centre must convert to a point outside the box.
    for (const Vec2& p : {Vec2(500, 500), Vec2(499, 510), Vec2(0, 0)}) {
        EXPECT_FALSE(local.containsPoint(button->toNodeSpace(p)));
    }
    // A turn about X flips vertically.
    button->setRotation3D(Vec3(180, 0, 0));
    // The point is 20 above the centre, so it lands 20 below the local centre: 25 - 20 = 5.
    expectNear(button->toNodeSpace(Vec2(500, 520)), Vec2(50, 5));
}

// The stored value is a fraction of the parent's size, worked out when it is read: half of 200 is
// 100, and after the parent widens to 400 it is 200. Without a parent the result is (0, 0).
TEST_F(NodeTransform, NormalizedPositionResolvesAgainstTheParentOnEveryRead) {
    RefPtr<Node> parent(Node::create());
    parent->setContentSize(Size(200, 100));
    Node* child = Node::create();
    child->setNormalizedPosition(Vec2(0.5f, 0.5f));
    EXPECT_EQ(child->getPosition(), Vec2(0, 0));  // no parent yet
    parent->addChild(child);
    EXPECT_TRUE(child->isUsingNormalizedPosition());
    EXPECT_EQ(child->getPosition(), Vec2(100, 50));  // no frame has run
    expectNear(child->toWorldSpace(Vec2(0, 0)), Vec2(100, 50));
    parent->setContentSize(Size(400, 100));
    EXPECT_EQ(child->getPosition(), Vec2(200, 50));
    expectNear(child->toWorldSpace(Vec2(0, 0)), Vec2(200, 50));
    // An explicit position ends the normalized mode, so the parent's later resize has no effect.
    child->setPosition(Vec2(3, 4));
    EXPECT_FALSE(child->isUsingNormalizedPosition());
    parent->setContentSize(Size(10, 10));
    EXPECT_EQ(child->getPosition(), Vec2(3, 4));
}

// The size comes from an override and is never set on the base class, so the anchor and the box
// must ask the virtual getter: 129 * 0.5 = 64.5, and with the position at zero the box starts at
// -64.5.
TEST_F(NodeTransform, VirtualContentSizeDrivesTheAnchorAndBoundingBox) {
    class Fixed : public Node {
    public:
        const Size& getContentSize() const override { return size_; }

    private:
        Size size_{129, 129};
    };
    RefPtr<Node> node(new Fixed());
    // The RefPtr has taken a reference of its own, so the one from new is dropped here.
    node->release();
    // Set after construction because a base constructor cannot reach the override.
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    EXPECT_EQ(node->getAnchorPointInPoints(), Vec2(64.5f, 64.5f));
    EXPECT_EQ(node->getBoundingBox(), Rect(-64.5f, -64.5f, 129, 129));
}

}  // namespace
