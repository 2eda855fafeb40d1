/*
 * Drives the director frame by frame and checks what a frame does, in what order, and what scene
 * changes and a stopped loop do to it. A frame goes through actions, per-frame updates, timers,
 * posted functions, render commands and finally the autorelease drain, so work registered in one
 * phase runs later in the same frame or waits for the next. Many tests let callbacks append to a
 * captured local record and compare it with a full expected list. Scenes are autoreleased, so
 * their destruction shows after a drain, which comes from a frame or from end() between frames.
 */
#include <thread>

#include <gtest/gtest.h>

#include "engine/fixtures/TestNodes.h"
#include "engine/actions/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/render/CustomCommand.h"
#include "engine/render/Renderer.h"
#include "support/engine/EngineFixture.h"

using engine::Director;
using engine::Node;
using engine::RefPtr;
using engine::Scheduler;
using testsupport::Tracked;

namespace {

// The tests compare absolute frame numbers, so they depend on the fixture handing over the shared
// director at frame 0.
class DirectorFrame : public testsupport::EngineFixture {
protected:
    Director* director() { return Director::getInstance(); }
    Scheduler* scheduler() { return director()->getScheduler(); }
};

TEST_F(DirectorFrame, OneStepRunsThePhasesInOrder) {
    std::vector<std::string> record;
    Node* node = Node::create();
    scene()->addChild(node);
    // A zero-length delay is used up in the sequence's first step, so the call-function still runs
    // in the first frame.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.0f),
                                             engine::CallFunc::create([&] { record.push_back("action"); })));
    RefPtr<Node> a(Node::create()), b(Node::create()), c(Node::create());
    // The entries are registered in the order 1, -1, 0, so the expected order can only come from
    // sorting by priority.
    scheduler()->scheduleEveryFrame(c.get(), [&](float) { record.push_back("update 1"); }, 1, false);
    scheduler()->scheduleEveryFrame(a.get(), [&](float) { record.push_back("update -1"); }, -1, false);
    scheduler()->scheduleEveryFrame(b.get(), [&](float) { record.push_back("update 0"); }, 0, false);
    scheduler()->schedule([&](float) { record.push_back("timer"); }, a.get(), 0.0f, false, "t");
    scheduler()->postToGLThread([&] { record.push_back("posted"); });
    director()->getRenderer()->addCustomCommand(0.0f, [&] { record.push_back("render command"); });
    (new Tracked([&] { record.push_back("destructor"); }))->autorelease();

    testsupport::runFrames(1);
    EXPECT_EQ(record, (std::vector<std::string>{"action", "update -1", "update 0", "update 1", "timer", "posted",
                                                "render command", "destructor"}));
}

TEST_F(DirectorFrame, RegistrationsJoinTheFirstPhaseOfTheirKindThatBeginsAfterThem) {
    std::vector<std::pair<std::uint64_t, std::string>> record;
    // Tags an event with the current frame number, so the final comparison checks the frame as
    // well as the order.
    auto note = [&](const std::string& what) { record.emplace_back(director()->getTotalFrames(), what); };
    RefPtr<Node> target(Node::create());
    Node* actor = Node::create();
    scene()->addChild(actor);
    // Frame 1: an update posts a function (runs in frame 1) which posts another (frame 2); a
    // timer runs an action (first step in frame 2); an action's call-function registers a
    // per-frame entry (called in frame 1's update phase).
    scheduler()->scheduleEveryFrame(
        target.get(),
        [&](float) {
            // This entry is called in both frames. Without the guard it would post the function
            // again in frame 2 and add entries to the record.
            if (director()->getTotalFrames() != 1) return;
            scheduler()->postToGLThread([&] {
                note("posted by update");
                scheduler()->postToGLThread([&] { note("posted from posted"); });
            });
        },
        0, false);
    // With a delay of 0 the timer fires in frame 1, but the action phase of that frame is already
    // over, so the new action waits for frame 2.
    scheduler()->scheduleOnce(
        [&](float) { actor->runAction(engine::CallFunc::create([&] { note("action from timer"); })); },
        target.get(), 0.0f, false, "once");
    actor->runAction(engine::CallFunc::create([&] {
        // Actions run before updates, so the entry is called in the frame that adds it. It is not
        // removed, so it shows up again in frame 2.
        scheduler()->scheduleEveryFrame(
            actor, [&](float) { note("update added by action"); }, 5, false);
    }));
    testsupport::runFrames(2);
    using Entry = std::pair<std::uint64_t, std::string>;
    EXPECT_EQ(record, (std::vector<Entry>{{1, "update added by action"},
                                          {1, "posted by update"},
                                          {2, "action from timer"},
                                          {2, "update added by action"},
                                          {2, "posted from posted"}}));
}

