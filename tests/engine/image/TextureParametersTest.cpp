// Texture parameters per texture, and the record that re-applies them after a reload.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/fixtures/ImageWriter.h"
#include "engine/image/Image.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureParameters.h"
#include "support/engine/EngineFixture.h"

namespace engine {
namespace {

class TextureParametersTest : public testsupport::EngineFixture {};

// Follows one texture from default parameters to changed ones, then looks up the record under the
// path given at creation.
TEST_F(TextureParametersTest, TextureParametersAndReloadRecord) {
    Image image;
    // Four pixels of four bytes each, all 255: opaque white.
    const std::string png = testsupport::encodeRgbaPng(2, 2, std::vector<std::uint8_t>(16, 255));
    ASSERT_TRUE(image.initWithData(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
    Texture2D* texture = Texture2D::createWithImage(image, "/res/tile.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(TextureParameters::get(texture), TexParams());
    TexParams p;
    p.minFilter = TexParams::NEAREST;
    p.magFilter = TexParams::NEAREST;
    // The two wrap modes differ, so mixing up the axes would not go unnoticed.
    p.wrapS = TexParams::REPEAT;
    p.wrapT = TexParams::MIRRORED_REPEAT;
    EXPECT_TRUE(TextureParameters::set(texture, p));
    EXPECT_EQ(TextureParameters::get(texture), p);
    // The record is keyed by path instead of by texture pointer, so the parameters can be found
    // again for a texture reloaded from that path.
    ASSERT_EQ(TextureParameters::reloadRecord().count("/res/tile.png"), 1u);
    EXPECT_EQ(TextureParameters::reloadRecord().at("/res/tile.png"), p);
    // A null texture is refused with false, not dereferenced.
    EXPECT_FALSE(TextureParameters::set(nullptr, p));
}

}  // namespace
}  // namespace engine
