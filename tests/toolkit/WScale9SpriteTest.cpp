// The nine-slice sprite made from a frame by name.
#include <gtest/gtest.h>

#include <string>

#include "PictureFolder.h"
#include "support/engine/EngineFixture.h"
#include "toolkit/WScale9Sprite.h"

namespace {

class Scale9FacadeTest : public testsupport::EngineFixture {
protected:
    // Holds the picture that the sprite is later asked for by name, so it has to be filled before
    // create is called.
    testsupport::PictureFolder pictures;
};

TEST_F(Scale9FacadeTest, NineSliceFromAFrameByName) {
    pictures.picture("panel.png", 60, 30);
    EXPECT_EQ(WScale9Sprite::create("missing.png"), nullptr);
    WScale9Sprite* panel = WScale9Sprite::create("panel.png");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPreferredSize(), engine::Size(60, 30));
    // Insets nobody set cut the picture into thirds: 60 / 3 = 20 and 30 / 3 = 10, so the centre
    // piece starts at (20, 10).
    EXPECT_EQ(panel->getCapInsets(), engine::Rect(20, 10, 20, 10));
    panel->setPreferredSize(engine::Size(200, 30));
    // Index 4 is the centre piece. The borders keep their size and the middle takes the rest: 200
    // - 20 - 20 = 160.
    EXPECT_EQ(panel->getDestinationRects()[4], engine::Rect(20, 10, 160, 10));
    EXPECT_EQ(WScale9Sprite::create()->getSpriteFrame(), nullptr);
}

}  // namespace