TEST_F(DirectorFrame, RenderQueueRunsByGlobalZStably) {
    std::vector<std::string> order;
    engine::Renderer* renderer = director()->getRenderer();
    renderer->addCustomCommand(2.0f, [&] { order.push_back("+2"); });
    renderer->addCustomCommand(0.0f, [&] { order.push_back("0a"); });
    renderer->addCustomCommand(-1.0f, [&] { order.push_back("-1"); });
    // This command runs while the queue is being executed. What it adds has the lowest z of all,
    // -5, yet must wait for the next frame and not disturb the current one.
    renderer->addCustomCommand(0.0f, [&] {
        order.push_back("0b");
        director()->getRenderer()->addCustomCommand(-5.0f, [&] { order.push_back("next frame"); });
    });
    // A command owned by the caller is handed over by address, so it is a local that outlives both
    // frames run below.
    engine::CustomCommand owned;
    owned.init(-3.0f);
    owned.setFunction([&] { order.push_back("-3"); });
    renderer->addCommand(&owned);
    testsupport::runFrames(1);
    // The two commands at z 0 keep the order in which they were added, and the owned command sorts
    // together with the ones made from functions.
    EXPECT_EQ(order, (std::vector<std::string>{"-3", "-1", "0a", "0b", "+2"}));
    testsupport::runFrames(1);
    EXPECT_EQ(order.back(), "next frame");
}

TEST_F(DirectorFrame, StoppedLoopDoesNothingAndTheRestartFrameHasNoTime) {
    int fires = 0;
    bool actionFired = false;
    // A timer and an action both aim at 10 s, so the stop in the middle must leave the progress of
    // both untouched.
    scene()->scheduleOnce([&](float) { ++fires; }, 10.0f, "refresh");
    scene()->runAction(engine::Sequence::create(engine::DelayTime::create(10.0f),
                                                engine::CallFunc::create([&] { actionFired = true; })));
    testsupport::runFor(5.0);
    const std::uint64_t frames = director()->getTotalFrames();
    director()->stopFrameLoop();
    EXPECT_FALSE(director()->isFrameLoopRunning());
    // A refused step returns false and its time is lost, whether it is one frame or a whole
    // minute.
    EXPECT_FALSE(director()->step(1.0f / 60));
    EXPECT_FALSE(director()->step(60.0f));
    EXPECT_EQ(director()->getTotalFrames(), frames);
    director()->startFrameLoop();
    EXPECT_TRUE(director()->step(60.0f));  // 60 s spent in the background count as 0
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);
    // At 1/60 s a frame, 300 frames ran before the stop and 299 run here. The restart frame added
    // no time, so the timer is one frame short of its 600 and must not have fired.
    testsupport::runFor(5.0 - 1.0 / 60);
    EXPECT_EQ(fires, 0);
    EXPECT_FALSE(actionFired);
    testsupport::runFrames(1);
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(actionFired);  // an action's first step is at time 0, so it ends one frame later
    testsupport::runFrames(1);
    EXPECT_TRUE(actionFired);
}

