/*
 * Checks how a nine-slice sprite cuts its frame into nine source rectangles and where it places
 * them for a given size. The frame is 30 x 30 inside a larger plain texture, so the tests are
 * about geometry only, and the same slices are read again after the preferred size or the insets
 * change.
 */
#include <gtest/gtest.h>

#include "engine/fixtures/ImageWriter.h"
#include "engine/image/Image.h"
#include "engine/image/Texture2D.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/engine/EngineFixture.h"

namespace engine {
namespace {

class Scale9Test : public testsupport::EngineFixture {
protected:
    // The frame starts at (4, 8) instead of the texture's corner, so source rectangles that leave
    // out the frame's origin fail.
    SpriteFrame* frame() {
        const std::string png = testsupport::encodeRgbaPng(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255));
        Image image;
        EXPECT_TRUE(image.initWithData(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
        return SpriteFrame::createWithTexture(Texture2D::createWithImage(image, "/p.png"), Rect(4, 8, 30, 30));
    }
};

TEST_F(Scale9Test, SlicesStretchTheEdgesAndKeepTheCorners) {
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(frame(), Rect(10, 10, 10, 10));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPreferredSize(), Size(30, 30));
    s->setPreferredSize(Size(100, 50));
    EXPECT_EQ(s->getContentSize(), Size(100, 50));
    const auto& src = s->getSourceRects();
    const auto& dst = s->getDestinationRects();
    // The slices are numbered row by row from the top left. The centre starts at (4 + 10, 8 + 10)
    // = (14, 18).
    EXPECT_EQ(src[0], Rect(4, 8, 10, 10));
    EXPECT_EQ(src[4], Rect(14, 18, 10, 10));
    EXPECT_EQ(src[8], Rect(24, 28, 10, 10));
    // Source rectangles count y downwards but destinations count it upwards, so the top row lies
    // at 50 - 10 = 40. The centre takes what the corners leave: 100 - 20 = 80 wide and 50 - 20 =
    // 30 high.
    EXPECT_EQ(dst[0], Rect(0, 40, 10, 10)) << "top left";
    EXPECT_EQ(dst[4], Rect(10, 10, 80, 30)) << "centre";
    EXPECT_EQ(dst[5], Rect(90, 10, 10, 30)) << "right edge";
    EXPECT_EQ(dst[8], Rect(90, 0, 10, 10)) << "bottom right";

    s->setPreferredSize(Size(15, 15));
    EXPECT_EQ(s->getPreferredSize(), Size(20, 20)) << "never smaller than the corners";
    EXPECT_EQ(s->getDestinationRects()[4].size, Size(0, 0));
}

TEST_F(Scale9Test, DefaultAndOversizedInsets) {
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(frame());
    EXPECT_EQ(s->getCapInsets(), Rect(10, 10, 10, 10)) << "the middle third";
    s->setCapInsets(Rect(25, 5, 40, 40));
    // The insets are cut to the 30 x 30 frame: from x 25 only 5 remain, and from y 5 only 25.
    EXPECT_EQ(s->getCapInsets(), Rect(25, 5, 5, 25));
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrame(nullptr), nullptr);
    Scale9Sprite* empty = Scale9Sprite::create();
    EXPECT_EQ(empty->getSpriteFrame(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

}  // namespace
}  // namespace engine
