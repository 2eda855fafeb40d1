/*
 * Checks which part of a sprite a progress timer shows, as a rectangle for the bar type and as an
 * angle for the radial type. Most tests set values on the timer and read the result straight back;
 * the last one runs an action over several frames and inspects the draw record. The bar's
 * rectangle depends on rate, midpoint and percentage together, while the radial angle is checked
 * against percentage and direction.
 */
#include "engine/ui/ProgressTimer.h"

#include "engine/actions/ProgressTo.h"
#include "engine/fixtures/ResourceFolderFixture.h"
#include "engine/sprite/Sprite.h"
#include "support/engine/RenderHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::ProgressTimer;
using engine::Rect;
using engine::Vec2;

class ProgressTimerTest : public testsupport::ResourceFolderFixture {
protected:
    // The sides differ, 100 by 200, so exchanging width and height would show in the expected
    // rectangles. The type has to be set because a timer starts as radial.
    ProgressTimer* wall() {
        writePicture("img_wall.png", 100, 200);
        ProgressTimer* timer = ProgressTimer::create(engine::Sprite::create("img_wall.png"));
        timer->setType(ProgressTimer::Type::BAR);
        return timer;
    }
};

TEST_F(ProgressTimerTest, BarVisibleRectangles) {
    struct Case {
        Vec2 rate, midpoint;
        float percent;
        Rect visible;
    };
    // On each axis the visible length is size x (1 - rate + rate x percent / 100), and it starts
    // at midpoint x (size - length). For the third row the height is 200 x 0.25 = 50, starting at
    // 1 x (200 - 50) = 150.
    const Case cases[] = {
        {{0, 1}, {0.5f, 0}, 50, {0, 0, 100, 100}},        // a wall: the bottom half
        {{0, 1}, {0.5f, 0.5f}, 50, {0, 50, 100, 100}},    // the middle half
        {{0, 1}, {0.5f, 1}, 25, {0, 150, 100, 50}},       // grows down from the top
        {{1, 0}, {0, 0}, 25, {0, 0, 25, 200}},
        {{1, 0}, {1, 0}, 25, {75, 0, 25, 200}},           // grows from the right
        {{1, 1}, {0.5f, 0.5f}, 0, {50, 100, 0, 0}},
        {{0, 0}, {0.3f, 0.3f}, 0, {0, 0, 100, 200}},      // no rate: always whole
        {{0.5f, 0}, {0, 0}, 0, {0, 0, 50, 200}},          // half the rate: half is fixed
        {{-1, 2}, {-3, 4}, 50, {0, 100, 100, 100}},       // rate and midpoint clamped to (0, 1), (0, 1)
    };
    ProgressTimer* timer = wall();
    EXPECT_EQ(timer->getContentSize(), engine::Size(100, 200));
    // One timer serves all the rows; each row sets all three values, so nothing carries over from
    // the row before.
    for (const Case& c : cases) {
        timer->setBarChangeRate(c.rate);
        timer->setMidpoint(c.midpoint);
        timer->setPercentage(c.percent);
        EXPECT_EQ(timer->getVisibleRect(), c.visible) << c.rate.x << "," << c.rate.y << " " << c.midpoint.x << ","
                                                      << c.midpoint.y << " " << c.percent;
    }
}

TEST_F(ProgressTimerTest, PercentageIsClampedAndRadialSweepsClockwise) {
    ProgressTimer* timer = wall();
    // NaN compares false with everything, so a clamp made of plain comparisons can let it through;
    // it must end as 0. The infinities go to the nearer end.
    const std::pair<float, float> cases[] = {{-5, 0}, {130, 100}, {NAN, 0}, {INFINITY, 100}, {-INFINITY, 0}, {42.5f, 42.5f}};
    for (const auto& [in, out] : cases) {
        timer->setPercentage(in);
        EXPECT_EQ(timer->getPercentage(), out) << in;
    }
    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setPercentage(25);
    // A quarter of 360 degrees is 90; the reversed direction changes only the sign.
    EXPECT_FLOAT_EQ(timer->getVisibleAngle(), 90);
    timer->setReverseDirection(true);
    EXPECT_FLOAT_EQ(timer->getVisibleAngle(), -90);
}

TEST_F(ProgressTimerTest, SpriteIsAMemberAndPoolsCanInitialiseAgain) {
    ProgressTimer* timer = wall();
    engine::Sprite* sprite = timer->getSprite();
    scene()->addChild(timer);
    // The timer holds the sprite outside its child list. The sprite therefore has no parent and is
    // not running, even though the timer is in the scene.
    EXPECT_EQ(timer->getChildrenCount(), 0u);
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_FALSE(sprite->isRunning());

    // These values differ from the defaults, so the checks after the second initialisation prove
    // that it resets them.
    timer->setMidpoint(Vec2(0, 1));
    timer->setPercentage(70);
    timer->setReverseDirection(true);
    // A null sprite is accepted and counts as success; the content size falls to zero with it.
    EXPECT_TRUE(timer->initWithSprite(nullptr));
    EXPECT_EQ(timer->getSprite(), nullptr);
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
    EXPECT_EQ(timer->getMidpoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1, 1));
    EXPECT_EQ(timer->getPercentage(), 0);
    EXPECT_FALSE(timer->isReverseDirection());
    EXPECT_EQ(timer->getContentSize(), engine::Size::ZERO);

    ProgressTimer* empty = ProgressTimer::create(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getSprite(), nullptr);
}

TEST_F(ProgressTimerTest, ProgressToDrivesThePercentageAndTheBarIsDrawnClipped) {
    ProgressTimer* timer = wall();
    timer->setName("wall");
    timer->setBarChangeRate(Vec2(0, 1));
    timer->setMidpoint(Vec2(0.5f, 0));
    // With the anchor at the lower left corner, the drawn bounds start at (0, 0) and can be
    // compared with the visible rectangle directly.
    timer->setAnchorPoint(Vec2::ZERO);
    scene()->addChild(timer);
    timer->runAction(engine::ProgressTo::create(0.5f, 50));
    // The action lasts 0.5 s, which is 30 frames at 60 per second; 40 frames leave it time to
    // finish and show that it stays at its target.
    testsupport::runFrames(40);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 50);
    const engine::DrawRecord* r = testsupport::findRecord("wall");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, engine::DrawKind::ProgressTimer);
    EXPECT_EQ(r->bounds(), Rect(0, 0, 100, 100));
    EXPECT_FLOAT_EQ(r->percentage, 50);
}

}  // namespace