TEST_F(DirectorFrame, FunctionsPostedFromThreadsRunOnTheGLThreadInOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 1000;
    const std::thread::id glThread = std::this_thread::get_id();
    // Written by the posted functions, which run on this thread, and so needs no lock. Had one run
    // elsewhere, offThread would count it.
    std::vector<std::vector<int>> seen(kThreads);
    int offThread = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // t and i are captured by value because the function runs later, when the loop has
                // moved on.
                scheduler()->postToGLThread([&, t, i] {
                    if (std::this_thread::get_id() != glThread) ++offThread;
                    seen[t].push_back(i);
                });
                if (i % 100 == 0) std::this_thread::yield();
            }
        });
    }
    int total = 0;
    const bool done = testsupport::runUntil(
        [&] {
            total = 0;
            for (const auto& s : seen) total += static_cast<int>(s.size());
            return total == kThreads * kEach;
        },
        60.0);  // frames run while the threads post, so posting and draining overlap
    // The join comes before the assertion: a failed ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the process.
    for (std::thread& thread : threads) thread.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(offThread, 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        // Order is promised per posting thread: the values of one thread must read 0, 1, 2 and so
        // on. How the four threads mix is left open.
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(DirectorFrame, PostedFunctionsWaitWhileTheLoopIsStopped) {
    int ran = 0;
    director()->stopFrameLoop();
    scheduler()->postToGLThread([&] { ++ran; });
    director()->step(1.0f / 60);
    EXPECT_EQ(ran, 0);
    // The first frame after a restart has zero elapsed time, yet it still runs the posted function
    // that waited through the refused step.
    director()->startFrameLoop();
    director()->step(1.0f / 60);
    EXPECT_EQ(ran, 1);
}

TEST_F(DirectorFrame, RunSceneEntersAtOnceAndExitsThePreviousOne) {
    testsupport::CountingNode* first = testsupport::CountingNode::create();
    RefPtr<engine::Scene> one(engine::Scene::create());
    one->addChild(first);
    director()->runScene(one.get());
    EXPECT_EQ(director()->getRunningScene(), one.get());
    // The enter happens inside runScene; no frame has run yet, as the frame count of 0 below
    // confirms.
    EXPECT_EQ(first->enters, 1);
    director()->runScene(engine::Scene::create());
    EXPECT_EQ(first->exits, 1);
    EXPECT_FALSE(one->isRunning());
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    testsupport::runFrames(3);
    // The count of 1 is the RefPtr's own reference. The frames were needed first, because the pool
    // still held its share from create.
    EXPECT_EQ(one->referenceCount(), 1u);  // the director let go of it
    EXPECT_EQ(director()->getTotalFrames(), 3u);
    EXPECT_NEAR(director()->getTotalTime(), 3.0 / 60, 1e-6);
}


// Each scene of the stack carries a node that writes its enters and exits into one journal.
class JournalNode : public engine::Node {
public:
    // The node keeps a reference to the journal and a pointer to the flag, and writes to both
    // during its life and at its end. Both must therefore outlive the node.
    JournalNode(std::string name, std::vector<std::string>& journal, bool* destroyed)
        : name_(std::move(name)), journal_(journal), destroyed_(destroyed) {}
    ~JournalNode() override { *destroyed_ = true; }
    // The base call has to stay: it does the node's own enter work, while the line before it only
    // keeps the journal. The same holds for onExit.
    void onEnter() override {
        journal_.push_back("enter " + name_);
        Node::onEnter();
    }
    void onExit() override {
        journal_.push_back("exit " + name_);
        Node::onExit();
    }

private:
    std::string name_;
    std::vector<std::string>& journal_;
    bool* destroyed_;
};

TEST_F(DirectorFrame, TheSceneStackEntersAndExitsInStackOrderAndReleasesWhatItPops) {
    std::vector<std::string> journal;
    bool destroyed[4] = {false, false, false, false};
    // Builds a scene whose single node reports under the given name and sets destroyed[i] when it
    // dies.
    auto makeScene = [&](const std::string& name, int i) {
        engine::Scene* s = engine::Scene::create();
        auto* node = new JournalNode(name, journal, &destroyed[i]);
        s->addChild(node);
        // new leaves one reference and addChild adds the scene's. Giving up the first makes the
        // scene the sole owner, so the node's death shows the scene's. Without this the flag would
        // stay false.
        node->release();
        return s;
    };
    director()->runScene(makeScene("a", 0));
    director()->pushScene(makeScene("b", 1));
    director()->pushScene(makeScene("c", 2));
    EXPECT_EQ(director()->getSceneCount(), 3u);
    director()->runScene(makeScene("d", 3));  // replaces the top only
    // The popped or replaced scene may still have a reference in the pool, so a frame is run to
    // drain it before the flag is checked.
    testsupport::runFrames(1);
    EXPECT_TRUE(destroyed[2]);
    director()->popScene();
    testsupport::runFrames(1);
    EXPECT_TRUE(destroyed[3]);
    // Popping "d" uncovers "b", which is running again and must still be alive.
    EXPECT_FALSE(destroyed[1]);
    director()->popScene();
    testsupport::runFrames(1);
    EXPECT_TRUE(destroyed[1]);
    EXPECT_EQ(director()->getSceneCount(), 1u);

    director()->popScene();  // the last scene stays
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_TRUE(logs().contains("Director::popScene: no scene under the running one; nothing popped"));
    EXPECT_FALSE(destroyed[0]);
    // A push exits the covered scene without destroying it, and uncovering it enters it a second
    // time, hence the repeated "b" and "a". Replacing "c" by "d" does not touch "b" below. The
    // refused pop at the end adds no line.
    const std::vector<std::string> expected = {"enter a", "exit a", "enter b", "exit b", "enter c", "exit c",
                                               "enter d", "exit d", "enter b", "exit b", "enter a"};
    EXPECT_EQ(journal, expected);

    director()->pushScene(makeScene("b", 1));
    // The slot is still true from the first "b". Resetting it makes the check after end() speak
    // for the second one.
    destroyed[1] = false;
    director()->end();  // every stacked scene goes, not only the running one
    EXPECT_TRUE(destroyed[0]);
    EXPECT_TRUE(destroyed[1]);
    EXPECT_EQ(director()->getSceneCount(), 0u);
}

TEST_F(DirectorFrame, EndExitsCleansUpAndReleasesTheSceneAndStopsTheLoop) {
    // No frame runs before the end, so the new scene is still pending in the autorelease pool:
    // ending between frames must drain it, or nothing would ever let go of the tree.
    bool sceneDestroyed = false;
    engine::Scene* running = engine::Scene::create();
    auto* marker = new Tracked([&] { sceneDestroyed = true; });
    // The scene becomes the marker's sole owner after the release below, so the marker's
    // destruction reveals the scene's without holding a reference to the scene.
    running->setUserObject(marker);
    marker->release();
    director()->runScene(running);
    // The extra reference keeps the child alive after its scene is gone, so its state can be
    // examined.
    RefPtr<testsupport::CountingNode> child(testsupport::CountingNode::create());
    running->addChild(child.get());
    // The child gets an action, a timer and a touch listener, one in each system that end() has to
    // clear.
    child->runAction(engine::MoveBy::create(1.0f, engine::Vec2(10.0f, 0.0f)));
    child->schedule([](float) {}, 0.5f, "tick");
    director()->getEventDispatcher()->addListener(engine::OneByOneTouchListener::create(), child.get());
    // The scene was already running, so adding the child entered it at once. Without that enter,
    // the exit count below would prove nothing.
    ASSERT_EQ(child->enters, 1);

    director()->end();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(director()->isFrameLoopRunning());
    EXPECT_TRUE(sceneDestroyed);
    EXPECT_EQ(child->exits, 1);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->runningActionCount(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(director()->getEventDispatcher()->listenerCountFor(child.get()), 0u);
    EXPECT_FALSE(director()->step(1.0f / 60));
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    director()->end();  // nothing left to end
    EXPECT_EQ(child->exits, 1);
}

TEST_F(DirectorFrame, EndInsideAFrameLeavesTheDrainToThatFrame) {
    bool made = false;
    bool madeDestroyed = false;
    bool laterPhaseRan = false;
    // The action phase comes first in a frame, so ending here leaves the later phases still to
    // run.
    scene()->runAction(engine::CallFunc::create([&] {
        // Autoreleased before the end and still used after it by the code that made it.
        auto* fresh = new Tracked([&] { madeDestroyed = true; });
        fresh->autorelease();
        director()->end();
        // Shows that the action ran at all; otherwise the expectations inside it could be skipped
        // unnoticed.
        made = true;
        EXPECT_FALSE(madeDestroyed);
        EXPECT_GE(fresh->referenceCount(), 1u);
    }));
    scheduler()->postToGLThread([&] { laterPhaseRan = true; });
    // The step returns true because the loop was running when it began, even though it was stopped
    // on the way. The next step returns false.
    EXPECT_TRUE(director()->step(1.0f / 60));
    ASSERT_TRUE(made);
    EXPECT_TRUE(laterPhaseRan);  // the frame in progress runs to its end
    EXPECT_TRUE(madeDestroyed);  // in that frame's own drain
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(director()->step(1.0f / 60));
}

}  // namespace
