/*
 * Checks on which frame the children of sequences, spawns and repeats run and finish, and which
 * compositions are refused. Call-functions and probes record frame numbers or progress values into
 * local logs, which are compared after a set number of frames. An action's first step only starts
 * it at progress 0, so 0.1 s, which is 6 steps of 1/60 s, ends on the 7th frame. The logs are
 * locals captured by reference or pointer, so they must outlive the frames that write to them.
 */
#include <gtest/gtest.h>

#include "ActionProbe.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Director;
using engine::Node;
using engine::Sequence;
using engine::Vec2;
using testsupport::Probe;
using testsupport::ProbeLog;

namespace {

class ActionSequence : public testsupport::EngineFixture {
protected:
    static std::uint64_t frame() { return Director::getInstance()->getTotalFrames(); }
    // Creates the shared node on first use and returns the same one afterwards. The scene owns it;
    // node_ is only a plain pointer, and it starts null for each test because gtest builds a new
    // fixture object every time.
    Node* node() {
        if (!node_) {
            node_ = Node::create();
            scene()->addChild(node_);
        }
        return node_;
    }

private:
    Node* node_ = nullptr;
};

TEST_F(ActionSequence, CallFunctionAfterADelayRunsOnTheStepTheDelayIsReached) {
    std::vector<std::uint64_t> fired;
    node()->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { fired.push_back(frame()); })));
    testsupport::runFrames(20);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{7}));
}

TEST_F(ActionSequence, InstantChildrenInARowRunInOneStepInOrder) {
    std::vector<std::pair<std::uint64_t, int>> fired;
    // The index is captured by value because the call-function runs long after call() has
    // returned; a reference to the parameter would dangle.
    auto call = [&](int i) { return CallFunc::create([&, i] { fired.emplace_back(frame(), i); }); };
    node()->runAction(Sequence::create(call(1), call(2), call(3), DelayTime::create(0.05f), call(4)));
    testsupport::runFrames(10);
    using Fire = std::pair<std::uint64_t, int>;
    // The first three fire on frame 1, before the delay uses any time. The delay takes 3 steps of
    // 1/60 s, so the fourth fires on frame 4.
    EXPECT_EQ(fired, (std::vector<Fire>{{1, 1}, {1, 2}, {1, 3}, {4, 4}}));
}

