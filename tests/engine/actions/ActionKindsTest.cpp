/*
 * Runs actions on nodes for a fixed number of frames and compares the resulting position, scale,
 * colour, rotation or percentage with values worked out by hand. An action's first frame only
 * starts it at progress 0, and each later frame adds 1/60 s, so a 0.5 s action is halfway after 16
 * frames and finished after 31. Most tests make a node in the fixture's scene, run actions on it,
 * step the frames and read the node back. The easing and reverse checks mostly inspect the action
 * objects without running them.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

using engine::Action;
using engine::Node;
using engine::RefPtr;
using engine::Vec2;
using engine::Vec3;

namespace {

class ActionKinds : public testsupport::EngineFixture {
protected:
    // The node has to be in the scene for its actions to advance, and the scene's reference keeps
    // the returned raw pointer valid after the creation's autorelease is drained.
    Node* fresh() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
};

TEST_F(ActionKinds, MovesAndJumpsStackWithOtherMotion) {
    Node* node = fresh();
    node->runAction(engine::MoveBy::create(0.5f, Vec2(100, 0)));
    node->runAction(engine::MoveBy::create(0.5f, Vec2(0, 50)));
    // Each action adds its own change instead of writing an absolute position, so the three can
    // share the node. Halfway, x is 50 from the first move less 10 from the jump, and y is 25 from
    // the second move alone, as the jump is back on the ground.
    node->runAction(engine::JumpBy::create(0.5f, Vec2(-20, 0), 30.0f, 2));
    testsupport::runFrames(16);  // halfway: t = 0.5, each jump has landed once
    EXPECT_NEAR(node->getPositionX(), 50.0f - 10.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 25.0f, 1e-3f);
    testsupport::runFrames(15);
    EXPECT_NEAR(node->getPositionX(), 80.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3f);

    // A jump at a quarter of a hop is at its full height.
    Node* jumper = fresh();
    // Two hops in 1 s make each hop 0.5 s long, so 15 steps (0.25 s) reach the top of the first
    // one, with x at 60 * 0.25 = 15.
    jumper->runAction(engine::JumpTo::create(1.0f, Vec2(60, 0), 40.0f, 2));
    testsupport::runFrames(16);  // t = 0.25
    EXPECT_NEAR(jumper->getPositionX(), 15.0f, 1e-3f);
    EXPECT_NEAR(jumper->getPositionY(), 40.0f, 1e-3f);

    // MoveTo fixes its delta at start; a Place during the move shifts the rest of it.
    Node* mover = fresh();
    mover->setPosition(10, 10);
    mover->runAction(engine::MoveTo::create(0.5f, Vec2(110, 10)));
    testsupport::runFrames(16);
    mover->runAction(engine::Place::create(Vec2(0, 0)));
    // The move needs 31 frames in all and gets 32, so it has ended by the check. The place was
    // added later than the move and therefore steps after it within frame 17.
    testsupport::runFrames(16);
    // Frame 17 moved it to 10 + 100 * 16/30 before the place took it to 0; the rest of the
    // move (100 * 14/30) follows from there.
    EXPECT_NEAR(mover->getPositionX(), 100.0f * 14 / 30, 1e-3f);
    // A negative jump count is refused at creation with null.
    EXPECT_EQ(engine::JumpBy::create(1.0f, Vec2(1, 1), 1.0f, -1), nullptr);
}

TEST_F(ActionKinds, PropertyActionsInterpolateFromTheValueAtStart) {
    Node* node = fresh();
    node->setScale(2.0f);
    node->setOpacity(100);
    node->setColor(engine::Color3B(0, 100, 200));
    node->setRotation(350);
    node->runAction(engine::ScaleTo::create(0.5f, 1.0f, 3.0f));
    node->runAction(engine::FadeOut::create(0.5f));
    node->runAction(engine::TintTo::create(0.5f, 255, 0, 100));
    node->runAction(engine::RotateTo::create(0.5f, 10));  // the short way: +20
    // Halfway, each property sits midway between the value set above and its target: scale x from
    // 2 to 1 gives 1.5, scale y from 2 to 3 gives 2.5, and opacity from 100 to 0 gives 50.
    testsupport::runFrames(16);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.5f);
    EXPECT_EQ(node->getOpacity(), 50);
    // Red is halfway from 0 to 255, which is 127.5 and must round up to 128 rather than be cut to
    // 127.
    EXPECT_EQ(node->getColor(), engine::Color3B(128, 50, 150));
    EXPECT_NEAR(node->getRotation(), 360.0f, 1e-3f);
    testsupport::runFrames(15);
    EXPECT_EQ(node->getOpacity(), 0);
    // The rotation is not wrapped while it turns: it passes 360 and ends at 370, so the check
    // reduces it to 10.
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.0f), 10.0f, 1e-3f);

    struct Turn {
        float from, to, halfway;
    };
    // The turn takes the shorter direction, and an exact half turn goes the positive way, even for
    // 0 to -180. Whole turns in the start value are kept: 720 to 90 adds 90 to 720, so halfway is
    // 765, not 45.
    for (const Turn& turn : {Turn{10, 350, 0}, Turn{0, 180, 90}, Turn{0, -180, 90}, Turn{720, 90, 765},
                             Turn{-90, 90, 0}}) {
        Node* n = fresh();
        n->setRotation(turn.from);
        n->runAction(engine::RotateTo::create(1.0f, turn.to));
        testsupport::runFrames(31);
        EXPECT_NEAR(n->getRotation(), turn.halfway, 1e-3f) << turn.from << " -> " << turn.to;
    }
}

TEST_F(ActionKinds, ScaleToNeverGoesThroughTheVirtualUniformSetter) {
    class Button : public Node {
    public:
        // Records the last scale set through this override, so a scale action that called it would
        // change base as well.
        void setScale(float s) override {
            base = s;
            Node::setScale(s);
        }
        float base = 1.0f;
    };
    auto* button = new Button();
    scene()->addChild(button);
    // Drops the reference that came with new; the scene's reference now keeps the button alive.
    button->release();
    button->setScale(0.8f);
    button->runAction(engine::ScaleTo::create(0.1f, 1.2f));
    testsupport::runFrames(10);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.2f);
    // The action has scaled the node to 1.2, yet base still holds the 0.8 set by hand, so a
    // subclass can keep its resting scale apart from an animated one.
    EXPECT_FLOAT_EQ(button->base, 0.8f);
}

TEST_F(ActionKinds, MotionGoesThroughTheVirtualPositionSetter) {
    class Row : public Node {
    public:
        void setPosition(const Vec2& p) override {
            ++calls;
            Node::setPosition(p);
        }
        int calls = 0;
    };
    auto* row = new Row();
    scene()->addChild(row);
    row->release();
    // The zero-length jump must still deliver its end position, and it starts from where the place
    // left the node.
    row->runAction(engine::Sequence::create(engine::MoveBy::create(0.05f, Vec2(3, 0)),
                                            engine::Place::create(Vec2(1, 1)),
                                            engine::JumpTo::create(0.0f, Vec2(5, 5), 1.0f, 1)));
    testsupport::runFrames(5);
    // The 0.05 s move sets the position on 4 frames, at progress 0, 1/3, 2/3 and 1; the place and
    // the jump add one call each.
    EXPECT_EQ(row->calls, 4 + 1 + 1);
    EXPECT_EQ(row->getPosition(), Vec2(5, 5));
}

TEST_F(ActionKinds, EasingCurvesHitKnownValues) {
    // One inner action can serve all the wrappers because none of them is run; only their curve
    // functions are called.
    auto* inner = engine::DelayTime::create(1.0f);
    struct Case {
        const char* name;
        engine::ActionEase* ease;
        float t;
        float expected;
    };
    // The exponential curves are powers of two: "exp in" at 0.5 is 2^-5 = 0.03125. At progress 0
    // that formula would give 2^-10, about 0.001, so the rows at 0 and 1 check that the ends are
    // exact. Back and elastic curves may leave the range 0 to 1, hence the negative values and
    // those above 1.
    const Case cases[] = {
        {"in 2", engine::EaseIn::create(inner, 2.0f), 0.5f, 0.25f},
        {"out 2", engine::EaseOut::create(inner, 2.0f), 0.25f, 0.5f},
        {"exp in", engine::EaseExponentialIn::create(inner), 0.5f, 0.03125f},
        {"exp in 0", engine::EaseExponentialIn::create(inner), 0.0f, 0.0f},
        {"exp out", engine::EaseExponentialOut::create(inner), 0.5f, 0.96875f},
        {"exp out 1", engine::EaseExponentialOut::create(inner), 1.0f, 1.0f},
        {"exp in-out", engine::EaseExponentialInOut::create(inner), 0.25f, 0.015625f},
        {"exp in-out late", engine::EaseExponentialInOut::create(inner), 0.75f, 0.984375f},
        {"back in", engine::EaseBackIn::create(inner), 0.5f, -0.0876975f},
        {"back out", engine::EaseBackOut::create(inner), 0.5f, 1.0876975f},
        {"elastic out", engine::EaseElasticOut::create(inner), 0.5f, 1.015625f},
        {"elastic in", engine::EaseElasticIn::create(inner), 0.5f, -0.015625f},
        {"elastic in-out", engine::EaseElasticInOut::create(inner), 0.25f, -0.0078125f},
        {"elastic out 0", engine::EaseElasticOut::create(inner, 0.6f), 0.0f, 0.0f},
        {"elastic in 1", engine::EaseElasticIn::create(inner, 0.6f), 1.0f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.ease->ease(c.t), c.expected, 1e-5f) << c.name;
}

TEST_F(ActionKinds, ReversesAndClones) {
    // Relative actions reverse; absolute ones give null.
    Node* node = fresh();
    // The reversed sequence undoes both children: x goes -10 - 2 = -12 and y goes -5. It lasts 0.2
    // s, so 20 frames are more than enough.
    node->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(10, 5)),
                                             engine::JumpBy::create(0.1f, Vec2(2, 0), 5, 1))
                        ->reverse());
    testsupport::runFrames(20);
    EXPECT_NEAR(node->getPositionX(), -12.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), -5.0f, 1e-3f);

    EXPECT_EQ(engine::MoveTo::create(1, Vec2())->reverse(), nullptr);
    EXPECT_EQ(engine::JumpTo::create(1, Vec2(), 1, 1)->reverse(), nullptr);
    EXPECT_EQ(engine::ScaleTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(engine::FadeTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(engine::Place::create(Vec2())->reverse(), nullptr);
    EXPECT_EQ(engine::ProgressTo::create(1, 50)->reverse(), nullptr);
    EXPECT_EQ(engine::RepeatForever::create(engine::DelayTime::create(1))->reverse(), nullptr);
    // One child without a reverse makes the whole sequence irreversible, although the delay alone
    // could be reversed.
    EXPECT_EQ(engine::Sequence::create(engine::DelayTime::create(1), engine::MoveTo::create(1, Vec2()))->reverse(),
              nullptr);
    // The casts check two things at once: a null reverse and a reverse of the wrong type both come
    // out as null.
    EXPECT_NE(dynamic_cast<engine::FadeOut*>(engine::FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<engine::FadeIn*>(engine::FadeOut::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<engine::Hide*>(engine::Show::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<engine::Show*>(engine::Hide::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<engine::CallFunc*>(engine::CallFunc::create(nullptr)->reverse()), nullptr);

    // An eased move leaves by its reverse: the opposite family over the negated move.
    auto* banner = engine::EaseElasticOut::create(engine::MoveBy::create(0.5f, Vec2(0, -100)), 0.6f);
    // The period has to carry over to the opposite curve, or the banner would swing differently on
    // its way out.
    auto* leave = dynamic_cast<engine::EaseElasticIn*>(banner->reverse());
    ASSERT_NE(leave, nullptr);
    EXPECT_FLOAT_EQ(leave->getPeriod(), 0.6f);
    auto* leaveMove = dynamic_cast<engine::MoveBy*>(leave->getInnerAction());
    ASSERT_NE(leaveMove, nullptr);
    Node* b = fresh();
    b->runAction(leave);
    testsupport::runFrames(31);
    EXPECT_NEAR(b->getPositionY(), 100.0f, 1e-3f);
    auto* d = engine::DelayTime::create(1);
    EXPECT_NE(dynamic_cast<engine::EaseOut*>(engine::EaseIn::create(d, 3)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<engine::EaseIn*>(engine::EaseOut::create(d, 3)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<engine::EaseBackIn*>(engine::EaseBackOut::create(d)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<engine::EaseExponentialOut*>(engine::EaseExponentialIn::create(d)->reverse()), nullptr);
    // An in-out curve has no opposite family, so its reverse keeps the same type.
    EXPECT_NE(dynamic_cast<engine::EaseElasticInOut*>(engine::EaseElasticInOut::create(d)->reverse()), nullptr);

    // A clone runs like the original, independently.
    auto* original = engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(7, 0)),
                                              engine::RotateBy::create(0.1f, 45));
    Node* x = fresh();
    Node* y = fresh();
    x->runAction(original);
    // The clone is needed because one instance can run on only one target at a time. Both start on
    // the same frame, so their positions can be compared exactly after the 13 frames they take.
    y->runAction(original->clone());
    testsupport::runFrames(15);
    EXPECT_EQ(x->getPosition(), y->getPosition());
    EXPECT_FLOAT_EQ(y->getRotation(), 45.0f);
    EXPECT_FLOAT_EQ(y->getYAxisRotation(), 45.0f);
}

TEST_F(ActionKinds, RotationsApartAndIn3D) {
    Node* flag = fresh();
    // Two angles turn the x and y axes separately, while a Vec3 sets a full 3D rotation; both must
    // land exactly on the target.
    flag->runAction(engine::RotateTo::create(0.5f, 10, -20));
    Node* button = fresh();
    button->runAction(engine::RotateTo::create(0.5f, Vec3(0, 180, 0)));
    testsupport::runFrames(31);
    EXPECT_FLOAT_EQ(flag->getXAxisRotation(), 10);
    EXPECT_FLOAT_EQ(flag->getYAxisRotation(), -20);
    EXPECT_EQ(button->getRotation3D(), Vec3(0, 180, 0));
}

TEST_F(ActionKinds, ProgressToDrivesAPercentageTargetAndIgnoresOthers) {
    // The action reaches the bar through the PercentageTarget interface, so any node that
    // implements it can be driven.
    class Bar : public Node, public engine::PercentageTarget {
    public:
        void setPercentage(float p) override { percent = p; }
        float getPercentage() const override { return percent; }
        float percent = 20.0f;
    };
    auto* bar = new Bar();
    scene()->addChild(bar);
    bar->release();
    bar->runAction(engine::ProgressTo::create(0.5f, 100.0f));
    Node* plain = fresh();
    plain->runAction(engine::ProgressTo::create(0.5f, 100.0f));
    testsupport::runFrames(16);
    // Halfway from the starting 20 to 100 is 60; starting from 0 would give 50.
    EXPECT_FLOAT_EQ(bar->percent, 60.0f);
    testsupport::runFrames(15);
    EXPECT_FLOAT_EQ(bar->percent, 100.0f);
    // The plain node's action ran for 31 frames but logged once, so the message is not repeated on
    // each step.
    EXPECT_EQ(logs().count("ProgressTo: the target is not a progress display; nothing to do"), 1);
}

}  // namespace
