/*
 * Plays frame animations on sprites through the real frame loop and checks on which tick each
 * picture appears. A logging sprite overrides the frame setter and stores every frame it is given
 * with the current step number, which the tests set before running each single frame. The first
 * tick of an action has elapsed time 0, so step n stands for (n - 1) / 60 s. The same scheme
 * covers plain playback, rounding at frame boundaries, loops, an empty animation and a target that
 * is not a sprite.
 */
#include "engine/sprite/Animate.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/fixtures/ResourceFolderFixture.h"
#include "engine/sprite/Sprite.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;

class FrameLog : public engine::Sprite {
public:
    using engine::Sprite::setSpriteFrame;
    // Logs first, then passes the frame on, so the sprite still changes its texture rectangle as
    // usual. A frame set twice would appear twice, which lets the tests prove that no frame is set
    // again on each tick.
    void setSpriteFrame(engine::SpriteFrame* frame) override {
        shown.push_back({step, frame});
        engine::Sprite::setSpriteFrame(frame);
    }
    int step = 0;
    std::vector<std::pair<int, engine::SpriteFrame*>> shown;
};

class AnimateTest : public testsupport::ResourceFolderFixture {
protected:
    // Cuts a 30 x 10 picture into three 10 x 10 frames side by side, at x = 0, 10 and 20.
    engine::RefVector<engine::SpriteFrame> threeFrames() {
        writePicture("effect.png", 30, 10);
        engine::Texture2D* texture = engine::TextureCache::getInstance()->load("effect.png");
        engine::RefVector<engine::SpriteFrame> frames;
        for (int i = 0; i < 3; ++i) {
            frames.push_back(engine::SpriteFrame::createWithTexture(texture, Rect(10.f * i, 0, 10, 10)));
        }
        return frames;
    }
};

TEST_F(AnimateTest, ShowsEachFrameFromItsStartAndKeepsTheLast) {
    const auto frames = threeFrames();
    engine::Animation* animation = engine::Animation::create(frames, 0.1f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
    FrameLog* sprite = new FrameLog();
    scene()->addChild(sprite);
    sprite->release();
    engine::Action* animate = sprite->runAction(engine::Animate::create(animation));

    // 25 steps go past the 0.3 s end, which falls on step 19, so the checks below see the finished
    // state.
    for (int step = 1; step <= 25; ++step) {
        sprite->step = step;
        testsupport::runFrames(1);
    }
    // Frame i from i x 0.1 s on: the first tick is at elapsed 0, six frames of 1/60 s later 0.1 s.
    const std::vector<std::pair<int, engine::SpriteFrame*>> expected = {
        {1, frames.at(0)}, {7, frames.at(1)}, {13, frames.at(2)}};
    EXPECT_EQ(sprite->shown, expected);
    // The last frame stays on show after the action has ended and been removed.
    EXPECT_EQ(sprite->getTextureRect(), Rect(20, 0, 10, 10));
    EXPECT_EQ(sprite->runningActionCount(), 0u);
    (void)animate;
}

TEST_F(AnimateTest, FrameBoundariesReachedExactlyCountDespiteRounding) {
    // Two frames of 1/60 s make one frame of 1/30 s; the float progress lands a hair short.
    const auto frames = threeFrames();
    FrameLog* sprite = new FrameLog();
    scene()->addChild(sprite);
    sprite->release();
    sprite->runAction(engine::Animate::create(engine::Animation::create(frames, 1.f / 30)));
    for (int step = 1; step <= 10; ++step) {
        sprite->step = step;
        testsupport::runFrames(1);
    }
    std::vector<int> steps;
    for (const auto& entry : sprite->shown) steps.push_back(entry.first);
    // Each frame lasts two ticks, so changes are due at steps 1, 3 and 5; a progress value rounded
    // down would delay one of them by a step.
    EXPECT_EQ(steps, (std::vector<int>{1, 3, 5}));
}

TEST_F(AnimateTest, LoopsRestartTheFramesAndAZeroFrameAnimationEndsAtOnce) {
    const auto frames = threeFrames();
    FrameLog* sprite = new FrameLog();
    scene()->addChild(sprite);
    sprite->release();
    sprite->runAction(engine::Animate::create(engine::Animation::create(frames, 0.1f, 2)));
    for (int step = 1; step <= 40; ++step) {
        sprite->step = step;
        testsupport::runFrames(1);
    }
    std::vector<int> steps;
    for (const auto& entry : sprite->shown) steps.push_back(entry.first);
    // One pass takes 0.3 s or 18 ticks, so the second pass repeats steps 1, 7 and 13 as 19, 25 and
    // 31.
    EXPECT_EQ(steps, (std::vector<int>{1, 7, 13, 19, 25, 31}));
    EXPECT_EQ(sprite->shown.back().second, frames.at(2));

    int firedOnStep = 0;
    int step = 0;
    engine::Animation* empty = engine::Animation::create(engine::RefVector<engine::SpriteFrame>(), 0.1f);
    EXPECT_FLOAT_EQ(empty->getDuration(), 0.f);
    sprite->shown.clear();
    sprite->runAction(engine::Sequence::create(engine::Animate::create(empty),
                                               engine::CallFunc::create([&] { firedOnStep = step; })));
    step = 1;
    testsupport::runFrames(1);
    // The empty animation takes no time, so the call behind it in the sequence runs within the
    // same first tick.
    EXPECT_EQ(firedOnStep, 1);
    EXPECT_TRUE(sprite->shown.empty());
}

TEST_F(AnimateTest, DoesNothingOnANodeThatIsNotASprite) {
    const auto frames = threeFrames();
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    node->runAction(engine::Animate::create(engine::Animation::create(frames, 0.1f)));
    testsupport::runFrames(30);
    // 30 frames outlast the 0.3 s animation: on a plain node the action still runs its time and
    // finishes, without touching the node's size.
    EXPECT_EQ(node->runningActionCount(), 0u);
    EXPECT_EQ(node->getContentSize(), engine::Size::ZERO);
}

}  // namespace