// These curves overshoot, so the sequence sees progress below 0, above 1 or running backwards. The
// call-function at its midpoint must not fire again because of that, and the move must still end
// at exactly its full distance.
TEST_F(ActionSequence, EasedSequencesFireTheirCallFunctionExactlyOnce) {
    struct Case {
        const char* name;
        std::function<engine::IntervalAction*(engine::IntervalAction*)> wrap;
    };
    const Case cases[] = {
        {"elastic out", [](engine::IntervalAction* a) { return engine::EaseElasticOut::create(a); }},
        {"elastic in", [](engine::IntervalAction* a) { return engine::EaseElasticIn::create(a, 0.6f); }},
        {"back in", [](engine::IntervalAction* a) { return engine::EaseBackIn::create(a); }},
        {"back out", [](engine::IntervalAction* a) { return engine::EaseBackOut::create(a); }},
        {"ease out of elastic out",
         [](engine::IntervalAction* a) { return engine::EaseOut::create(engine::EaseElasticOut::create(a), 0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // A new node for each curve keeps the moves from adding up in the x check.
        Node* n = Node::create();
        scene()->addChild(n);
        n->runAction(c.wrap(Sequence::create(engine::MoveBy::create(0.5f, Vec2(100, 0)),
                                             CallFunc::create([&] { ++calls; }), DelayTime::create(0.5f))));
        testsupport::runFrames(70);
        EXPECT_EQ(calls, 1);
        EXPECT_NEAR(n->getPositionX(), 100.0f, 1e-3f);
        EXPECT_EQ(n->runningActionCount(), 0u);
    }
}

TEST_F(ActionSequence, RepeatOfAnInstantRunsAllCyclesInOneStep) {
    int calls = 0;
    node()->runAction(engine::Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    testsupport::runFrames(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node()->runningActionCount(), 0u);

    ProbeLog log;
    node()->runAction(engine::Repeat::create(Probe::create(0.25f, &log), 2));
    testsupport::runFrames(40);
    // The repeat's first step is frame 2, so 15 steps for 0.25 s end the first cycle on 17. The
    // second cycle starts without a lost frame and ends 15 steps later, on 32.
    EXPECT_EQ(log.completions, (std::vector<std::uint64_t>{17, 32}));  // run after frame 1
}

TEST_F(ActionSequence, OvershootCarriesIntoTheNextChild) {
    ProbeLog first, second;
    node()->runAction(Sequence::create(Probe::create(0.1f, &first), Probe::create(0.1f, &second)));
    // Uses up the first step, which only starts the action; without it the 0.15 s below would not
    // count as progress.
    Director::getInstance()->step(0.0f);
    Director::getInstance()->step(0.15f);  // 0.05 s into the second child
    ASSERT_EQ(first.completions.size(), 1u);
    ASSERT_FALSE(second.updates.empty());
    EXPECT_NEAR(second.updates.back(), 0.5f, 1e-4f);
    Director::getInstance()->step(0.05f);
    // The final progress is exactly 1, not merely close to it, since the probe records a
    // completion only on equality.
    EXPECT_EQ(second.updates.back(), 1.0f);
    EXPECT_EQ(node()->runningActionCount(), 0u);
}

TEST_F(ActionSequence, SpawnRunsChildrenTogetherEachToItsOwnEnd) {
    ProbeLog shortLog, longLog;
    node()->runAction(engine::Spawn::create(Probe::create(0.1f, &shortLog), Probe::create(0.5f, &longLog)));
    testsupport::runFrames(40);
    // A single entry shows that the short child gets its final update once and is not finished
    // again while the longer one goes on.
    EXPECT_EQ(shortLog.completions, (std::vector<std::uint64_t>{7}));
    EXPECT_EQ(longLog.completions, (std::vector<std::uint64_t>{31}));
}

TEST_F(ActionSequence, ARepeatForeverMayEndASequenceAndTakesOverItsSteps) {
    ProbeLog frames, pulse;
    node()->runAction(Sequence::create(Probe::create(0.1f, &frames),
                                       engine::RepeatForever::create(Probe::create(0.25f, &pulse))));
    testsupport::runFrames(60);
    EXPECT_EQ(frames.completions, (std::vector<std::uint64_t>{7}));
    // The pulse starts on step 7 and then cycles every 15 steps.
    EXPECT_EQ(pulse.completions, (std::vector<std::uint64_t>{22, 37, 52}));
    // The sequence never finishes, so it still counts as one running action.
    EXPECT_EQ(node()->runningActionCount(), 1u);
}

TEST_F(ActionSequence, NeverEndingActionsAreRefusedAnywhereElse) {
    auto forever = [] { return engine::RepeatForever::create(DelayTime::create(1.0f)); };
    EXPECT_EQ(Sequence::create(forever(), DelayTime::create(1.0f)), nullptr);
    EXPECT_EQ(engine::Spawn::create(forever(), DelayTime::create(1.0f)), nullptr);
    EXPECT_EQ(engine::Repeat::create(forever(), 2), nullptr);
    EXPECT_EQ(engine::RepeatForever::create(forever()), nullptr);
    // The inner sequence is valid because its never-ending child comes last, but that makes the
    // sequence itself never-ending, so the ease refuses it.
    EXPECT_EQ(engine::EaseIn::create(Sequence::create(DelayTime::create(1.0f), forever()), 2.0f), nullptr);
    EXPECT_EQ(Sequence::create(DelayTime::create(1.0f), static_cast<engine::Action*>(nullptr)), nullptr);
    // One line for each of the six refusals above: a refused composition reports itself once and
    // returns null.
    EXPECT_EQ(logs().lines().size(), 6u);
    // A sequence that ends in a never-ending one may itself end a sequence.
    EXPECT_NE(Sequence::create(DelayTime::create(1.0f), Sequence::create(DelayTime::create(1.0f), forever())),
              nullptr);
}

TEST_F(ActionSequence, AnActionInstanceRunsOnOneTargetAtATime) {
    auto* move = engine::MoveBy::create(1.0f, Vec2(10, 0));
    node()->runAction(move);
    Node* other = Node::create();
    scene()->addChild(other);
    // Cleared so that the count below covers only the refused second run.
    logs().clear();
    other->runAction(move);
    EXPECT_EQ(other->runningActionCount(), 0u);
    EXPECT_EQ(logs().lines().size(), 1u);
    // A clone has no target yet, so it can run here while the original keeps moving the first
    // node.
    other->runAction(move->clone());
    EXPECT_EQ(other->runningActionCount(), 1u);
}

}  // namespace
