// Press and release effects, image switching and toggles of the pooled button, read after
// the effect actions have run their course.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ToolkitNodeFixture.h"
#include "engine/math/Vec3.h"
#include "engine/image/Texture2D.h"
#include "toolkit/WButtonSprite.h"

using engine::Color3B;
using engine::Vec2;
using engine::Vec3;

namespace testsupport {
namespace {

// Buttons are placed here and touches land here, so it is also the zero point for the offsets in
// Look.
const Vec2 kCentre(540.0f, 960.0f);

// The file name of the picture a sprite actually shows ("" without one).
std::string shownPicture(const WSprite* sprite) {
    if (sprite->getTexture() == nullptr) {
        return "";
    }
    const std::string& path = sprite->getTexture()->getPath();
    // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole path comes
    // back as the name.
    return path.substr(path.find_last_of('/') + 1);
}

class ButtonTest : public ToolkitNodeFixture {
protected:
    WButtonSprite* addButton() {
        WButtonSprite* button = WButtonSprite::create(kNormal, kPressed);
        button->setPosition(kCentre);
        // The callback captures the fixture, so the taps of all buttons in one test add up in a
        // single counter.
        button->setOnTouchFunc([this] { ++taps; });
        scene()->addChild(button);
        return button;
    }

    int taps = 0;
};

// The state a button should settle in. The offset is measured from kCentre, and only x and y of
// the rotation are compared.
struct Look {
    float scale;
    Color3B color;
    Vec3 rotation;
    Vec2 offset;
};

// Angles compared on the circle: a turn back may end at 360 instead of 0.
void expectAngle(float actual, float expected) {
    // The remainder folds full turns away, and the smaller of the two arcs is taken: 359.9995
    // against 0 gives min(359.9995, 0.0005), which passes, where a plain difference would fail.
    float diff = std::fmod(std::fabs(actual - expected), 360.0f);
    EXPECT_LT(std::min(diff, 360.0f - diff), 1e-3f) << actual << " vs " << expected;
}

void expectLook(const WButtonSprite* button, const Look& look) {
    EXPECT_NEAR(button->getScaleX(), look.scale, 1e-4);
    EXPECT_NEAR(button->getScaleY(), look.scale, 1e-4);
    EXPECT_EQ(button->getColor(), look.color);
    const Vec3 rotation = button->getRotation3D();
    expectAngle(rotation.x, look.rotation.x);
    expectAngle(rotation.y, look.rotation.y);
    EXPECT_NEAR(button->getPositionX() - kCentre.x, look.offset.x, 1e-4);
    EXPECT_NEAR(button->getPositionY() - kCentre.y, look.offset.y, 1e-4);
}

TEST_F(ButtonTest, EffectsAfterPressAndAfterRelease) {
    const Color3B white = Color3B::WHITE;
    const Vec3 flat(0, 0, 0);
    // One effect with its setEffect value and the scale the button has beforehand, then the looks
    // expected while held and after release.
    struct Row {
        int type;
        float value;
        float base;
        Look pressed;
        Look released;
    };
    // The pictures are 60 points high: effects 5 and 6 move by 6 by default.
    const Row rows[] = {
        {0, 1.0f, 1.0f, {1.0f, white, flat, {0, 0}}, {1.0f, white, flat, {0, 0}}},
        {1, 1.0f, 0.8f, {0.84f, white, flat, {0, 0}}, {0.8f, white, flat, {0, 0}}},
        {1, 1.2f, 1.0f, {1.2f, white, flat, {0, 0}}, {1.0f, white, flat, {0, 0}}},
        {2, 1.0f, 1.0f, {0.95f, white, flat, {0, 0}}, {1.0f, white, flat, {0, 0}}},
        {3, 1.0f, 1.0f, {1.05f, white, flat, {0, 0}}, {1.0f, white, flat, {0, 0}}},
        {4, 1.0f, 0.5f, {0.475f, white, flat, {0, 0}}, {0.5f, white, flat, {0, 0}}},
        {5, 1.0f, 1.0f, {1.0f, white, flat, {0, 6}}, {1.0f, white, flat, {0, 0}}},
        {5, 0.5f, 1.0f, {1.0f, white, flat, {0, 30}}, {1.0f, white, flat, {0, 0}}},
        {6, 1.0f, 1.0f, {1.0f, white, flat, {0, -6}}, {1.0f, white, flat, {0, 0}}},
        {7, 1.0f, 1.0f, {1.0f, Color3B::GRAY, flat, {0, 0}}, {1.0f, white, flat, {0, 0}}},
        {8, 1.0f, 1.0f, {1.0f, white, Vec3(0, 180, 0), {0, 0}}, {1.0f, white, flat, {0, 0}}},
        {9, 1.0f, 1.0f, {1.0f, white, flat, {0, 0}}, {1.0f, white, flat, {0, 0}}},
    };
    // Scales are relative to the base: effect 4 on 0.5 gives 0.5 * 0.95 = 0.475. For effects 1, 5
    // and 6 a value of 1.0 yields the default strength, so effect 1 on 0.8 gives 0.8 * 1.05 =
    // 0.84, while effect 5 with 0.5 moves by half the height, 60 * 0.5 = 30.
    for (const Row& row : rows) {
        SCOPED_TRACE("effect " + std::to_string(row.type) + " value " + std::to_string(row.value));
        WButtonSprite* button = addButton();
        button->setScale(row.base);
        button->setEffect(row.type, row.value);
        // The counter belongs to the fixture, so it must restart for the check of exactly one tap
        // per row.
        taps = 0;

        press(1, kCentre);
        // Thirty frames let the press action finish; reading sooner could catch a scale or angle
        // still on its way.
        frames(30);
        expectLook(button, row.pressed);
        EXPECT_EQ(shownPicture(button), kPressed);
        release(1, kCentre);
        frames(30);
        expectLook(button, row.released);
        EXPECT_EQ(shownPicture(button), kNormal);
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(button->getBaseScale(), row.base) << "the effect actions never change the base scale";

        // Each row puts its button on the same spot, so the old one has to go before the next row
        // presses there.
        button->removeFromParent();
    }
}

TEST_F(ButtonTest, MovingEffectsDoNotDriftInOneClickMode) {
    for (int type : {5, 6}) {
        SCOPED_TRACE(type);
        WButtonSprite* button = addButton();
        button->enableOneClick(true);
        button->setEffect(type, 1.0f);
        // Repeating the tap makes a leftover visible: any part of the move not taken back would
        // add up over three rounds, and the position is compared exactly.
        for (int i = 0; i < 3; ++i) {
            tap(kCentre);
            frames(10);
        }
        EXPECT_EQ(button->getPosition(), kCentre);
        button->removeFromParent();
    }
    // Two effects with three taps each; the counter is not reset between them.
    EXPECT_EQ(taps, 6);

    // A press move is undone even when the effect was changed before the release.
    WButtonSprite* button = addButton();
    button->setEffect(6, 1.0f);
    press(1, kCentre);
    // No frames() call stands between press and check, so the move must be in place once press()
    // returns.
    EXPECT_EQ(button->getPosition(), kCentre + Vec2(0, -6));
    button->setEffect(2, 1.0f);
    release(1, kCentre);
    EXPECT_EQ(button->getPosition(), kCentre);
}

TEST_F(ButtonTest, ToggleAlternatesOnEveryCompletedRelease) {
    WButtonSprite* toggle = addButton();
    // Passing false turns the button into a toggle: a release no longer restores the normal
    // picture but switches to the other one.
    toggle->enableChangeFrame(false);
    ASSERT_EQ(shownPicture(toggle), kNormal);

    // Starting from the normal picture, three flips end on the pressed one, which is why
    // isFrameFirst is false afterwards.
    const char* expected[] = {kPressed, kNormal, kPressed};
    for (const char* picture : expected) {
        tap(kCentre);
        EXPECT_EQ(shownPicture(toggle), picture);
    }
    EXPECT_EQ(taps, 3);
    EXPECT_FALSE(toggle->isFrameFirst());

    // This is the fourth flip, so the normal picture returns, yet the tap count stays at 3 because
    // the finger lifted away from the button.
    press(1, kCentre);
    moveTo(1, kCentre + Vec2(300, 0));
    release(1, kCentre + Vec2(300, 0));
    EXPECT_EQ(shownPicture(toggle), kNormal) << "a release outside still flips the toggle";
    EXPECT_EQ(taps, 3);
    EXPECT_TRUE(toggle->isFrameFirst());
}

TEST_F(ButtonTest, AButtonHiddenWhilePressedShowsItsNormalImageAfterwards) {
    WButtonSprite* button = addButton();
    press(1, kCentre);
    ASSERT_EQ(shownPicture(button), kPressed);
    button->setVisible(false);
    // The release arrives while the button is invisible: it must restore the picture but not count
    // as a tap.
    release(1, kCentre);
    EXPECT_EQ(shownPicture(button), kNormal);
    EXPECT_EQ(taps, 0);
}

TEST_F(ButtonTest, ACancelledPressIsUndoneWithoutATapOrAToggle) {
    WButtonSprite* button = addButton();
    button->setEffect(2, 1.0f);
    press(1, kCentre);
    frames(30);
    ASSERT_NEAR(button->getScaleX(), 0.95f, 1e-4);
    cancel(1, kCentre);
    frames(30);
    EXPECT_NEAR(button->getScaleX(), 1.0f, 1e-4);
    EXPECT_EQ(shownPicture(button), kNormal);
    EXPECT_EQ(taps, 0);

    WButtonSprite* toggle = addButton();
    toggle->enableChangeFrame(false);
    // The first button still lies at kCentre, so the toggle is raised above it to be the one that
    // takes the touch.
    toggle->setLocalZOrder(5);
    press(2, kCentre);
    cancel(2, kCentre);
    // Unlike a release outside the button, a cancel leaves the toggle where it was.
    EXPECT_EQ(shownPicture(toggle), kNormal);
    EXPECT_TRUE(toggle->isFrameFirst());
    EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace testsupport
