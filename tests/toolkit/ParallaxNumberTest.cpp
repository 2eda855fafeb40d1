/*
 * Drives a tiled scrolling background and a picture-digit number through the engine's frame loop,
 * using PNG files the tests write themselves. Picture sizes are chosen so that tile counts,
 * offsets and content sizes can be worked out by hand. The scrolling tests add the node to the
 * scene, set a speed, run a known number of frames and compare tile positions with speed times
 * frames. The number tests need no frames, since the digits are laid out as soon as the number is
 * set.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PictureFolder.h"
#include "support/engine/EngineFixture.h"
#include "toolkit/WNumberSprite.h"
#include "toolkit/WParallax.h"

using engine::Vec2;
using testsupport::runFrames;

namespace {

class ParallaxTest : public testsupport::EngineFixture {
protected:
    // Built before SetUp and destroyed after TearDown, so the search path points at this folder
    // for the whole test body.
    testsupport::PictureFolder pictures;
};

// Smallest tile Y. With no tiles it returns the 1e9 start value, which fails a comparison with a
// real position.
float lowestTop(const WParallax* p) {
    float low = 1e9f;
    for (engine::Sprite* t : p->getTiles()) low = std::min(low, t->getPositionY());
    return low;
}

TEST_F(ParallaxTest, TilesCoverTheViewScrollAndWrap) {
    pictures.picture("sky.png", 100, 500);
    WParallax* sky = WParallax::create("sky.png");  // towards -Y
    ASSERT_NE(sky, nullptr);
    scene()->addChild(sky);
    ASSERT_EQ(sky->getTiles().size(), 5u) << "1920 / 500 rounded up, plus one to scroll in";
    float covered = 0.0f;
    for (engine::Sprite* t : sky->getTiles()) covered += t->getContentSize().height;
    EXPECT_GE(covered, 1920.0f);
    EXPECT_EQ(sky->getContentSize(), engine::Size(100, 500));

    // Speed counts per frame: 3 frames at 10 give 30, so the tile that began at 500 stands at 470.
    sky->setSpeed(10.0f);
    runFrames(3);
    EXPECT_FLOAT_EQ(sky->getPositionMove(), 30.0f);
    EXPECT_FLOAT_EQ(sky->getTiles().at(0)->getPositionY(), -30.0f);
    EXPECT_FLOAT_EQ(sky->getTiles().at(1)->getPositionY(), 470.0f);

    // 50 frames in total move tile 0 to -500, so it spans -500..0. Adding the loop length, 5 * 500
    // = 2500, puts it at 2000, and tile 1 is now lowest at 0.
    runFrames(47);  // the first tile's top reaches 0: it goes to the far end
    EXPECT_FLOAT_EQ(sky->getTiles().at(0)->getPositionY(), 2000.0f);
    EXPECT_FLOAT_EQ(lowestTop(sky), 0.0f);

    sky->setVisible(false);
    runFrames(5);
    EXPECT_FLOAT_EQ(sky->getPositionMove(), 500.0f) << "hidden: no motion";
    EXPECT_FALSE(sky->getTiles().at(2)->isVisible());
    sky->setVisible(true);

    sky->setDirection(2);
    EXPECT_FLOAT_EQ(sky->getPositionMove(), 500.0f) << "the same direction changes nothing";
    // A real change of direction restarts the layout: the travelled distance and tile 0 return to
    // 0, and the next frame moves towards +Y.
    sky->setDirection(3);
    EXPECT_FLOAT_EQ(sky->getPositionMove(), 0.0f);
    EXPECT_FLOAT_EQ(sky->getTiles().at(0)->getPositionY(), 0.0f);
    runFrames(1);
    EXPECT_FLOAT_EQ(sky->getTiles().at(0)->getPositionY(), 10.0f);
}

TEST_F(ParallaxTest, DifferentPicturesSideBySideAlongX) {
    pictures.picture("a.png", 700, 50);
    pictures.picture("b.png", 600, 80);
    // The unreadable picture is skipped instead of failing the row. The content size takes the
    // larger value per axis: width 700 from a, height 80 from b.
    WParallax* row = WParallax::create(std::vector<std::string>{"a.png", "b.png", "missing.png"}, 0);
    ASSERT_NE(row, nullptr);
    scene()->addChild(row);
    ASSERT_EQ(row->getTiles().size(), 2u);
    EXPECT_EQ(row->getContentSize(), engine::Size(700, 80));
    EXPECT_FLOAT_EQ(row->getTiles().at(1)->getPositionX(), 700.0f);
    row->setSpeed(100.0f);
    runFrames(7);  // a has left the view (-700..0): it follows b, which now spans 0..600
    EXPECT_FLOAT_EQ(row->getTiles().at(0)->getPositionX(), 600.0f);
    EXPECT_FLOAT_EQ(row->getTiles().at(1)->getPositionX(), 0.0f);
    EXPECT_EQ(WParallax::create("missing.png"), nullptr);
}

class NumberSpriteTest : public testsupport::EngineFixture {
protected:
    testsupport::PictureFolder pictures;
};

TEST_F(NumberSpriteTest, DigitsSideBySideAndCentred) {
    // Different sizes per digit expose a wrong picture or offset: 1207 uses widths 11, 12, 10 and
    // 17, so the digits start at 0, 11, 23 and 33.
    for (int d = 0; d <= 9; ++d) pictures.picture("num_" + std::to_string(d) + ".png", 10 + d, 20 + d);
    WNumberSprite* number = WNumberSprite::create("num_%d.png", 1207);
    ASSERT_EQ(number->getFrameCount(), 10);
    ASSERT_EQ(number->getDigits().size(), 4u);
    EXPECT_EQ(number->getContentSize(), engine::Size(11 + 12 + 10 + 17, 27));
    const float xs[] = {0, 11, 23, 33};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(number->getDigits().at(i)->getPositionX(), xs[i]) << i;
    EXPECT_EQ(number->getAnchorPoint(), Vec2(0.5f, 0.5f));

    number->setColor(engine::Color3B(255, 0, 0));
    // The colour was set before these digits existed, so it has to be carried over to them. The
    // minus sign adds no digit.
    number->setNumber(-45);
    ASSERT_EQ(number->getDigits().size(), 2u);
    EXPECT_EQ(number->getChildrenCount(), 2u) << "old digits are gone";
    EXPECT_EQ(number->getDigits().at(1)->getColor(), engine::Color3B(255, 0, 0));
}

TEST_F(NumberSpriteTest, AMissingDigitStopsTheFrameSet) {
    for (int d : {0, 1, 2, 4}) pictures.picture("n" + std::to_string(d) + ".png", 10, 10);
    WNumberSprite* number = WNumberSprite::create("n%d.png", 2140);
    EXPECT_EQ(number->getFrameCount(), 3);
    ASSERT_EQ(number->getDigits().size(), 3u) << "the 4 has no frame: 2, 1, 0";
    EXPECT_EQ(number->getContentSize().width, 30.0f);
}

}  // namespace
