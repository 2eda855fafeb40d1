/*
 * Takes real nodes through adds, moves, removals and pauses, then checks the tree, the actions,
 * the timers and the log. The ordering tests use a parent outside the scene, since drawing order
 * depends on local z and arrival alone. The lifecycle tests attach nodes to the fixture's scene
 * and step the engine with runFrames, so the number of frames is part of what they expect. A move
 * spends its first frame at elapsed 0, while a timer counts that frame in full. In the
 * frame-driven tests a RefPtr keeps a node alive while it is out of the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/fixtures/TestNodes.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

using engine::Node;
using engine::RefPtr;
using testsupport::CountingNode;

namespace {

class NodeTree : public testsupport::EngineFixture {};

// Goes through getChildren, so the names come out in drawing order.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (Node* child : parent->getChildren()) out.push_back(child->getName());
    return out;
}

Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

TEST_F(NodeTree, ChildrenAreOrderedByLocalZThenArrival) {
    RefPtr<Node> parent(Node::create());
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), 0);
    EXPECT_EQ(names(parent.get()), (std::vector<std::string>{"b", "d", "a", "c"}));
    // Same z again: nothing moves. A new z: the node goes after its new siblings of that z.
    parent->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(names(parent.get()), (std::vector<std::string>{"b", "d", "a", "c"}));
    parent->getChildByName("d")->setLocalZOrder(1);
    EXPECT_EQ(names(parent.get()), (std::vector<std::string>{"b", "a", "c", "d"}));
    // The detour through z 2 counts as two moves: on its return a is the newest arrival at z 1 and
    // falls behind c and d, though it was added first.
    parent->getChildByName("a")->setLocalZOrder(2);
    parent->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(names(parent.get()), (std::vector<std::string>{"b", "c", "d", "a"}));
}

TEST_F(NodeTree, LookupsReturnTheFirstMatchInDrawingOrder) {
    RefPtr<Node> parent(Node::create());
    Node* late = named("late");
    Node* early = named("early");
    // Both carry tag 7 and the one added later has the lower z, so a search in order of adding
    // would find late where drawing order finds early.
    parent->addChild(late, 5, 7);
    parent->addChild(early, -5, 7);
    parent->addChild(named("x"), 0, "dup");
    Node* second = named("y");
    parent->addChild(second, 0, "dup");
    EXPECT_EQ(parent->getChildByTag(7), early);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    // addChild itself gave x and y the name dup, replacing the one from named. That overload
    // leaves the tag at its default of -1.
    EXPECT_EQ(parent->getChildByName("dup")->getTag(), -1);
    EXPECT_NE(parent->getChildByName("dup"), second);
    // Removal by tag takes the same first match and stops there: three of the four children stay,
    // and tag 7 now finds late.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), late);
    EXPECT_EQ(parent->getChildrenCount(), 3u);
}

// A long child list taken through adds, z changes, lookups and removals from the front, the
// back and the middle, against a model that orders by (z, last arrival): every removal must
// take the right child and the drawing order must match the model's, whether the list was
// in order at the time or not.
TEST_F(NodeTree, LongChildListsKeepTheModelsDrawingOrderThroughAddsMovesAndRemovals) {
    struct Entry {
        Node* node;
        int z;
        int stamp;
    };
    RefPtr<Node> parent(Node::create());
    std::vector<Entry> model;
    int stamp = 0;
    unsigned seed = 12345u;
    auto next = [&seed](unsigned bound) {
        // The fixed seed replays the same 600 steps in each run, so a reported step can be
        // reproduced. The unsigned product is meant to wrap, and the shift drops the low bits
        // because in this kind of generator they repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    auto expectModelOrder = [&](int step) {
        std::vector<Entry> sorted = model;
        // Stamps are unique, so no two entries tie and an unstable sort still gives one definite
        // order.
        std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
            return a.z != b.z ? a.z < b.z : a.stamp < b.stamp;
        });
        std::vector<Node*> expected;
        for (const Entry& e : sorted) expected.push_back(e.node);
        const auto& children = parent->getChildren();
        // ASSERT_EQ returns from the lambda, not from the test, so the steps after a mismatch
        // still run.
        ASSERT_EQ(std::vector<Node*>(children.begin(), children.end()), expected) << "step " << step;
    };
    for (int step = 0; step < 600; ++step) {
        // Below 40 children each step adds, so the list grows first, refills after removals, and
        // next is not given a bound of 0. From there 0 to 3 add, 4 moves, 5 checks and 6 to 9
        // remove.
        const unsigned what = model.size() < 40 ? 0 : next(10);
        if (what < 4) {
            // Mostly in order (z 0), sometimes below or above the last child.
            const int z = next(4) == 0 ? static_cast<int>(next(5)) - 2 : 0;
            Node* node = Node::create();
            parent->addChild(node, z);
            model.push_back({node, z, ++stamp});
        } else if (what < 5) {
            Entry& moved = model[next(static_cast<unsigned>(model.size()))];
            const int z = static_cast<int>(next(5)) - 2;
            moved.node->setLocalZOrder(z);
            // Setting the z a node already has moves nothing, so its stamp must stay; a real
            // change makes it the newest arrival at the new z.
            if (z != moved.z) {
                moved.z = z;
                moved.stamp = ++stamp;
            }
        } else if (what < 6) {
            expectModelOrder(step);
        } else {
            // The front, the back or anywhere, of the list as it stands.
            const auto& children = parent->getChildren();
            const unsigned where = next(3);
            Node* gone = where == 0 ? children.front()
                         : where == 1 ? children.back()
                                      : children[next(static_cast<unsigned>(children.size()))];
            if (next(2) == 0) {
                // Removed from a list that is out of order at the time.
                Node* early = Node::create();
                // The other z values lie between -2 and 2, so a node added last with -3 belongs
                // near the front. gone was picked before this add and stays the target wherever it
                // stands now.
                parent->addChild(early, -3);
                model.push_back({early, -3, ++stamp});
            }
            gone->removeFromParent();
            // gone is compared as an address and not dereferenced, as the removal may have dropped
            // its last reference. Each child has a model entry, so the search finds one; erase
            // must not be given end().
            model.erase(std::find_if(model.begin(), model.end(), [gone](const Entry& e) { return e.node == gone; }));
        }
    }
    expectModelOrder(600);
}

TEST_F(NodeTree, AddingANodeThatWouldBreakTheTreeIsRefused) {
    RefPtr<Node> root(Node::create());
    Node* child = Node::create();
    Node* grandchild = Node::create();
    root->addChild(child);
    child->addChild(grandchild);
    RefPtr<Node> other(Node::create());

    struct Case {
        Node* parent;
        Node* child;
        const char* line;
    };
    // The first case is no cycle, so the existing parent alone can refuse it. In the other two the
    // child has no parent, so the cycle alone can.
    const Case cases[] = {
        {other.get(), child, "Node::addChild: child already has a parent"},
        {other.get(), other.get(), "Node::addChild: a node cannot be added to itself or to one of its descendants"},
        {grandchild, root.get(), "Node::addChild: a node cannot be added to itself or to one of its descendants"},
    };
    for (const Case& c : cases) {
        logs().clear();
        c.parent->addChild(c.child, 3, 42);
        EXPECT_TRUE(logs().contains(c.line)) << c.line;
        EXPECT_NE(c.child->getTag(), 42);  // a refused add changes nothing
        // The overload that takes a name must refuse by itself; without this clear the line logged
        // by the first call would pass for its own.
        logs().clear();
        c.parent->addChild(c.child, 3, std::string("renamed"));
        EXPECT_TRUE(logs().contains(c.line)) << c.line;
        EXPECT_NE(c.child->getName(), "renamed");
    }
    EXPECT_EQ(child->getParent(), root.get());
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

TEST_F(NodeTree, RemovalWithCleanupStopsActionsAndWithoutKeepsThemPaused) {
    Node* kept = Node::create();
    Node* cleaned = Node::create();
    scene()->addChild(kept);
    scene()->addChild(cleaned);
    kept->runAction(engine::MoveBy::create(1.0f, engine::Vec2(60, 0)));
    cleaned->runAction(engine::MoveBy::create(1.0f, engine::Vec2(60, 0)));
    int fired = 0;
    // An interval of 0 fires once a frame, hence two ticks after two frames.
    cleaned->schedule([&](float) { ++fired; }, 0.0f, "tick");
    testsupport::runFrames(2);
    ASSERT_EQ(fired, 2);

    RefPtr<Node> holdKept(kept);
    RefPtr<Node> holdCleaned(cleaned);
    kept->removeFromParent(false);
    cleaned->removeFromParent(true);
    EXPECT_EQ(kept->runningActionCount(), 1u);
    EXPECT_TRUE(kept->isPaused());
    EXPECT_EQ(cleaned->runningActionCount(), 0u);
    EXPECT_FALSE(cleaned->isScheduled("tick"));
    // The move is one step in after two frames, as its first step is at elapsed 0. It must hold
    // this position while the node is out and go on from it once the node is added back.
    const float x = kept->getPositionX();
    testsupport::runFrames(10);
    EXPECT_EQ(kept->getPositionX(), x);
    scene()->addChild(kept);
    testsupport::runFrames(1);
    EXPECT_GT(kept->getPositionX(), x);
    EXPECT_EQ(fired, 2);
}

TEST_F(NodeTree, EnterAndExitFollowTheParentAndStayBalancedThroughAReset) {
    CountingNode* node = CountingNode::create();
    CountingNode* child = CountingNode::create();
    node->addChild(child);
    RefPtr<Node> hold(node);
    scene()->addChild(node);
    EXPECT_EQ(node->enters, 1);
    EXPECT_EQ(child->enters, 1);
    EXPECT_TRUE(child->isRunning());

    child->runAction(engine::MoveBy::create(1.0f, engine::Vec2(60, 0)));
    node->resetContent();  // clears the running flag while attached
    EXPECT_FALSE(node->isRunning());
    // The running flag is already down, yet the removal must still send the exit to both nodes and
    // pause them. An exit that depended on the flag would leave the earlier enter unmatched.
    node->removeFromParent(false);
    EXPECT_EQ(node->exits, 1);
    EXPECT_EQ(child->exits, 1);
    EXPECT_TRUE(node->isPaused());
    EXPECT_TRUE(child->isPaused());
    const float x = child->getPositionX();
    testsupport::runFrames(5);
    EXPECT_EQ(child->getPositionX(), x);

    scene()->addChild(node);
    EXPECT_FALSE(child->isPaused());
    testsupport::runFrames(2);  // the first step is at time 0
    EXPECT_GT(child->getPositionX(), x);
    scene()->removeChild(node, false);
    EXPECT_EQ(node->enters, node->exits);
    EXPECT_EQ(child->enters, child->exits);
    EXPECT_EQ(node->enters, 2);
}

TEST_F(NodeTree, PauseIsNotRecursiveAndEnteringResumes) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene()->addChild(parent);
    parent->runAction(engine::MoveBy::create(1.0f, engine::Vec2(60, 0)));
    child->runAction(engine::MoveBy::create(1.0f, engine::Vec2(60, 0)));
    int parentTicks = 0;
    parent->schedule([&](float) { ++parentTicks; }, 0.0f, "t");
    parent->pause();
    testsupport::runFrames(3);
    EXPECT_EQ(parent->getPositionX(), 0.0f);
    EXPECT_EQ(parentTicks, 0);
    // Positions are relative to the parent, so the child got here by its own action while the
    // parent stood still.
    EXPECT_GT(child->getPositionX(), 0.0f);

    RefPtr<Node> hold(parent);
    parent->removeFromParent(false);
    scene()->addChild(parent);  // a pause does not survive leaving and re-entering
    EXPECT_FALSE(parent->isPaused());
    testsupport::runFrames(2);
    EXPECT_GT(parent->getPositionX(), 0.0f);
    // Two frames give two ticks but a single step of motion, the move's first frame being at
    // elapsed 0.
    EXPECT_EQ(parentTicks, 2);
}

TEST_F(NodeTree, RegistrationsOutsideTheSceneWaitUntilAddedThenStartFromZero) {
    Node* node = Node::create();
    node->runAction(engine::MoveBy::create(0.5f, engine::Vec2(30, 0)));
    std::vector<std::uint64_t> fires;
    node->schedule([&](float) { fires.push_back(engine::Director::getInstance()->getTotalFrames()); }, 0.25f,
                   "t");
    RefPtr<Node> hold(node);
    testsupport::runFrames(20);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_TRUE(fires.empty());

    scene()->addChild(node);
    testsupport::runFrames(1);  // frame 21: the move's first tick (elapsed 0)
    EXPECT_EQ(node->getPositionX(), 0.0f);
    testsupport::runFrames(30);  // frame 51: the move's 31st step ends it
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    // 0.25 s is 15 frames. The timer counts frame 21 in full, so it fires at 20 + 15 = 35 and 20 +
    // 30 = 50; the 20 frames outside the scene count for neither the timer nor the move.
    EXPECT_EQ(fires, (std::vector<std::uint64_t>{35, 50}));
}

TEST_F(NodeTree, ActionAddedUnpausedToAParentlessNodeRuns) {
    RefPtr<Node> node(Node::create());
    // runAction would leave the move waiting for the scene. Passing false for paused lets it run
    // outside, and 31 frames are the one at elapsed 0 plus 30 sixtieths of a second.
    engine::Director::getInstance()->getActionManager()->addAction(
        engine::MoveBy::create(0.5f, engine::Vec2(30, 0)), node.get(), false);
    testsupport::runFrames(31);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
}

}  // namespace

namespace {

class NodeTreeRouting : public testsupport::EngineFixture {};

// A container-like node that reports another node's children, as a scroll view does.
class Routed : public Node {
public:
    const engine::RefVector<Node>& getChildren() const override { return empty; }
    // Nothing is put in here, so getChildren reports no children whatever addChild has stored. It
    // is a member because the returned reference has to outlive the call.
    engine::RefVector<Node> empty;
};

TEST_F(NodeTreeRouting, EngineWalksUseTheRealChildrenWhateverGetChildrenReports) {
    auto* routed = new Routed();
    auto* inner = CountingNode::create();
    routed->addChild(inner);
    scene()->addChild(routed);
    // Gives up the reference that new started with, now that the scene holds its own.
    routed->release();
    EXPECT_EQ(inner->enters, 1);
    EXPECT_TRUE(routed->getChildren().empty());
    EXPECT_EQ(routed->getChildrenInOrder().size(), 1u);
    routed->removeFromParent();
    EXPECT_EQ(inner->exits, 1);
}

}  // namespace
