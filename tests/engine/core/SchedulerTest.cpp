/*
 * Checks when timers and per-frame entries fire, and what happens when they are replaced, paused
 * or removed while the scheduler is running them. Frames last 1/60 s unless a test steps by hand,
 * so an interval turns into a frame count, such as 0.5 s into 30 frames, and callbacks record the
 * frame they fire on. The last tests deal with lifetime: the scheduler does not keep a target
 * alive between calls, and removing an entry can destroy objects that have entries of their own.
 */
#include <gtest/gtest.h>

#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/fixtures/TestNodes.h"
#include "support/engine/EngineFixture.h"

using engine::Director;
using engine::Node;
using engine::RefPtr;
using engine::Scheduler;

namespace {

class SchedulerTest : public testsupport::EngineFixture {
protected:
    Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
    static std::uint64_t frame() { return Director::getInstance()->getTotalFrames(); }
};

TEST_F(SchedulerTest, TimersFireOnTheFrameTheirTimeIsReached) {
    struct Case {
        const char* name;
        float interval;
        unsigned int repeat;
        float delay;
        int frames;
        std::vector<std::uint64_t> expected;
    };
    // repeat counts the fires after the first, so 2 gives three fires: 0.25 s is 15 frames, hence
    // 15, 30 and 45. A delay replaces the first interval: 1 s, then 0.5 s, gives 60 and 90. An
    // interval of 0 fires once a frame.
    const Case cases[] = {
        {"1 s forever", 1.0f, Scheduler::REPEAT_FOREVER, 0.0f, 200, {60, 120, 180}},
        {"once after 0.5 s", 0.0f, 0, 0.5f, 100, {30}},
        {"0.25 s three times", 0.25f, 2, 0.0f, 100, {15, 30, 45}},
        {"delay 1 s then every 0.5 s twice", 0.5f, 1, 1.0f, 200, {60, 90}},
        {"every frame twice", 0.0f, 1, 0.0f, 10, {1, 2}},
        {"0.1 s forever", 0.1f, Scheduler::REPEAT_FOREVER, 0.0f, 30, {6, 12, 18, 24, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up by hand for each case, so the frame numbers count from 0 again.
        SetUp();
        std::vector<std::uint64_t> fires;
        RefPtr<Node> target(Node::create());
        scheduler()->schedule([&](float) { fires.push_back(frame()); }, target.get(), c.interval, c.repeat, c.delay,
                              false, "k");
        testsupport::runFrames(c.frames);
        EXPECT_EQ(fires, c.expected);
        // A timer with a limited count removes itself after its last fire; one that repeats
        // forever stays registered.
        EXPECT_EQ(scheduler()->isScheduled("k", target.get()), c.repeat == Scheduler::REPEAT_FOREVER);
        TearDown();
    }
    // gtest calls TearDown once more after the body, and the loop has just torn the fixture down,
    // so it is set up again first.
    SetUp();
}

TEST_F(SchedulerTest, CallbackReceivesTheTimeSinceItsPreviousFire) {
    std::vector<float> args;
    scene()->schedule([&](float dt) { args.push_back(dt); }, 0.5f, 1, 1.0f, "k");
    std::vector<float> frameArgs;
    scene()->schedule([&](float dt) { frameArgs.push_back(dt); }, 0.0f, 1, 0.0f, "frame");
    testsupport::runFrames(100);
    ASSERT_EQ(args.size(), 2u);
    // The first fire reports the 1 s delay and the second the 0.5 s interval, not the length of
    // the frame they fell in.
    EXPECT_NEAR(args[0], 1.0f, 1e-5f);
    EXPECT_NEAR(args[1], 0.5f, 1e-5f);
    EXPECT_EQ(frameArgs, (std::vector<float>{1.0f / 60, 1.0f / 60}));
}

TEST_F(SchedulerTest, ALongFrameFiresOnceWithoutCatchUp) {
    std::vector<std::uint64_t> fires;
    scene()->schedule([&](float) { fires.push_back(frame()); }, 0.1f, "k");
    // 0.25 s covers the 0.1 s interval twice with 0.05 s left over, yet the callback runs once.
    Director::getInstance()->step(0.25f);
    EXPECT_EQ(fires, (std::vector<std::uint64_t>{1}));
    // Five frames add up to about 0.083 s, still short of 0.1 s, and the sixth reaches it on frame
    // 7. A carried remainder of 0.15 s would have fired at frame 2.
    testsupport::runFrames(5);  // time was reset to 0, not carried as 0.15
    EXPECT_EQ(fires.size(), 1u);
    testsupport::runFrames(1);
    EXPECT_EQ(fires, (std::vector<std::uint64_t>{1, 7}));
}

TEST_F(SchedulerTest, ReplacingAKeyFromItsOwnCallbackRestartsIt) {
    std::vector<std::pair<std::uint64_t, int>> fires;
    RefPtr<Node> target(Node::create());
    Scheduler* s = scheduler();
    s->schedule(
        [&](float) {
            fires.emplace_back(frame(), 1);
            // Registering under the same target and key replaces the timer that is running right
            // now. The new one starts at frame 6 with 30 frames per interval, so it fires at 36
            // and 66, and the old one does not fire again.
            s->schedule([&](float) { fires.emplace_back(frame(), 2); }, target.get(), 0.5f, false, "k");
        },
        target.get(), 0.1f, false, "k");
    testsupport::runFrames(70);
    using Fire = std::pair<std::uint64_t, int>;
    EXPECT_EQ(fires, (std::vector<Fire>{{6, 1}, {36, 2}, {66, 2}}));
}

TEST_F(SchedulerTest, UnschedulingAllFromAPerFrameEntryStopsLaterEntriesAtOnce) {
    RefPtr<Node> first(Node::create());
    RefPtr<Node> second(Node::create());
    int secondCalls = 0;
    int secondTimer = 0;
    int firstCalls = 0;
    scheduler()->scheduleEveryFrame(
        first.get(),
        [&](float) {
            ++firstCalls;
            // Both entries have priority 0 and this one was registered first, so the second is
            // still waiting for its turn in this same frame. It must be skipped, and its timer
            // too, as timers run after the per-frame entries.
            scheduler()->unscheduleAll(second.get());
            scheduler()->unscheduleAll(first.get());  // its own entry too
        },
        0, false);
    scheduler()->scheduleEveryFrame(second.get(), [&](float) { ++secondCalls; }, 0, false);
    scheduler()->schedule([&](float) { ++secondTimer; }, second.get(), 0.0f, false, "t");
    testsupport::runFrames(3);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(secondTimer, 0);
    EXPECT_EQ(scheduler()->frameEntryCount(), 0u);
    EXPECT_EQ(scheduler()->timerCount(), 0u);
}

TEST_F(SchedulerTest, PausedTargetsAccumulateNothing) {
    RefPtr<Node> target(Node::create());
    std::vector<std::uint64_t> fires;
    int updates = 0;
    scheduler()->schedule([&](float) { fires.push_back(frame()); }, target.get(), 0.5f, false, "k");
    scheduler()->scheduleEveryFrame(target.get(), [&](float) { ++updates; }, 0, false);
    testsupport::runFrames(10);
    scheduler()->pauseTarget(target.get());
    EXPECT_TRUE(scheduler()->isTargetPaused(target.get()));
    testsupport::runFrames(100);
    EXPECT_TRUE(fires.empty());
    EXPECT_EQ(updates, 10);
    scheduler()->resumeTarget(target.get());
    testsupport::runFrames(20);
    // Ten frames had counted before the pause and the 100 paused ones count for nothing. The
    // remaining 20 of the 30 needed bring the fire to frame 130.
    EXPECT_EQ(fires, (std::vector<std::uint64_t>{130}));
    // Registered paused: nothing until resumed.
    RefPtr<Node> later(Node::create());
    int laterFires = 0;
    scheduler()->schedule([&](float) { ++laterFires; }, later.get(), 0.25f, true, "k");
    testsupport::runFrames(30);
    EXPECT_EQ(laterFires, 0);
    scheduler()->resumeTarget(later.get());
    // 0.25 s is 15 frames, so 14 after the resume are one too few, although 30 have passed since
    // the registration.
    testsupport::runFrames(14);
    EXPECT_EQ(laterFires, 0);  // its time starts at the resume
    testsupport::runFrames(1);
    EXPECT_EQ(laterFires, 1);
}

TEST_F(SchedulerTest, PerFrameEntriesRunByPriorityAndReRegistrationTakesANewPlace) {
    std::string order;
    RefPtr<Node> a(Node::create()), b(Node::create()), c(Node::create());
    scheduler()->scheduleEveryFrame(a.get(), [&](float) { order += "a"; }, 0, false);
    scheduler()->scheduleEveryFrame(b.get(), [&](float) { order += "b"; }, 0, false);
    scheduler()->scheduleEveryFrame(c.get(), [&](float) { order += "c"; }, -3, false);
    testsupport::runFrames(1);
    EXPECT_EQ(order, "cab");
    order.clear();
    // Registering a target again replaces its callback and puts it behind others of equal
    // priority, so "A" now follows "b".
    scheduler()->scheduleEveryFrame(a.get(), [&](float) { order += "A"; }, 0, false);
    testsupport::runFrames(1);
    EXPECT_EQ(order, "cbA");
    order.clear();
    // Here the priority changes as well: "c" moves from the front at -3 to the end at 1.
    scheduler()->scheduleEveryFrame(c.get(), [&](float) { order += "C"; }, 1, false);
    testsupport::runFrames(1);
    EXPECT_EQ(order, "bAC");
}

TEST_F(SchedulerTest, DestroyedTargetsLoseTheirEntriesAndTargetsLiveThroughTheirCallback) {
    int calls = 0;
    {
        auto* object = new testsupport::Tracked(nullptr);
        scheduler()->scheduleEveryFrame(object, [&](float) { ++calls; }, 0, false);
        scheduler()->schedule([&](float) { ++calls; }, object, 0.0f, false, "t");
        // Drops the sole reference before a frame has run. The scheduler held none, so the object
        // dies here and its two entries go with it.
        object->release();
    }
    testsupport::runFrames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scheduler()->timerCount(), 0u);

    // A callback that drops the last reference to its own target.
    bool destroyed = false;
    auto* self = new testsupport::Tracked([&] { destroyed = true; });
    scheduler()->scheduleEveryFrame(
        self,
        [&, self](float) {
            // Releases the creation reference, the last one outside the scheduler. The scheduler
            // holds its own for the length of the call, so destruction comes after the callback
            // returns.
            self->release();
            EXPECT_FALSE(destroyed);  // still held for the call
        },
        0, false);
    testsupport::runFrames(1);
    EXPECT_TRUE(destroyed);
    // One more frame shows that the entry is gone: another call would release an object that no
    // longer exists.
    testsupport::runFrames(1);
}

// Dropping an entry may destroy what its callback holds, and that object's own entries go in
// the same moment.
TEST_F(SchedulerTest, AnEntryWhoseCallbackHoldsTheLastReferenceOfAnotherTargetIsDroppedCleanly) {
    for (const bool viaFrameEntry : {false, true}) {
        SCOPED_TRACE(viaFrameEntry ? "per-frame entry" : "timer");
        bool destroyed = false;
        int heldCalls = 0;
        RefPtr<Node> owner(Node::create());
        RefPtr<Node> held(new testsupport::CountingNode());
        held->release();  // the RefPtr holds the only reference
        static_cast<testsupport::CountingNode*>(held.get())->destroyed = &destroyed;
        scheduler()->schedule([&](float) { ++heldCalls; }, held.get(), 0.0f, false, "a");
        scheduler()->schedule([&](float) { ++heldCalls; }, held.get(), 0.0f, false, "b");
        scheduler()->scheduleEveryFrame(held.get(), [&](float) { ++heldCalls; }, 0, false);
        // The closure owns a reference to the node, so the entry's callback decides how long the
        // node lives.
        auto holding = [keep = held](float) {};
        if (viaFrameEntry) {
            // Moved, not copied: a copy left in the local variable would keep the node alive after
            // the entry is dropped. The same goes for the timer below.
            scheduler()->scheduleEveryFrame(owner.get(), std::move(holding), 0, false);
        } else {
            scheduler()->schedule(std::move(holding), owner.get(), 1.0f, false, "holder");
        }
        held.reset();
        testsupport::runFrames(1);
        // Two timers and one per-frame entry each ran once. The 1 s holder timer was not due yet.
        ASSERT_EQ(heldCalls, 3);
        // Dropping the owner's entry destroys the closure, then the node, and then the node's
        // three entries, all while the scheduler is still removing the first one.
        scheduler()->unscheduleAll(owner.get());
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(scheduler()->timerCount(), 0u);
        EXPECT_EQ(scheduler()->frameEntryCount(), 0u);
        testsupport::runFrames(2);
        EXPECT_EQ(heldCalls, 3);
    }
}

}  // namespace
