// Toolkit pieces over the engine's extra records: physics bodies from editor exports, the blur
// sprite's uniforms and texture parameters.
#include <gtest/gtest.h>

#include <string>

#include "PictureFolder.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/sprite/Sprite.h"
#include "support/engine/EngineFixture.h"
#include "toolkit/BlurSprite.h"
#include "toolkit/WJsonBody.h"
#include "toolkit/WScale9Sprite.h"
#include "toolkit/WTexture2D.h"

using engine::Vec2;

namespace {

// The body and texture records are shared by the whole process, so teardown resets them before the
// engine's own teardown; otherwise one test's entries would show up in the next.
class EngineBackedTest : public engine::testing::EngineFixture {
protected:
    void TearDown() override {
        engine::PhysicsBody::resetForTests();
        engine::TextureParameters::resetForTests();
        EngineFixture::TearDown();
    }
    toolkittest::PictureFolder pictures;
};

// Two entries with different origins and polygon counts, so that a lookup by the wrong name or a
// forgotten origin changes the result.
const char* kBodies = R"({
  "rigidBodies": [
    { "name": "rock", "origin": { "x": 10, "y": 0 }, "polygons": [ [ {"x": 0, "y": 0}, {"x": 20, "y": 0}, {"x": 10, "y": 30} ] ] },
    { "name": "crate", "origin": { "x": 5, "y": 5 },
      "polygons": [ [ {"x": 0, "y": 0}, {"x": 10, "y": 0}, {"x": 10, "y": 10}, {"x": 0, "y": 10} ],
                    [ {"x": 10, "y": 0}, {"x": 20, "y": 0}, {"x": 15, "y": 8} ] ] }
  ]
})";

TEST_F(EngineBackedTest, JsonBodyGivesThePolygonsOfTheNamedEntry) {
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    engine::PhysicsBody* body = WJsonBody::getInstance()->bodyFromString(node, kBodies, "crate");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(engine::PhysicsBody::of(node), body);
    ASSERT_EQ(body->getShapes().size(), 2u);
    // Points are stored relative to the entry's origin: with (5, 5) subtracted, the corner (0, 0)
    // becomes (-5, -5) and (10, 10) becomes (5, 5).
    EXPECT_EQ(body->getShapes()[0].points,
              (std::vector<Vec2>{Vec2(-5, -5), Vec2(5, -5), Vec2(5, 5), Vec2(-5, 5)}));
    // The second polygon uses the same origin, so (15, 8) becomes (10, 3).
    EXPECT_EQ(body->getShapes()[1].points, (std::vector<Vec2>{Vec2(5, -5), Vec2(15, -5), Vec2(10, 3)}));

    pictures.file("bodies.json", kBodies);
    engine::Node* other = engine::Node::create();
    engine::PhysicsBody* rock = WJsonBody::getInstance()->bodyFromFile(other, "bodies.json", "rock");
    ASSERT_NE(rock, nullptr);
    // The rock's origin is (10, 0), which takes its third point (10, 30) to (0, 30).
    EXPECT_EQ(rock->getShapes()[0].points[2], Vec2(0, 30));
    const std::string text = kBodies;
    // The same node already carries a body from the file, and loading from memory must still
    // return one.
    EXPECT_NE(WJsonBody::getInstance()->bodyFromData(other, text.data(), text.size(), "rock"), nullptr);
}

