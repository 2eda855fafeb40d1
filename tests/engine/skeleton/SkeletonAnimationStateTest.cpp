/*
 * Checks when, and in which order, the animation state reports start, events, complete and end on
 * a track. A Recorder registers the listeners and turns their calls into a log, which the tests
 * compare with lists worked out for 60 frames a second. Some tests put their own listener in place
 * of the Recorder's and let it play or clear the track from inside an update, to settle what is
 * still reported. Time moves through update alone: play makes an entry current, and its start
 * waits for the first update that advances it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton/SkeletonAnimationState.h"

namespace engine {
namespace {

SkeletonAnimation makeAnimation(const char* name, float duration, std::vector<float> eventTimes) {
    SkeletonAnimation a;
    a.name = name;
    a.duration = duration;
    for (float t : eventTimes) {
        SkeletonEvent e;
        // Adding a half rounds to the nearest hundredth before the cast cuts off the rest: 0.25
        // gives e25.
        e.name = "e" + std::to_string(static_cast<int>(t * 100 + 0.5f));
        e.time = t;
        a.events.push_back(e);
    }
    return a;
}

// Records every listener call as "frame:what".
struct Recorder {
    SkeletonAnimationState state;
    std::vector<std::string> log;
    int frame = 0;

    // The listeners capture this, so a Recorder must stay where it was built; a copy's listeners
    // would log into the original. A test that sets a listener again replaces the one from here.
    Recorder() {
        state.setOnStart([this](int t) { add("start" + std::to_string(t)); });
        state.setOnEnd([this](int t) { add("end" + std::to_string(t)); });
        state.setOnComplete([this](int t, int n) { add("complete" + std::to_string(t) + "x" + std::to_string(n)); });
        state.setOnEvent([this](int, const SkeletonEvent& e) { add(e.name); });
    }
    void add(const std::string& what) { log.push_back(std::to_string(frame) + ":" + what); }
    void run(int frames, float scale = 1.f) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the update, so the first update logs as frame 1 and calls made
            // between updates log under the frame last run.
            ++frame;
            state.update(1.f / 60.f * scale);
        }
    }
};

using Log = std::vector<std::string>;

TEST(SkeletonListenerTiming, FramesAtSixtyPerSecond) {
    // 0.25 s is 15 frames and 0.5 s is 30, doubled at half speed. Where a loop wraps, the key at
    // the end fires, then complete, then the next cycle's key at 0, all in one frame.
    const SkeletonAnimation anim = makeAnimation("a", 0.5f, {0.f, 0.25f, 0.5f});
    struct Case { const char* what; bool loop; float scale; int frames; Log expected; };
    const Case cases[] = {
        {"once", false, 1.f, 40, {"1:start0", "1:e0", "15:e25", "30:e50", "30:complete0x1", "30:end0"}},
        {"looped", true, 1.f, 95,
         {"1:start0", "1:e0", "15:e25", "30:e50", "30:complete0x1", "30:e0", "45:e25", "60:e50", "60:complete0x2",
          "60:e0", "75:e25", "90:e50", "90:complete0x3", "90:e0"}},
        {"half speed", false, 0.5f, 70, {"1:start0", "1:e0", "30:e25", "60:e50", "60:complete0x1", "60:end0"}},
    };
    for (const Case& c : cases) {
        Recorder r;
        r.state.play(0, anim, c.loop);
        r.run(c.frames, c.scale);
        EXPECT_EQ(r.log, c.expected) << c.what;
        // A finished one-shot leaves the track empty, while a loop stays current.
        EXPECT_EQ(r.state.getCurrent(0) != nullptr, c.loop) << c.what;
    }
}

TEST(SkeletonListenerTiming, ManyCyclesInOneUpdateFireInOrder) {
    const SkeletonAnimation anim = makeAnimation("a", 0.5f, {0.25f});
    Recorder r;
    r.state.play(0, anim, true);
    r.frame = 1;
    // 1.3 s is two whole cycles and 0.3 s more, so the key at 0.25 is passed three times, with a
    // complete between the passes.
    r.state.update(1.3f);
    EXPECT_EQ(r.log, (Log{"1:start0", "1:e25", "1:complete0x1", "1:e25", "1:complete0x2", "1:e25"}));
    EXPECT_EQ(r.state.getCurrent(0)->completedLoops, 2);

    const SkeletonAnimation tiny = makeAnimation("b", 0.001f, {});
    Recorder huge;
    huge.state.play(0, tiny, true);
    // 100 s over 0.001 s would be about 100000 cycles; the cap ends the catching up and
    // completedLoops stops there.
    huge.state.update(100.f);
    EXPECT_EQ(huge.state.getCurrent(0)->completedLoops, SkeletonAnimationState::kMaxCyclesPerUpdate);
}

TEST(SkeletonListenerTiming, ZeroDurationLoopCompletesOncePerUpdateAndScaleZeroStandsStill) {
    const SkeletonAnimation still = makeAnimation("s", 0.f, {});
    Recorder r;
    r.state.play(0, still, true);
    // A loop without length could complete endlessly within one update, so each update grants it
    // one completion.
    r.run(3);
    EXPECT_EQ(r.log, (Log{"1:start0", "1:complete0x1", "2:complete0x2", "3:complete0x3"}));

    const SkeletonAnimation a = makeAnimation("a", 0.5f, {0.f});
    Recorder frozen;
    frozen.state.play(0, a, false);
    // With a step of 0 the entry does not even start, and its key at 0 stays unfired.
    frozen.run(10, 0.f);
    EXPECT_TRUE(frozen.log.empty());
    EXPECT_FLOAT_EQ(frozen.state.getCurrent(0)->time, 0.f);
}

TEST(SkeletonEndRules, ReplacingOrClearingUnfinishedEntryEndsAtOnce) {
    const SkeletonAnimation a = makeAnimation("a", 0.5f, {});
    const SkeletonAnimation b = makeAnimation("b", 0.5f, {});
    Recorder r;
    r.state.play(0, a, true);
    r.state.play(2, b, true);
    r.run(1);
    r.state.play(0, b, false);  // replaces a: end before play returns
    EXPECT_EQ(r.log.back(), "1:end0");
    r.log.clear();
    r.state.clearTracks();
    // b on track 0 has had no update and so no start, yet clearing it reports an end. Tracks end
    // in index order, and the unused track 1 is silent.
    EXPECT_EQ(r.log, (Log{"1:end0", "1:end2"}));
    EXPECT_EQ(r.state.getCurrent(0), nullptr);
    r.log.clear();
    r.state.clearTracks();
    r.state.clearTrack(5);
    EXPECT_TRUE(r.log.empty());
}

TEST(SkeletonEndRules, FinishedOneShotIsNotEndedAgain) {
    const SkeletonAnimation a = makeAnimation("a", 0.1f, {});
    Recorder r;
    r.state.play(0, a, false);
    r.run(10);
    EXPECT_EQ(r.log, (Log{"1:start0", "6:complete0x1", "6:end0"}));
    r.log.clear();
    // The end already came with the completion in frame 6, so clearing has nothing left to report.
    r.state.clearTrack(0);
    r.state.clearTracks();
    EXPECT_TRUE(r.log.empty());
}

TEST(SkeletonEndRules, ListenerReplacingTheEntryStopsItsLaterEvents) {
    const SkeletonAnimation a = makeAnimation("a", 0.5f, {0.1f, 0.2f, 0.3f});
    const SkeletonAnimation b = makeAnimation("b", 1.f, {0.9f});
    Recorder r;
    r.state.setOnEvent([&](int track, const SkeletonEvent& e) {
        r.add(e.name);
        // play ends a on the spot, inside this event call, and the keys at 0.2 and 0.3 are
        // dropped. b gets none of the time left in this update.
        if (e.name == "e10") r.state.play(track, b, false);
    });
    r.state.play(0, a, false);
    r.frame = 1;
    r.state.update(0.35f);  // passes all three keys of a in one update
    EXPECT_EQ(r.log, (Log{"1:start0", "1:e10", "1:end0"}));
    EXPECT_EQ(r.state.getCurrent(0)->animationName, "b");
    r.log.clear();
    r.run(1);  // b starts in its own first update
    EXPECT_EQ(r.log, (Log{"2:start0"}));
}

TEST(SkeletonEndRules, CompleteListenerThatClearsGetsOneEndOnly) {
    Recorder r;
    r.state.setOnComplete([&](int track, int n) {
        r.add("complete" + std::to_string(n));
        // The clear reports the end at once; the finish that follows must find the entry gone and
        // not report a second one.
        r.state.clearTrack(track);
    });
    const SkeletonAnimation a = makeAnimation("a", 0.05f, {});
    r.state.play(0, a, false);
    r.run(5);
    EXPECT_EQ(r.log, (Log{"1:start0", "3:complete1", "3:end0"}));
}

TEST(SkeletonEndRules, EndListenerPlayingNextOneShotChainsCleanly) {
    const SkeletonAnimation first = makeAnimation("first", 0.05f, {});
    const SkeletonAnimation second = makeAnimation("second", 0.05f, {});
    Recorder r;
    int ends = 0;
    r.state.setOnEnd([&](int track) {
        r.add("end" + std::to_string(track));
        // Limited to the first end, or each one-shot would start another. second begins in frame
        // 4, not in what is left of frame 3, and its three frames end with frame 6.
        if (++ends == 1) r.state.play(track, second, false);
    });
    r.state.play(0, first, false);
    r.run(8);
    EXPECT_EQ(r.log, (Log{"1:start0", "3:complete0x1", "3:end0", "4:start0", "6:complete0x1", "6:end0"}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(SkeletonEndRules, StartListenerClearingTheTrackStopsEverythingElse) {
    const SkeletonAnimation a = makeAnimation("a", 0.05f, {0.f, 0.01f});
    Recorder r;
    r.state.setOnStart([&](int track) {
        r.add("start");
        // One update of a sixtieth covers both keys, at 0 and 0.01, so without the clear they
        // would fire in this same frame.
        r.state.clearTrack(track);
    });
    r.state.play(0, a, false);
    r.run(5);
    EXPECT_EQ(r.log, (Log{"1:start", "1:end0"}));
}

}  // namespace
}  // namespace engine
