// The blur sprite's shader uniforms.
#include <gtest/gtest.h>

#include <string>

#include "PictureFolder.h"
#include "support/engine/EngineFixture.h"
#include "toolkit/BlurSprite.h"

using engine::Vec2;

namespace {

class BlurSpriteTest : public testsupport::EngineFixture {
protected:
    testsupport::PictureFolder pictures;
};

// A missing picture gives null rather than an empty sprite. The resolution uniform equals the
// picture's 40 x 20 size, and radius and sample count start at the class defaults.
TEST_F(BlurSpriteTest, BlurSpriteUniforms) {
    pictures.picture("blur.png", 40, 20);
    EXPECT_EQ(BlurSprite::create("missing.png"), nullptr);
    BlurSprite* sprite = BlurSprite::create("blur.png");
    ASSERT_NE(sprite, nullptr);
    engine::GLProgramState* state = sprite->getBlurProgramState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(*state->getUniformVec2("resolution"), Vec2(40, 20));
    EXPECT_FLOAT_EQ(*state->getUniformFloat("blurRadius"), BlurSprite::DEFAULT_RADIUS);
    EXPECT_FLOAT_EQ(*state->getUniformFloat("sampleNum"), BlurSprite::DEFAULT_SAMPLES);
    // The state pointer fetched earlier is read again after the setters, so they must write to
    // that same program state and not replace it.
    sprite->setBlurRadius(3.5f);
    sprite->setBlurSampleNum(9.0f);
    EXPECT_FLOAT_EQ(*state->getUniformFloat("blurRadius"), 3.5f);
    EXPECT_FLOAT_EQ(*state->getUniformFloat("sampleNum"), 9.0f);
    EXPECT_NE(state->getFragmentSource().find("uniform float blurRadius"), std::string::npos);
}

}  // namespace
