/*
 * Checks a sprite that distorts its picture by shifting the texture coordinates of a vertex grid
 * while the vertices stay in place. Ripples come from direct calls, taps or a timer, and running
 * frames spreads them until they expire. Comparing current with resting coordinates shows where a
 * ring is at a given frame.
 */
#include <gtest/gtest.h>

#include "PictureFolder.h"
#include "engine/render/RenderTexture.h"
#include "support/engine/EngineFixture.h"
#include "support/engine/TouchDriver.h"
#include "toolkit/RippleSprite.h"

using engine::Vec2;
using testsupport::runFrames;

namespace {

class RippleTest : public testsupport::EngineFixture {
protected:
    RippleSprite* make() {
        // Written first, since create returns null for a picture it can't find.
        pictures.picture("water.png", 256, 256);
        RippleSprite* water = RippleSprite::create("water.png");
        scene()->addChild(water);
        water->setPosition(Vec2(540, 960));
        return water;
    }
    // Compares exactly, so a vertex the ring has left must return to its resting value without
    // rounding drift.
    static bool atRest(const RippleSprite* s, std::size_t i) { return s->getTexCoords()[i] == s->getRestTexCoords()[i]; }
    testsupport::PictureFolder pictures;
};

TEST_F(RippleTest, TheRingDisplacesTextureCoordinatesSpreadsAndFades) {
    RippleSprite* water = make();
    ASSERT_EQ(water->getColumns(), 17);
    ASSERT_EQ(water->getRows(), 17);
    // 17 columns over 256 units make cells of 16, and the first 17 vertices form the bottom row:
    // index 8 is at 8 * 16 = 128 and index 15 at 240.
    const std::size_t near = 8;   // vertex (128, 0)
    const std::size_t far = 15;   // vertex (240, 0)
    ASSERT_EQ(water->getVertices()[near], Vec2(128, 0));
    ASSERT_EQ(water->getVertices()[far], Vec2(240, 0));
    EXPECT_EQ(water->getRestTexCoords()[near], Vec2(0.5f, 1.0f));

    water->addRipple(Vec2(0, 0), RippleSprite::RIPPLE_WAVE, 10.0f);
    // The radius grows by 5 per frame. At 130 the ring has just reached the vertex at 128, while
    // the one at 240 is still at rest; 22 frames later it is the other way round.
    runFrames(26);  // ring radius 130
    EXPECT_GT(water->getTexCoords()[near].x, water->getRestTexCoords()[near].x) << "a wave pushes outwards";
    EXPECT_TRUE(atRest(water, far));
    runFrames(22);  // radius 240
    EXPECT_TRUE(atRest(water, near));
    EXPECT_FALSE(atRest(water, far));
    runFrames(80);
    EXPECT_EQ(water->getRippleCount(), 0u);
    for (std::size_t i = 0; i < water->getTexCoords().size(); ++i) EXPECT_TRUE(atRest(water, i)) << i;

    water->addRipple(Vec2(0, 0), RippleSprite::RIPPLE_DENT, 10.0f);
    runFrames(26);
    EXPECT_LT(water->getTexCoords()[near].x, water->getRestTexCoords()[near].x) << "a dent pulls inwards";
}

TEST_F(RippleTest, TouchesAndAutomaticRipples) {
    RippleSprite* water = make();
    testsupport::TouchDriver touches;
    touches.tap(Vec2(540, 960));
    EXPECT_EQ(water->getRippleCount(), 1u);
    touches.tap(Vec2(50, 50));  // outside the picture
    EXPECT_EQ(water->getRippleCount(), 1u);
    runFrames(130);
    EXPECT_EQ(water->getRippleCount(), 0u);
    water->setAutoRipple(true);
    // A ripple is added about every 30 frames. The first is still spreading when the second
    // arrives, hence the count of 2.
    runFrames(31);
    EXPECT_EQ(water->getRippleCount(), 1u);
    runFrames(30);
    EXPECT_EQ(water->getRippleCount(), 2u);
}

TEST_F(RippleTest, RenderTextureSource) {
    engine::RenderTexture* rt = engine::RenderTexture::create(100, 40);
    rt->drawNode(engine::Node::create());
    RippleSprite* s = RippleSprite::create(rt);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), engine::Size(100, 40));
    EXPECT_EQ(s->getRenderTexture(), rt);
    EXPECT_EQ(s->getColumns(), 8);
    // 100 is not a multiple of 16, yet the grid must end exactly on the picture's corner: 8
    // columns make 7 cells.
    EXPECT_EQ(s->getVertices().back(), Vec2(100, 40));
    // The cast selects the render-texture overload. Both kinds of missing source give null instead
    // of an empty sprite.
    EXPECT_EQ(RippleSprite::create(static_cast<engine::RenderTexture*>(nullptr)), nullptr);
    EXPECT_EQ(RippleSprite::create("missing.png"), nullptr);
}

}  // namespace
