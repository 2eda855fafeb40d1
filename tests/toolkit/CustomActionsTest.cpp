/*
 * Steps the toolkit's timed actions frame by frame on real nodes and checks text, tag, position
 * and rotation after exact frame counts. A score roll counts time from its first frame, while
 * jumps and moves spend that frame at their start, so 0.5 s takes 30 frames for the one and 31 for
 * the others. Several tests run other motion beside the custom action to show that the two add up.
 * The pooled tests at the end cover actions that return a node or turn a sprite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/actions/MoveActions.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/label/Label.h"
#include "ToolkitNodeFixture.h"
#include "support/engine/EngineFixture.h"
#include "toolkit/CustomActions.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

using engine::Vec2;
using testsupport::runFrames;
using testsupport::kSmall;

namespace {

class CustomActionTest : public testsupport::EngineFixture {
protected:
    engine::Node* addNode(const Vec2& at = Vec2(0, 0)) {
        engine::Node* node = engine::Node::create();
        node->setPosition(at);
        scene()->addChild(node);
        return node;
    }
    engine::Label* addLabel() {
        engine::Label* label = engine::Label::createWithTTF("0", "nofont.ttf", 20);
        scene()->addChild(label);
        return label;
    }
};

TEST_F(CustomActionTest, ScoreRollsTextAndTagAndEndsAFrameBeforeAnEngineMove) {
    engine::Label* label = addLabel();
    engine::Node* mover = addNode();
    label->runAction(ScoreJumpTo::create(0.5f, 100, 200));
    mover->runAction(engine::MoveBy::create(0.5f, Vec2(10, 0)));
    // One frame is 1/60 s of 0.5 s, so the roll stands at 100 + 100 / 30 = 103.33, shown as 103.
    runFrames(1);
    EXPECT_EQ(label->getString(), "103") << "the first frame already counts";
    runFrames(14);
    EXPECT_EQ(label->getString(), "150");
    EXPECT_EQ(label->getTag(), 150);
    runFrames(15);
    EXPECT_EQ(label->getString(), "200");
    EXPECT_EQ(label->getTag(), 200);
    EXPECT_EQ(label->runningActionCount(), 0u);
    // After 30 frames the engine move has used only 29 steps of time, since its first one counts
    // as zero; it needs one more frame to finish.
    EXPECT_EQ(mover->runningActionCount(), 1u);
    runFrames(1);
    EXPECT_EQ(mover->runningActionCount(), 0u);
}

TEST_F(CustomActionTest, ScoreCountingDownTruncatesTowardsZero) {
    engine::Label* label = addLabel();
    label->runAction(ScoreJumpTo::create(0.5f, 200, 100));
    runFrames(1, 0.252f);  // t = 0.504: 149.6 on the way down
    EXPECT_EQ(label->getString(), "149");
    EXPECT_EQ(label->getTag(), 149);
    // The first roll is still running and reaches its end in the coming frame too; the text must
    // come from this later one.
    label->runAction(ScoreJumpTo::create(0.5f, -100, -200));
    runFrames(1, 0.252f);
    EXPECT_EQ(label->getString(), "-150") << "-150.4 truncates towards zero, not down";
}

// The action still runs out its time and is removed, but it leaves the tag alone when there is no
// label to write to.
TEST_F(CustomActionTest, ScoreOnANodeThatIsNotALabelDoesNothing) {
    engine::Node* node = addNode();
    node->setTag(7);
    node->runAction(ScoreJumpTo::create(0.1f, 0, 50));
    runFrames(10);
    EXPECT_EQ(node->getTag(), 7);
    EXPECT_EQ(node->runningActionCount(), 0u);
    ScoreJumpTo* copy = ScoreJumpTo::create(0.5f, 1, 2)->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.5f);
}

TEST_F(CustomActionTest, JumpAddsOtherMotionAndKeepsItsHopHeight) {
    engine::Node* node = addNode();
    float other = 0.0f;
    // A repeat count of 59 means 60 runs, so the drift adds 60 x 50 / 60 = 50 points upwards in
    // total.
    node->schedule(
        [node, &other](float) {
            node->setPosition(node->getPosition() + Vec2(0, 50.0f / 60.0f));
            other += 50.0f / 60.0f;
        },
        0.0f, 59, 0.0f, "drift");
    node->runAction(JumpToCustom::create(1.0f, Vec2(300, 0), 100.0f, 1, false));
    runFrames(31);  // t = 0.5
    EXPECT_NEAR(node->getPositionX(), 150.0f, 0.01f);
    // Halfway through a single hop the node is at the top, so subtracting the drift so far must
    // leave the full height of 100.
    EXPECT_NEAR(node->getPositionY() - other, 100.0f, 0.01f);
    runFrames(40);
    EXPECT_NEAR(node->getPositionX(), 300.0f, 1e-3f);
    // The hop has come back to zero by now, and only the 50 points of drift remain.
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3f);
}

TEST_F(CustomActionTest, NoJumpsIsAStraightLineAndRotationPointsBack) {
    engine::Node* node = addNode(Vec2(10, 20));
    node->runAction(JumpByCustom::create(0.5f, Vec2(300, 60), 100.0f, 0, true));
    for (int frame = 0; frame < 31; ++frame) {
        runFrames(1);
        const Vec2 p = node->getPosition();
        // With zero jumps the height of 100 has no effect, and each point lies on the line of
        // slope 60 / 300 = 0.2 through the start.
        EXPECT_NEAR(p.y - 20.0f, (p.x - 10.0f) * 0.2f, 1e-3f) << "frame " << frame;
    }
    EXPECT_NEAR(node->getPositionX(), 310.0f, 1e-3f);

    engine::Node* runner = addNode();
    runner->runAction(JumpToCustom::create(0.5f, Vec2(300, 0), 0.0f, 0, true));
    runFrames(5);
    // Travel to the right gives -90 degrees here.
    EXPECT_NEAR(runner->getRotation(), -90.0f, 1e-3f);
}

TEST_F(CustomActionTest, CreateCloneAndReverse) {
    // Zero jumps is a valid straight line, but a negative count is refused with null.
    EXPECT_EQ(JumpByCustom::create(1.0f, Vec2(1, 1), 10.0f, -1, false), nullptr);
    EXPECT_EQ(JumpToCustom::create(1.0f, Vec2(1, 1), 10.0f, -2, false), nullptr);

    JumpToCustom* to = JumpToCustom::create(0.5f, Vec2(200, 40), 80.0f, 2, false);
    // A jump to a fixed point has no reverse, unlike the relative jump below.
    EXPECT_EQ(to->reverse(), nullptr);
    engine::Node* a = addNode(Vec2(5, 5));
    engine::Node* b = addNode(Vec2(5, 5));
    a->runAction(to);
    // The clone is taken after the original has started on the other node, so it must carry the
    // settings and none of the progress. Both nodes start at the same point and must then match
    // exactly in each frame.
    b->runAction(to->clone());
    for (int frame = 0; frame < 32; ++frame) {
        runFrames(1);
        EXPECT_EQ(a->getPosition(), b->getPosition()) << "frame " << frame;
    }
    EXPECT_NEAR(a->getPositionX(), 200.0f, 1e-3f);

    JumpByCustom* by = JumpByCustom::create(0.5f, Vec2(100, 0), 30.0f, 1, false);
    engine::Node* c = addNode(Vec2(0, 0));
    // The relative jump followed by its reverse must end where it began; 70 frames leave room for
    // both halves of 0.5 s.
    c->runAction(engine::Sequence::create(by, by->reverse()));
    runFrames(70);
    EXPECT_NEAR(c->getPositionX(), 0.0f, 1e-3f);
    EXPECT_NEAR(c->getPositionY(), 0.0f, 1e-3f);
}

TEST_F(CustomActionTest, MoveHookReceivesPointsOnThePath) {
    engine::Node* node = addNode(Vec2(100, 100));
    std::vector<Vec2> points;
    node->runAction(MoveByCustom::create(0.5f, Vec2(300, -60), [&](Vec2 p) { points.push_back(p); }));
    runFrames(40);
    // The start point plus 30 steps makes 31 calls, with steps of 300 / 30 = 10 across and -60 /
    // 30 = -2 up.
    ASSERT_EQ(points.size(), 31u);
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_NEAR(points[k].x, 100.0f + 10.0f * static_cast<float>(k), 1e-3f) << k;
        EXPECT_NEAR(points[k].y, 100.0f - 2.0f * static_cast<float>(k), 1e-3f) << k;
    }
    // With a hook set, the action only reports points and leaves the node where it was.
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));

    // Motion from elsewhere still reaches the hook, once: the reported point is the path
    // plus what moved the node, not a per-frame step of either. The engine move steps after
    // the custom one in each frame, so the hook sees it one frame late.
    engine::Node* drifting = addNode(Vec2(0, 0));
    std::vector<Vec2> seen;
    drifting->runAction(MoveByCustom::create(0.5f, Vec2(60, 0), [&](Vec2 p) { seen.push_back(p); }));
    drifting->runAction(engine::MoveBy::create(0.5f, Vec2(0, 30)));
    runFrames(40);
    ASSERT_EQ(seen.size(), 31u);
    for (std::size_t k = 0; k < seen.size(); ++k) {
        EXPECT_NEAR(seen[k].x, 2.0f * static_cast<float>(k), 1e-3f) << k;
        // The engine move adds 30 / 30 = 1 point per frame after a first step of zero, and the
        // hook sees it a frame later: 0, 0, 1, 2 and so on up to 29.
        EXPECT_NEAR(seen[k].y, k == 0 ? 0.0f : static_cast<float>(k - 1), 1e-3f) << k;
    }
    EXPECT_NEAR(drifting->getPositionX(), 0.0f, 1e-3f);
    EXPECT_NEAR(drifting->getPositionY(), 30.0f, 1e-3f);
}

TEST_F(CustomActionTest, MoveWithoutHookMovesAndStacks) {
    engine::Node* node = addNode(Vec2(0, 0));
    // Without a hook the action moves the node itself, here along x while the engine move handles
    // y.
    node->runAction(MoveToCustom::create(0.5f, Vec2(60, 0), nullptr));
    node->runAction(engine::MoveBy::create(0.5f, Vec2(0, 30)));
    runFrames(40);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 30.0f, 1e-3f);

    std::vector<Vec2> points;
    engine::Node* hooked = addNode(Vec2(10, 0));
    hooked->runAction(MoveToCustom::create(0.5f, Vec2(40, 0), [&](Vec2 p) { points.push_back(p); }));
    runFrames(40);
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points.back().x, 40.0f, 1e-3f);
    // The reported path ends at the absolute target of 40, yet the node never left its start.
    EXPECT_EQ(hooked->getPosition(), Vec2(10, 0));
}

// The timed actions that give a pooled node back or turn an auto-rotating sprite.
class PooledActionTest : public testsupport::ToolkitNodeFixture {
protected:
    WPoolManager* pools() { return WPoolManager::getInstance(); }
};

TEST_F(PooledActionTest, SequenceEndingInCleanUpReturnsItsNodeOnce) {
    WSprite* sprite = WSprite::create(kSmall);
    scene()->addChild(sprite);
    int hooks = 0;
    pools()->funcOnCleanObject = [&](const engine::RefVector<engine::Node>&) { ++hooks; };
    // The extra reference keeps the action alive after the sequence is stopped, so it can be run a
    // second time below.
    engine::RefPtr<AutoCleanObject> clean(AutoCleanObject::create());
    // The trailing delay shows that cleaning up in the middle of a sequence ends it: the last part
    // must not keep running on a parked sprite.
    sprite->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), clean.get(), engine::DelayTime::create(0.1f)));
    frames(20);
    EXPECT_EQ(hooks, 1);
    EXPECT_TRUE(pools()->isParked(sprite));
    EXPECT_EQ(sprite->runningActionCount(), 0u) << "the reset stopped the sequence";
    clean->update(1.0f);  // a stray second run does nothing
    EXPECT_EQ(hooks, 1);
    // The callback captures a local counter by reference and the pool manager outlives this test,
    // so it has to be removed here.
    pools()->funcOnCleanObject = nullptr;

    // Held by a reference so that the parent can still be read after the node leaves the scene.
    engine::RefPtr<engine::Node> other(engine::Node::create());
    scene()->addChild(other.get());
    other->runAction(AutoCleanObject::create()->clone());
    frames(2);
    EXPECT_EQ(other->getParent(), nullptr) << "an unpooled node is removed";
}

TEST_F(PooledActionTest, MoveTurnsAnAutoRotatingSprite) {
    WSprite* sprite = WSprite::create(kSmall);
    scene()->addChild(sprite);
    sprite->setPosition(Vec2(100, 100));
    sprite->setAutomaticRotate(true);
    sprite->runAction(MoveByCustom::create(0.5f, Vec2(0, -300), nullptr));
    frames(5);
    // Straight down is half a turn, and 180 and -180 are the same direction, so the sign is
    // ignored.
    EXPECT_FLOAT_EQ(std::fabs(sprite->getRotation()), 180.0f);
    frames(40);
    EXPECT_EQ(sprite->getPosition(), Vec2(100, -200));
}

}  // namespace
