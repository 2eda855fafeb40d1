// The texture facade records its parameters for the reload after a lost context.
#include <gtest/gtest.h>

#include <string>

#include "PictureFolder.h"
#include "engine/image/TextureParameters.h"
#include "engine/sprite/Sprite.h"
#include "support/engine/EngineFixture.h"
#include "toolkit/WTexture2D.h"

namespace {

class Texture2DFacadeTest : public testsupport::EngineFixture {
protected:
    testsupport::PictureFolder pictures;
};

TEST_F(Texture2DFacadeTest, TextureFacadeRecordsItsParameters) {
    pictures.picture("tile.png", 8, 8);
    engine::Sprite* sprite = engine::Sprite::create("tile.png");
    ASSERT_NE(sprite, nullptr);
    WTexture2D texture(sprite->getTexture());
    engine::TexParams p;
    p.minFilter = engine::TexParams::NEAREST;
    p.wrapS = engine::TexParams::REPEAT;
    p.wrapT = engine::TexParams::REPEAT;
    texture.setTexParameters(p);
    EXPECT_EQ(texture.getTexParameters(), p);
    // The record is keyed by the texture's path, so the parameters can be found again once the
    // texture object itself is gone.
    EXPECT_EQ(engine::TextureParameters::reloadRecord().at(sprite->getTexture()->getPath()), p);
    // A facade around no texture must accept the call and record nothing, as it has no path to use
    // as a key.
    WTexture2D none(nullptr);
    none.setTexParameters(p);
    // Still only the entry for tile.png. This also needs the record to be empty when the test
    // starts.
    EXPECT_EQ(engine::TextureParameters::reloadRecord().size(), 1u);
}

}  // namespace
