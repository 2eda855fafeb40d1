/*
 * Checks the state a node holds besides its transform: opacity and colour passed down to children,
 * the reset to construction values, and the default size of scenes and layers. A node keeps its
 * own opacity and colour apart from the displayed ones, which also depend on the parent when
 * cascading is on. Changes have to reach existing children at once, because the tests read them
 * without running a frame.
 */
#include <gtest/gtest.h>

#include "engine/fixtures/TestNodes.h"
#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

using engine::Color3B;
using engine::Node;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;
using engine::Vec3;

namespace {

class NodeState : public testsupport::EngineFixture {};

TEST_F(NodeState, OpacityAndColourCascadeOnlyWhenSwitchedOn) {
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    EXPECT_FALSE(parent->isCascadeOpacityEnabled());
    parent->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);  // off at construction

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    parent->setOpacity(128);
    child->setOpacity(200);
    // Displayed opacity is the product over 255 in whole numbers: 200 * 128 / 255 = 100, the
    // fraction being dropped.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    EXPECT_EQ(child->getOpacity(), 200);
    // Cascading is switched on per node and covers its direct children. The grandchild is reached
    // once the child in between cascades too.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 200 * 128 / 255);

    Node* late = Node::create();
    late->setOpacity(100);
    parent->addChild(late);  // recomputed when added
    EXPECT_EQ(late->getDisplayedOpacity(), 100 * 128 / 255);
    // Switching it off gives the children back their own values, so 50 becomes 100 again.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(late->getDisplayedOpacity(), 100);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(128, 255, 255));
    // Channels are multiplied one by one: 128 * 255 / 255 = 128, 255 * 128 / 255 = 128 and 255 * 0
    // / 255 = 0. The child's own colour stays untouched.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
}

// Moves the state away from its defaults, resets it, then checks both what returns to the defaults
// and what must survive. A new property of the node should be placed in one of these two groups.
TEST_F(NodeState, ResetContentRestoresConstructionStateAndKeepsTheRest) {
    // Counts calls to init(). The node is made with plain new, which does not call it, so a count
    // of 1 after the reset means that the reset ran it once.
    class Reinit : public Node {
    public:
        bool init() override {
            ++inits;
            return true;
        }
        int inits = 0;
    };
    RefPtr<Node> parent(Node::create());
    parent->setContentSize(Size(300, 300));
    auto* node = new Reinit();
    parent->addChild(node);
    // The parent holds its own reference by now, so the one from new is given up and the parent
    // keeps the node alive.
    node->release();
    Node* child = Node::create();
    node->addChild(child);
    // Just its address matters, as a pointer that can be recognised after the reset.
    static int marker = 0;

    node->setRotation3D(Vec3(10, 20, 30));
    node->setScale(2.0f, 3.0f);
    node->setPosition3D(Vec3(5, 6, 7));
    node->setSkewX(4);
    node->setSkewY(5);
    node->setNormalizedPosition(Vec2(0.5f, 0.5f));
    node->setContentSize(Size(10, 10));
    node->setTag(9);
    node->setLocalZOrder(4);
    node->setGlobalZOrder(3);
    node->setVisible(false);
    node->setIgnoreAnchorForPosition(true);
    node->setCascadeOpacityEnabled(true);
    node->setCascadeColorEnabled(true);
    node->setOpacity(10);
    node->setColor(Color3B::RED);
    node->setCameraMask(4);
    node->setUserObject(engine::BoxedInt::create(1));
    node->setName("kept");
    node->setUserData(&marker);
    node->setAnchorPoint(Vec2(0.25f, 0.75f));
    node->runAction(engine::MoveBy::create(1.0f, Vec2(1, 1)));
    // Makes sure that the child really is dimmed beforehand; without this, the later check for 255
    // would prove nothing.
    ASSERT_EQ(child->getDisplayedOpacity(), 10);

    node->resetContent();
    EXPECT_EQ(node->inits, 1);
    EXPECT_EQ(node->getRotation3D(), Vec3(0, 0, 0));
    EXPECT_EQ(node->getXAxisRotation(), 0.0f);
    EXPECT_EQ(node->getYAxisRotation(), 0.0f);
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getScaleY(), 1.0f);
    EXPECT_EQ(node->getPosition3D(), Vec3(0, 0, 0));
    EXPECT_FALSE(node->isUsingNormalizedPosition());
    EXPECT_EQ(node->getSkewX(), 0.0f);
    EXPECT_EQ(node->getSkewY(), 0.0f);
    EXPECT_EQ(node->getContentSize(), Size::ZERO);
    EXPECT_EQ(node->getTag(), -1);
    EXPECT_EQ(node->getLocalZOrder(), 0);
    EXPECT_EQ(node->getGlobalZOrder(), 0.0f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_FALSE(node->isIgnoreAnchorForPosition());
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getDisplayedOpacity(), 255);
    EXPECT_EQ(node->getColor(), Color3B::WHITE);
    EXPECT_EQ(node->getDisplayedColor(), Color3B::WHITE);
    EXPECT_FALSE(node->isCascadeOpacityEnabled());
    EXPECT_FALSE(node->isCascadeColorEnabled());
    EXPECT_EQ(child->getDisplayedOpacity(), 255);  // no longer dimmed by the node
    EXPECT_EQ(node->getCameraMask(), 1);
    EXPECT_EQ(node->getUserObject(), nullptr);
    EXPECT_FALSE(node->isRunning());
    // Kept.
    EXPECT_EQ(node->getParent(), parent.get());
    EXPECT_EQ(node->getChildrenCount(), 1u);
    EXPECT_EQ(node->getName(), "kept");
    EXPECT_EQ(node->getUserData(), &marker);
    // The action started above is still attached: a reset does not stop actions.
    EXPECT_EQ(node->runningActionCount(), 1u);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.25f, 0.75f));  // not in the reset list
}

// Scenes and colour layers made without a size take the visible area, while an explicit size wins.
TEST_F(NodeState, ScenesLayersAndColourLayersFillTheVisibleArea) {
    RefPtr<engine::Scene> extra(engine::Scene::create());
    EXPECT_EQ(extra->getContentSize(), Size(1080, 1920));
    EXPECT_TRUE(extra->isIgnoreAnchorForPosition());
    auto* layer = engine::ColorLayer::create(engine::Color4B(10, 20, 30, 40));
    EXPECT_EQ(layer->getContentSize(), Size(1080, 1920));
    // The alpha of the four-part colour becomes the layer's opacity, and the other three parts its
    // colour.
    EXPECT_EQ(layer->getOpacity(), 40);
    EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
    layer->setPosition(5, 6);
    scene()->addChild(layer);
    // The box starts exactly at the position, so the layer is placed by its lower-left corner.
    EXPECT_EQ(layer->getBoundingBox().origin, Vec2(5, 6));
    auto* small = engine::ColorLayer::create(engine::Color4B::BLACK, 50, 60);
    EXPECT_EQ(small->getContentSize(), Size(50, 60));
    EXPECT_FALSE(small->isCascadeOpacityEnabled());
    // A scene can be an ordinary child and enters with its parent.
    scene()->addChild(extra.get());
    EXPECT_TRUE(extra->isRunning());
}

}  // namespace