TEST_F(EngineBackedTest, DamagedDocumentsGiveNoBody) {
    // Nesting this deep would exhaust the stack of a parser that recurses once per bracket without
    // a limit.
    std::string deep(100000, '[');
    // In order: a cut-off document, a root that is not an object, a body list of the wrong type, a
    // polygon of two points, a point without y, an origin that is a number, a document with only
    // another name, and the deep nesting.
    const std::string documents[] = {
        "{ \"rigidBodies\": [ ",
        "[]",
        R"({"rigidBodies": {}})",
        R"({"rigidBodies": [ {"name": "crate", "polygons": [ [ {"x": 0, "y": 0}, {"x": 1, "y": 0} ] ] } ]})",
        R"({"rigidBodies": [ {"name": "crate", "polygons": [ [ {"x": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1} ] ] } ]})",
        R"({"rigidBodies": [ {"name": "crate", "origin": 3, "polygons": []} ]})",
        R"({"rigidBodies": [ {"name": "rock", "polygons": []} ]})",  // no entry of that name
        deep,
    };
    for (const std::string& doc : documents) {
        engine::Node* node = engine::Node::create();
        // The message shows only the first 80 characters, which keeps the 100000-bracket document
        // out of the test output.
        EXPECT_EQ(WJsonBody::getInstance()->bodyFromString(node, doc, "crate"), nullptr) << doc.substr(0, 80);
        // A refused document must also leave the node without a body, not just return null.
        EXPECT_EQ(engine::PhysicsBody::of(node), nullptr);
    }
    EXPECT_EQ(WJsonBody::getInstance()->bodyFromFile(engine::Node::create(), "missing.json", "crate"), nullptr);
    // A valid document with no node to attach to gives null as well.
    EXPECT_EQ(WJsonBody::getInstance()->bodyFromString(nullptr, kBodies, "crate"), nullptr);
}

TEST_F(EngineBackedTest, BlurSpriteUniforms) {
    pictures.picture("blur.png", 40, 20);
    EXPECT_EQ(BlurSprite::create("missing.png"), nullptr);
    BlurSprite* sprite = BlurSprite::create("blur.png");
    ASSERT_NE(sprite, nullptr);
    engine::GLProgramState* state = sprite->getBlurProgramState();
    ASSERT_NE(state, nullptr);
    // The resolution uniform holds the picture's size in pixels, 40 x 20.
    EXPECT_EQ(*state->getUniformVec2("resolution"), Vec2(40, 20));
    EXPECT_FLOAT_EQ(*state->getUniformFloat("blurRadius"), BlurSprite::DEFAULT_RADIUS);
    EXPECT_FLOAT_EQ(*state->getUniformFloat("sampleNum"), BlurSprite::DEFAULT_SAMPLES);
    sprite->setBlurRadius(3.5f);
    sprite->setBlurSampleNum(9.0f);
    // Read through the state fetched before the setters ran, so a replaced program state would
    // fail here.
    EXPECT_FLOAT_EQ(*state->getUniformFloat("blurRadius"), 3.5f);
    EXPECT_FLOAT_EQ(*state->getUniformFloat("sampleNum"), 9.0f);
    EXPECT_NE(state->getFragmentSource().find("uniform float blurRadius"), std::string::npos);
}

TEST_F(EngineBackedTest, TextureFacadeRecordsItsParameters) {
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
    // The reload record is keyed by the texture's path and holds the same parameters that the
    // facade returns.
    EXPECT_EQ(engine::TextureParameters::reloadRecord().at(sprite->getTexture()->getPath()), p);
    WTexture2D none(nullptr);
    none.setTexParameters(p);
    // Setting parameters on a facade without a texture is accepted but adds no entry, so the count
    // stays at the one from above.
    EXPECT_EQ(engine::TextureParameters::reloadRecord().size(), 1u);
}

TEST_F(EngineBackedTest, NineSliceFromAFrameByName) {
    pictures.picture("panel.png", 60, 30);
    EXPECT_EQ(WScale9Sprite::create("missing.png"), nullptr);
    WScale9Sprite* panel = WScale9Sprite::create("panel.png");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPreferredSize(), engine::Size(60, 30));
    // Default insets are the middle third of the picture: 60 / 3 = 20 across and 30 / 3 = 10 up.
    EXPECT_EQ(panel->getCapInsets(), engine::Rect(20, 10, 20, 10));
    panel->setPreferredSize(engine::Size(200, 30));
    // Index 4 is the centre piece. The borders keep their size, so the width left for it is 200 -
    // 20 - 20 = 160, while the height stays 10.
    EXPECT_EQ(panel->getDestinationRects()[4], engine::Rect(20, 10, 160, 10));
    // Creating one with no name works too, and gives a sprite that has no frame yet.
    EXPECT_EQ(WScale9Sprite::create()->getSpriteFrame(), nullptr);
}

}  // namespace
