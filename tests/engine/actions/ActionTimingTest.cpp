/*
 * Checks on which Director step an action completes, by counting steps of a fixed dt.
 * frameOfCompletion starts an action and steps the shared Director until the node has no running
 * action left, while a probe's log keeps a separate record of updates and completions. Where a
 * test compares with absolute frame numbers, the Director's count has to start at zero. A test
 * that runs several actions under one setup subtracts a start frame instead.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "ActionProbe.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

using engine::Director;
using engine::Node;
using testsupport::Probe;
using testsupport::ProbeLog;

namespace {

class ActionTiming : public testsupport::EngineFixture {
protected:
    static std::uint64_t frame() { return Director::getInstance()->getTotalFrames(); }
};

// Runs `action` on a fresh node and returns the frame after which the manager had dropped it.
std::uint64_t frameOfCompletion(Node* node, engine::Action* action, float dt, int maxFrames) {
    node->runAction(action);
    for (int i = 0; i < maxFrames; ++i) {
        Director::getInstance()->step(dt);
        if (node->runningActionCount() == 0) return Director::getInstance()->getTotalFrames();
    }
    // Zero means the action was still running after maxFrames steps. It cannot be mistaken for a
    // result, because at least one step has run before a frame number is returned.
    return 0;
}

// An action of duration d at a fixed dt ends on the first step whose elapsed time (k - 1) * dt
// reaches d: step ceil(d / dt) + 1, which is round(d / dt) + 1 when dt divides d.
TEST_F(ActionTiming, IntervalActionsEndOnStepDurationOverDtPlusOne) {
    const float durations[] = {0.0f, 0.1f, 0.25f, 0.5f, 1.0f, 1.5f, 3.0f};
    const float dts[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.05f};
    for (float dt : dts) {
        for (float d : durations) {
            SCOPED_TRACE(testing::Message() << "d=" << d << " dt=" << dt);
            // The expected value is an absolute frame number, so every pair of d and dt needs its
            // own fresh setup.
            SetUp();
            Node* node = Node::create();
            scene()->addChild(node);
            ProbeLog log;
            // Subtracting 1e-3 keeps a quotient that lands a hair above a whole number from being
            // rounded up a step. For d = 0.1 and dt = 1/60 this gives ceil(5.999) + 1 = 7, for d =
            // 0.25 and dt = 1/30 it gives ceil(7.499) + 1 = 9, and for d = 0 it gives 1.
            const std::uint64_t expected = static_cast<std::uint64_t>(std::ceil(d / dt - 1e-3)) + 1;
            EXPECT_EQ(frameOfCompletion(node, Probe::create(d, &log), dt, 400), expected);
            EXPECT_EQ(log.completions, (std::vector<std::uint64_t>{expected}));
            EXPECT_EQ(log.updates.size(), expected);
            // The first step counts no time and so reports progress 0, except that a zero duration
            // goes straight to its final 1.
            EXPECT_EQ(log.updates.front(), d == 0.0f ? 1.0f : 0.0f);
            TearDown();
        }
    }
    // The loop ends on a TearDown, and the framework calls TearDown once more after the body, so
    // the fixture is set up again for it.
    SetUp();
}

TEST_F(ActionTiming, AStepOverrideWithoutAFirstTickEndsOneStepEarlier) {
    class CountsFromTheFirstStep : public engine::IntervalAction {
    public:
        explicit CountsFromTheFirstStep(float d) { initWithDuration(d); }
        CountsFromTheFirstStep* clone() const override { return nullptr; }
        void step(float dt) override {
            // Time is counted from the very first step, so d = 0.5 at 1/60 s is complete on step
            // 30 instead of 31.
            elapsed_ += dt;
            update(static_cast<float>(std::min(1.0, elapsed_ / duration_)));
        }
        void update(float t) override { last = t; }
        float last = 0.0f;
    };
    for (float d : {0.1f, 0.5f, 1.0f, 3.0f}) {
        Node* node = Node::create();
        scene()->addChild(node);
        auto* action = new CountsFromTheFirstStep(d);
        engine::RefPtr<engine::Action> hold(action);
        // This gives up the reference that came with new. From here hold keeps the action alive,
        // even after the node drops it.
        action->release();
        const std::uint64_t start = frame();
        const std::uint64_t done = frameOfCompletion(node, action, 1.0f / 60, 400);
        EXPECT_EQ(done - start, static_cast<std::uint64_t>(std::lround(d * 60))) << d;
    }
}

TEST_F(ActionTiming, ZeroDurationFadeFinishesOnItsFirstStepNeverInsideRunAction) {
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(engine::FadeTo::create(0.0f, 0));
    node->runAction(engine::Hide::create());
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_TRUE(node->isVisible());
    testsupport::runFrames(1);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionTiming, RepeatForeverCyclesWithoutDrift) {
    Node* node = Node::create();
    scene()->addChild(node);
    ProbeLog log;
    node->runAction(engine::RepeatForever::create(Probe::create(0.5f, &log)));
    // Twenty cycles of 30 frames need one more frame, because the first step counts no time.
    // Completions fall on 31, 61 and so on up to 601, so no step is lost between cycles.
    testsupport::runFrames(20 * 30 + 1);
    std::vector<std::uint64_t> expected;
    for (std::uint64_t n = 1; n <= 20; ++n) expected.push_back(30 * n + 1);
    EXPECT_EQ(log.completions, expected);
    EXPECT_EQ(node->runningActionCount(), 1u);

    // The same with a real move: after n cycles it has moved exactly n times its delta.
    Node* mover = Node::create();
    scene()->addChild(mover);
    mover->runAction(engine::RepeatForever::create(engine::MoveBy::create(0.5f, engine::Vec2(10, 0))));
    testsupport::runFrames(20 * 30 + 1);
    EXPECT_NEAR(mover->getPositionX(), 200.0f, 1e-3f);
}

TEST_F(ActionTiming, RepeatForeverOfAnInstantRunsOncePerStep) {
    int calls = 0;
    scene()->runAction(engine::RepeatForever::create(engine::CallFunc::create([&] { ++calls; })));
    testsupport::runFrames(5);
    // An instant action completes at once, so repeating it without waiting for the next step would
    // never return.
    EXPECT_EQ(calls, 5);
}

}  // namespace
