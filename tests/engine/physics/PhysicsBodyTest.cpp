// A physics body rides on its node until the node is cleaned up or given another body.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

namespace engine {
namespace {

class PhysicsBodyTest : public testsupport::EngineFixture {};

TEST_F(PhysicsBodyTest, PhysicsBodyStaysWithItsNodeUntilCleanedOrReplaced) {
    Node* node = Node::create();
    scene()->addChild(node);
    PhysicsBody* body = PhysicsBody::create();
    body->addPolygon({Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)});
    PhysicsBody::attach(node, body);
    testsupport::runFrames(2);
    ASSERT_EQ(PhysicsBody::of(node), body);
    EXPECT_EQ(body->getShapes().size(), 1u);

    PhysicsBody* other = PhysicsBody::create();
    PhysicsBody::attach(node, other);
    EXPECT_EQ(PhysicsBody::of(node), other);
    node->removeFromParent(true);
    EXPECT_EQ(PhysicsBody::of(node), nullptr) << "a clean-up drops the body";
    PhysicsBody::attach(nullptr, other);  // ignored
}

}  // namespace
}  // namespace engine
