// Small engine records used by the toolkit's extra pieces: physics bodies on nodes, shader
// program state, render textures and texture parameters.
#include <gtest/gtest.h>

#include "engine/fixtures/ImageWriter.h"
#include "engine/image/Image.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureParameters.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

namespace engine {
namespace {

// Each test drives one engine record through its static create, attach or set calls and reads the
// values back. Physics bodies and texture parameters are reached through class-level calls rather
// than an object the test owns, so the fixture resets both after each test to keep entries from
// reaching the next one.
class FacilitiesTest : public testing::EngineFixture {
protected:
    void TearDown() override {
        PhysicsBody::resetForTests();
        TextureParameters::resetForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(FacilitiesTest, PhysicsBodyStaysWithItsNodeUntilCleanedOrReplaced) {
    Node* node = Node::create();
    scene()->addChild(node);
    PhysicsBody* body = PhysicsBody::create();
    body->addPolygon({Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)});
    PhysicsBody::attach(node, body);
    // Running frames before the lookup checks that the attachment outlasts the frame in which it
    // was made.
    testing::runFrames(2);
    ASSERT_EQ(PhysicsBody::of(node), body);
    EXPECT_EQ(body->getShapes().size(), 1u);

    PhysicsBody* other = PhysicsBody::create();
    PhysicsBody::attach(node, other);
    EXPECT_EQ(PhysicsBody::of(node), other);
    // The true argument asks for clean-up as well as removal, and the lookup below expects that to
    // end the attachment.
    node->removeFromParent(true);
    EXPECT_EQ(PhysicsBody::of(node), nullptr) << "a clean-up drops the body";
    PhysicsBody::attach(nullptr, other);  // ignored
}

TEST_F(FacilitiesTest, ProgramStateKeepsTypedUniforms) {
    GLProgramState* state = GLProgramState::create("v", "f");
    state->setUniformFloat("radius", 2.5f);
    state->setUniformVec2("size", Vec2(3, 4));
    state->setUniformInt("count", 7);
    // A getter returns null when it has no value to give, so this check must stop the test before
    // the dereferences below.
    ASSERT_NE(state->getUniformFloat("radius"), nullptr);
    EXPECT_FLOAT_EQ(*state->getUniformFloat("radius"), 2.5f);
    EXPECT_EQ(*state->getUniformVec2("size"), Vec2(3, 4));
    EXPECT_EQ(*state->getUniformInt("count"), 7);
    EXPECT_EQ(state->getUniformInt("radius"), nullptr) << "wrong type";
    EXPECT_EQ(state->getUniformFloat("none"), nullptr);
    // Setting a name again with another type takes effect: the int lookup of "radius" gave null
    // while it held 2.5, and now gives 1.
    state->setUniformInt("radius", 1);
    EXPECT_EQ(*state->getUniformInt("radius"), 1);
    EXPECT_EQ(state->getFragmentSource(), "f");
}

TEST_F(FacilitiesTest, RenderTextureRecordsItsNode) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    RenderTexture* rt = RenderTexture::create(64, 32);
    Node* node = Node::create();
    EXPECT_FALSE(rt->drawNode(nullptr));
    EXPECT_TRUE(rt->drawNode(node));
    EXPECT_EQ(rt->getSource(), node);
    EXPECT_EQ(rt->getPixelsWide(), 64);
    EXPECT_EQ(rt->getPixelsHigh(), 32);
    // Of the two drawNode calls, the null one was refused and not counted, which leaves 1.
    EXPECT_EQ(rt->getDrawCount(), 1);
}

TEST_F(FacilitiesTest, TextureParametersAndReloadRecord) {
    Image image;
    // Four bytes per pixel for 2 x 2 pixels makes 16 bytes, all 255, so the image is opaque white.
    const std::string png = fixtures::encodeRgbaPng(2, 2, std::vector<std::uint8_t>(16, 255));
    ASSERT_TRUE(image.initWithData(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
    Texture2D* texture = Texture2D::createWithImage(image, "/res/tile.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(TextureParameters::get(texture), TexParams());
    TexParams p;
    p.minFilter = TexParams::NEAREST;
    p.magFilter = TexParams::NEAREST;
    p.wrapS = TexParams::REPEAT;
    p.wrapT = TexParams::MIRRORED_REPEAT;
    EXPECT_TRUE(TextureParameters::set(texture, p));
    EXPECT_EQ(TextureParameters::get(texture), p);
    // The record is keyed by the path given to createWithImage; the count is asserted first
    // because at() throws on a missing key.
    ASSERT_EQ(TextureParameters::reloadRecord().count("/res/tile.png"), 1u);
    EXPECT_EQ(TextureParameters::reloadRecord().at("/res/tile.png"), p);
    EXPECT_FALSE(TextureParameters::set(nullptr, p));
}

}  // namespace
}  // namespace engine
