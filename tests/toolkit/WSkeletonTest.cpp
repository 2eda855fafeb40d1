/*
 * Drives skeleton animations frame by frame and checks which callbacks arrive, in which order and
 * on which frame. The first group works on the skeleton itself and writes its callbacks as short
 * texts into one shared list, so a single comparison covers both content and order. The second
 * group works on a holder node that owns such a skeleton as its child, forwards calls to it and
 * can swap it for another. What is set on the holder, its time scale and listeners, has to survive
 * a swap. Time moves forward in steps of 1/60 s through runFrames, so expected frames follow from
 * duration and time scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "toolkit/WSkeleton.h"

using testsupport::runFrames;
using wcustom::WSkeleton;

namespace {

class SkeletonWrapperTest : public testsupport::SkeletonFixture {
protected:
    // Listeners are attached before any animation is started, so the first entry is recorded too.
    // They write to a member of the fixture, which lets the list outlast the local variables of a
    // test.
    WSkeleton* makeFruit() {
        WSkeleton* s = WSkeleton::createWithFile("fruit.json", "fruit.atlas", 1.0f);
        scene()->addChild(s);
        // The track number is kept for ends, while completes keep the loop count and events their
        // name. "end 0" therefore means track zero.
        s->setOnEnd([this](int track) { events.push_back("end " + std::to_string(track)); });
        s->setOnComplete([this](int, int loops) { events.push_back("complete " + std::to_string(loops)); });
        s->setOnEvent([this](int, const engine::SkeletonEvent& e) { events.push_back("event " + e.name); });
        return s;
    }
    std::vector<std::string> events;
};

TEST_F(SkeletonWrapperTest, PlaysByNameAndByIndexOnTrackZero) {
    WSkeleton* s = makeFruit();
    EXPECT_EQ(s->getCountAnimation(), 3);
    // With nothing playing the index is -1 and the name is empty, since 0 is already a valid
    // animation index.
    EXPECT_EQ(s->getAnimationId(), -1);
    EXPECT_EQ(s->getAnimationName(), "");
    EXPECT_TRUE(s->isCascadeColorEnabled());
    EXPECT_TRUE(s->isCascadeOpacityEnabled());

    s->addAnimation("jump", true);
    EXPECT_EQ(s->getAnimationId(), 1);
    EXPECT_EQ(s->getAnimationName(), "jump");
    // The index overload replaces the running "jump" although it loops. The end of the old entry
    // is reported during this call, with no frame run in between.
    s->addAnimation(2, false);
    EXPECT_EQ(s->getAnimationName(), "idle");
    EXPECT_EQ(events, (std::vector<std::string>{"end 0"})) << "replacing ends the old entry at once";
}

TEST_F(SkeletonWrapperTest, MissingNameKeepsTheCurrentAnimationAndReportsTheEndOnce) {
    WSkeleton* s = makeFruit();
    int missing = 0;
    // This callback stands for a name that could not be found. Starting "walk" must not trigger
    // it, so the count of 1 comes from "nope" alone.
    s->setFuncOnEndAnimation([&] { ++missing; });
    s->addAnimation("walk", true);
    s->addAnimation("nope", false);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(s->getAnimationName(), "walk");
    // 40 frames are about 0.67 s, longer than the 0.5 s loop of "walk". The looping animation goes
    // on past its first round and the callback isn't repeated.
    runFrames(40);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(s->getAnimationName(), "walk");

    s->setFuncOnEndAnimation(std::function<void()>());
    s->addAnimation("nope", false);  // an empty callback is simply skipped
    EXPECT_EQ(missing, 1);
}

TEST_F(SkeletonWrapperTest, IndexPastTheLastStopsAndPlaysNothing) {
    WSkeleton* s = makeFruit();
    s->addAnimation("walk", true);
    // Unlike an unknown name, an index out of range does stop the current animation: "walk" ends
    // and the index falls back to -1. The fruit skeleton has three animations, so 2 is the last
    // valid index.
    s->addAnimation(99, true);
    EXPECT_EQ(s->getAnimationId(), -1);
    EXPECT_EQ(events, (std::vector<std::string>{"end 0"}));
    // A negative index is out of range as well and must leave the track empty.
    s->addAnimation(-1, true);
    EXPECT_EQ(s->getAnimationId(), -1);
}

TEST_F(SkeletonWrapperTest, OneShotAtDoubleSpeedCompletesThenEndsAfterHalfItsDuration) {
    WSkeleton* s = makeFruit();
    // At double speed each frame advances the animation by 2/60 s. Seven frames reach 0.233 s,
    // just short of the key at 0.25 s, and the eighth reaches 0.267 s.
    s->setTimeScale(2.0f);
    s->addAnimation("jump", false);
    runFrames(7);
    EXPECT_EQ(events, (std::vector<std::string>{})) << "the event key at 0.25 s is due on frame 8";
    runFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"event hit"}));
    runFrames(6);
    EXPECT_EQ(events.size(), 1u);
    runFrames(1);  // frame 15: 15 x 2/60 s = 0.5 s
    // The order matters: the complete of a one-shot comes before its end, both on the same frame.
    // After that the track is empty, so the index is -1 again.
    EXPECT_EQ(events, (std::vector<std::string>{"event hit", "complete 1", "end 0"}));
    EXPECT_EQ(s->getAnimationId(), -1);
}

TEST_F(SkeletonWrapperTest, LoopCountsAndNoEndUntilStopped) {
    WSkeleton* s = makeFruit();
    s->addAnimation("walk", true);
    runFrames(90);  // 1.5 s of a 0.5 s loop
    // Each round adds a complete with a rising count, 1.5 / 0.5 = 3 in all, but no end, because a
    // looping entry finishes when it is stopped or replaced.
    EXPECT_EQ(events, (std::vector<std::string>{"complete 1", "complete 2", "complete 3"}));
    s->stopAnimation();
    EXPECT_EQ(events.back(), "end 0");
    EXPECT_EQ(s->getAnimationId(), -1);
}

TEST_F(SkeletonWrapperTest, SkinsByNameAndIndex) {
    WSkeleton* s = makeFruit();
    s->changeSkin("skin1");
    EXPECT_EQ(s->getSkinName(), "skin1");
    // Skin indices count the default skin as 0, so 2 is "skin2".
    s->changeSkin(2);
    EXPECT_EQ(s->getSkinName(), "skin2");
    // Both the index past the last skin and the unknown name are ignored. The skin chosen before
    // stays, which differs from an animation index out of range.
    s->changeSkin(3);
    s->changeSkin("nope");
    EXPECT_EQ(s->getSkinName(), "skin2");
    s->changeSkin(0);
    EXPECT_EQ(s->getSkinName(), "default");
}

// ---- SkeletonAnimationCustom ---------------------------------------------------------------

class SkeletonHolderTest : public testsupport::SkeletonFixture {};

TEST_F(SkeletonHolderTest, TimeScaleBeforeTheSkeletonAndAcrossSwaps) {
    // An empty name gives a holder without a skeleton. Its getters must then answer like a
    // skeleton that plays nothing, instead of reaching through a null pointer.
    SkeletonAnimationCustom* holder = SkeletonAnimationCustom::createWithName("");
    scene()->addChild(holder);
    EXPECT_EQ(holder->getSkeleton(), nullptr);
    EXPECT_EQ(holder->getAnimationId(), -1);
    EXPECT_EQ(holder->getAnimationName(), "");
    EXPECT_EQ(holder->getCountAnimation(), 0);
    holder->addAnimation("walk", true);  // nothing without a skeleton
    // Set while there is no skeleton to receive it, so the holder has to remember the value and
    // pass it on when setFrameWithName creates one.
    holder->setTimeScale(3.0f);

    // One base name yields both files, "fruit.json" and "fruit.atlas".
    holder->setFrameWithName("fruit");
    ASSERT_NE(holder->getSkeleton(), nullptr);
    EXPECT_FLOAT_EQ(holder->getSkeleton()->getTimeScale(), 3.0f);
    EXPECT_EQ(holder->getJsonPath(), "fruit.json");
    EXPECT_EQ(holder->getDataFile(), "fruit.json");
    EXPECT_EQ(holder->getAtlasFile(), "fruit.atlas");
    EXPECT_EQ(holder->getSkeleton()->getParent(), holder);
}

TEST_F(SkeletonHolderTest, SwapKeepsTheFourListenersAndTheTimeScale) {
    SkeletonAnimationCustom* holder = SkeletonAnimationCustom::createWithFile("fruit.json", "fruit.atlas");
    scene()->addChild(holder);
    std::vector<std::string> seen;
    // The listeners are public members of the holder, set here after its skeleton already exists.
    // They still have to be reached, so assigning them late is allowed.
    holder->funcOnStart = [&](int t) { seen.push_back("start " + std::to_string(t)); };
    holder->funcOnEnd = [&](int t) { seen.push_back("end " + std::to_string(t)); };
    holder->funcOnComplete = [&](int, int n) { seen.push_back("complete " + std::to_string(n)); };
    holder->funcOnEvent = [&](int, engine::SkeletonEvent* e) {
        seen.push_back("event " + e->name + " " + std::to_string(e->intValue));
    };
    holder->setTimeScale(2.0f);
    holder->addAnimation("jump", false);
    // Fifteen frames at double speed are 15 x 2/60 = 0.5 s, the whole of "jump", so all four
    // listeners are called, the event between start and complete.
    runFrames(15);
    EXPECT_EQ(seen, (std::vector<std::string>{"start 0", "event hit 3", "complete 1", "end 0"}));

    wcustom::WSkeleton* old = holder->getSkeleton();
    // Keeps the old skeleton alive after the holder lets go of it; without this reference the
    // later calls on old could touch a destroyed object.
    engine::RefPtr<wcustom::WSkeleton> keepOld(old);
    holder->setFrame("other.json", "other.atlas");
    ASSERT_NE(holder->getSkeleton(), old);
    EXPECT_EQ(old->getParent(), nullptr);
    // The new skeleton takes the place of the old one; they are never both children after the
    // swap.
    EXPECT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(holder->getSkeleton()->getTimeScale(), 2.0f);
    seen.clear();
    // The listeners were not assigned again after the swap, so the reports that follow show that
    // the holder connected them to the new skeleton.
    holder->addAnimation(0, false);  // "fly", 2 s: 1 s at double speed
    runFrames(60);
    EXPECT_EQ(seen, (std::vector<std::string>{"start 0", "complete 1", "end 0"}));
    EXPECT_EQ(holder->getAnimationName(), "");

    seen.clear();
    old->play(0, "walk", false);  // the old skeleton reports to nobody now
    // One second is enough for the 0.5 s "walk" to start, complete and end, so a listener still
    // connected would have left entries in seen.
    old->update(1.0f);
    EXPECT_TRUE(seen.empty());
}

TEST_F(SkeletonHolderTest, EitherNameMatchingKeepsTheCurrentSkeleton) {
    SkeletonAnimationCustom* holder = SkeletonAnimationCustom::createWithFile("fruit.json", "fruit.atlas");
    wcustom::WSkeleton* first = holder->getSkeleton();
    // One matching name is enough to skip the load, here the atlas and next the json. To really
    // swap, both names must differ from the current ones.
    holder->setFrame("other.json", "fruit.atlas");
    EXPECT_EQ(holder->getSkeleton(), first);
    holder->setFrame("fruit.json", "other.atlas");
    EXPECT_EQ(holder->getSkeleton(), first);
    // Here the given name matches neither current file, so it is the empty one that makes the
    // holder refuse. The stored json path stays unchanged too.
    holder->setFrame("", "other.atlas");
    holder->setFrame("other.json", "");
    EXPECT_EQ(holder->getSkeleton(), first);
    EXPECT_EQ(holder->getJsonPath(), "fruit.json");
}

TEST_F(SkeletonHolderTest, MissingOrDamagedFilesGiveASkeletonThatPlaysNothing) {
    // A file that doesn't exist and one that can't be read must behave alike: the holder still
    // gets a skeleton, with zero animations, so callers need no null check after creation.
    for (const char* name : {"missing", "broken"}) {
        SCOPED_TRACE(name);
        SkeletonAnimationCustom* holder = SkeletonAnimationCustom::createWithName(name);
        scene()->addChild(holder);
        ASSERT_NE(holder->getSkeleton(), nullptr);
        EXPECT_EQ(holder->getCountAnimation(), 0);
        int missing = 0;
        // Set directly on the skeleton. The request made through the holder reaches it, finds no
        // "walk" and reports that once.
        holder->getSkeleton()->setFuncOnEndAnimation([&] { ++missing; });
        holder->addAnimation("walk", true);
        EXPECT_EQ(missing, 1);
        runFrames(3);
        EXPECT_EQ(holder->getAnimationId(), -1);
    }
}

TEST_F(SkeletonHolderTest, ForwardersReachTheSkeleton) {
    SkeletonAnimationCustom* holder = SkeletonAnimationCustom::createWithName("fruit");
    // This holder has no parent and no frame is run: starting an animation or changing a skin
    // takes effect within the call.
    holder->addAnimation("idle", true);
    EXPECT_EQ(holder->getAnimationId(), 2);
    EXPECT_EQ(holder->getAnimationName(), "idle");
    EXPECT_EQ(holder->getCountAnimation(), 3);
    holder->changeSkin("skin2");
    EXPECT_EQ(holder->getSkeleton()->getSkinName(), "skin2");
    holder->changeSkin(1);
    EXPECT_EQ(holder->getSkeleton()->getSkinName(), "skin1");
    holder->stopAnimation();
    EXPECT_EQ(holder->getAnimationId(), -1);
}

}  // namespace
