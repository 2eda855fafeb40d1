/*
 * Checks the order in which a visit draws a tree and the transform each node receives. The node
 * type here queues a command under its global z, so the recorded names show the order after
 * sorting, while origins are noted during the visit itself. Tests own the two lists and must keep
 * them alive until the frame has run.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

using engine::Director;
using engine::Mat4;
using engine::Node;
using engine::Vec2;

namespace {

class Visit : public testsupport::EngineFixture {};

// Queues one custom command per draw, recording its name and where its origin lands.
class Drawn : public Node {
public:
    // The node goes to the autorelease pool at once, so a plain new is enough as long as it is
    // then added to a parent.
    Drawn(const std::string& name, std::vector<std::string>* order, std::vector<Vec2>* origins = nullptr)
        : order_(order), origins_(origins) {
        setName(name);
        autorelease();
    }
    void draw(engine::Renderer* renderer, const Mat4& transform, std::uint32_t) override {
        const std::string name = getName();
        // The command runs later, when the queue is processed, so it captures the list pointer and
        // a copy of the name and does not depend on this node.
        auto* order = order_;
        renderer->addCustomCommand(getGlobalZOrder(), [order, name] { order->push_back(name); });
        if (origins_) origins_->push_back(transform.transformPoint(Vec2(0, 0)));
        // While a node draws, the director's model-view matrix must be the transform it was
        // handed.
        EXPECT_EQ(Director::getInstance()->getModelView(), transform);
    }

private:
    std::vector<std::string>* order_;
    std::vector<Vec2>* origins_;
};

TEST_F(Visit, DrawsNegativeChildrenThenTheNodeThenTheRestAndSkipsHiddenSubtrees) {
    std::vector<std::string> order;
    std::vector<Vec2> origins;
    auto* parent = new Drawn("parent", &order, &origins);
    parent->setPosition(100, 0);
    scene()->addChild(parent);
    auto* behind = new Drawn("behind", &order, &origins);
    behind->setPosition(0, 10);
    parent->addChild(behind, -1);
    parent->addChild(new Drawn("front", &order), 1);
    auto* hidden = new Drawn("hidden", &order);
    hidden->setVisible(false);
    hidden->addChild(new Drawn("under hidden", &order));
    parent->addChild(hidden, 0);
    auto* noCamera = new Drawn("no camera", &order);
    // No camera matches this mask, so the node itself is left out, but its child keeps its own
    // mask and is still drawn. Hiding a node, in contrast, drops everything under it.
    noCamera->setCameraMask(2);
    noCamera->addChild(new Drawn("child of no camera", &order));
    parent->addChild(noCamera, 2);
    auto* overlay = new Drawn("overlay", &order);
    // The global z of 1 outweighs the local order of -5: the overlay is visited first and drawn
    // last.
    overlay->setGlobalZOrder(1);
    scene()->addChild(overlay, -5);
    testsupport::runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"behind", "parent", "front", "child of no camera", "overlay"}));
    EXPECT_EQ(origins, (std::vector<Vec2>{Vec2(100, 10), Vec2(100, 0)}));  // behind first, in world space
    EXPECT_EQ(Director::getInstance()->getModelView(), Mat4::IDENTITY);  // the stack is balanced
}

}  // namespace
