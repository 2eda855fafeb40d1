#include <gtest/gtest.h>

#include "engine/fixtures/TestNodes.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Director;
using engine::Node;
using engine::Sequence;
using testsupport::CountingNode;

namespace {

class ActionSafety : public testsupport::EngineFixture {};

// The poke poll: its call-function stops its own tag and runs a new sequence with that tag.
struct Poll {
    Node* node;
    int polls = 0;
    int oldLaterSteps = 0;

    void arm() {
        auto* sequence = Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                                              ++polls;
                                              node->stopActionByTag(5554);
                                              arm();
                                          }),
                                          CallFunc::create([this] { ++oldLaterSteps; }),
                                          DelayTime::create(1.0f), CallFunc::create([this] { ++oldLaterSteps; }));
        sequence->setTag(5554);
        node->runAction(sequence);
    }
};

TEST_F(ActionSafety, ASequenceThatReplacesItselfByTagLeavesOnePendingAction) {
    Poll poll{Node::create()};
    scene()->addChild(poll.node);
    poll.arm();
    for (int i = 0; i < 100; ++i) {
        testsupport::runFrames(1);
        ASSERT_EQ(poll.node->runningActionCount(), 1u) << "frame " << i + 1;
    }
    // Frames 7, 13, 19, ...: the new sequence is added during the action pass and takes its
    // first step in the same frame.
    EXPECT_EQ(poll.polls, 16);
    EXPECT_EQ(poll.oldLaterSteps, 0);
    EXPECT_NE(poll.node->getActionByTag(5554), nullptr);
}

TEST_F(ActionSafety, ACallFunctionThatDestroysItsTargetStopsEverythingOfIt) {
    bool destroyed = false;
    int after = 0;
    CountingNode* node = CountingNode::create();
    node->destroyed = &destroyed;
    scene()->addChild(node);
    testsupport::runFrames(1);  // the creation's autorelease is drained: the scene holds the only reference
    node->runAction(Sequence::create(CallFunc::create([node] { node->removeFromParent(); }),
                                     CallFunc::create([&] { ++after; })));
    node->runAction(engine::RepeatForever::create(CallFunc::create([&] { ++after; })));
    node->runAction(engine::MoveBy::create(1.0f, engine::Vec2(10, 0)));
    node->schedule([&](float) { ++after; }, 0.0f, "tick");
    testsupport::runFrames(1);
    EXPECT_TRUE(destroyed);  // gone as soon as its step let go of it, inside that frame
    testsupport::runFrames(2);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Director::getInstance()->getActionManager()->totalActionCount(), 0u);
}

TEST_F(ActionSafety, ASequenceStoppedAndRunAgainFromInsideItselfStartsOver) {
    int first = 0;
    int second = 0;
    Node* node = Node::create();
    scene()->addChild(node);
    Sequence* sequence = nullptr;
    sequence = Sequence::create(CallFunc::create([&] {
                                    if (++first == 1) {
                                        node->stopAction(sequence);
                                        node->runAction(sequence);
                                    }
                                }),
                                CallFunc::create([&] { ++second; }));
    node->runAction(sequence);
    testsupport::runFrames(2);
    EXPECT_EQ(first, 2);  // the restarted run goes through its first step again
    EXPECT_EQ(second, 1);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionSafety, AStoppedActionsCallFunctionsNeverRun) {
    int calls = 0;
    Node* node = Node::create();
    scene()->addChild(node);
    auto* sequence = Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }));
    node->runAction(sequence);
    testsupport::runFrames(3);
    node->stopAction(sequence);
    testsupport::runFrames(20);
    EXPECT_EQ(calls, 0);
    // Stopping from inside a spawn's sibling stops the composite at once.
    auto* spawn = engine::Spawn::create(CallFunc::create([&] { node->stopAllActions(); }),
                                        CallFunc::create([&] { ++calls; }));
    node->runAction(spawn);
    testsupport::runFrames(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionSafety, AnActionReleasedInsideItsOwnCallFunctionIsClean) {
    int calls = 0;
    Node* node = Node::create();
    scene()->addChild(node);
    engine::RefPtr<engine::Action> held;
    held = CallFunc::create([&] {
        ++calls;
        held.reset();  // drops a reference to the running action from inside it
        node->stopAllActions();
    });
    node->runAction(held.get());
    testsupport::runFrames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionSafety, ReleasingAFinishedActionMayDestroyANodeWithActionsOfItsOwn) {
    bool destroyed = false;
    int ticks = 0;
    engine::RefPtr<CountingNode> owned(CountingNode::create());
    owned->destroyed = &destroyed;
    // Runs although the node has no parent: added unpaused through the manager.
    Director::getInstance()->getActionManager()->addAction(
        engine::RepeatForever::create(CallFunc::create([&] { ++ticks; })), owned.get(), false);
    Node* node = Node::create();
    scene()->addChild(node);
    // The finished sequence's release is the last one of the node its call-function holds.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([keep = owned] {})));
    owned.reset();
    testsupport::runFrames(6);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(ticks, 6);
    testsupport::runFrames(1);  // the sequence ends on step 7
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Director::getInstance()->getActionManager()->totalActionCount(), 0u);
    testsupport::runFrames(2);
    EXPECT_EQ(ticks, 7);
}

}  // namespace
