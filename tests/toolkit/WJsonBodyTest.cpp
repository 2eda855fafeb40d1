// Physics bodies from editor exports: the polygons of the named entry, and no body from a
// damaged document.
#include <gtest/gtest.h>

#include <string>

#include "PictureFolder.h"
#include "engine/physics/PhysicsBody.h"
#include "support/engine/EngineFixture.h"
#include "toolkit/WJsonBody.h"

using engine::Vec2;

namespace {

class JsonBodyTest : public testsupport::EngineFixture {
protected:
    testsupport::PictureFolder pictures;
};

const char* kBodies = R"({
  "rigidBodies": [
    { "name": "rock", "origin": { "x": 10, "y": 0 }, "polygons": [ [ {"x": 0, "y": 0}, {"x": 20, "y": 0}, {"x": 10, "y": 30} ] ] },
    { "name": "crate", "origin": { "x": 5, "y": 5 },
      "polygons": [ [ {"x": 0, "y": 0}, {"x": 10, "y": 0}, {"x": 10, "y": 10}, {"x": 0, "y": 10} ],
                    [ {"x": 10, "y": 0}, {"x": 20, "y": 0}, {"x": 15, "y": 8} ] ] }
  ]
})";

TEST_F(JsonBodyTest, JsonBodyGivesThePolygonsOfTheNamedEntry) {
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    engine::PhysicsBody* body = WJsonBody::getInstance()->bodyFromString(node, kBodies, "crate");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(engine::PhysicsBody::of(node), body);
    ASSERT_EQ(body->getShapes().size(), 2u);
    EXPECT_EQ(body->getShapes()[0].points,
              (std::vector<Vec2>{Vec2(-5, -5), Vec2(5, -5), Vec2(5, 5), Vec2(-5, 5)}));
    EXPECT_EQ(body->getShapes()[1].points, (std::vector<Vec2>{Vec2(5, -5), Vec2(15, -5), Vec2(10, 3)}));

    pictures.file("bodies.json", kBodies);
    engine::Node* other = engine::Node::create();
    engine::PhysicsBody* rock = WJsonBody::getInstance()->bodyFromFile(other, "bodies.json", "rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->getShapes()[0].points[2], Vec2(0, 30));
    const std::string text = kBodies;
    EXPECT_NE(WJsonBody::getInstance()->bodyFromData(other, text.data(), text.size(), "rock"), nullptr);
}

TEST_F(JsonBodyTest, DamagedDocumentsGiveNoBody) {
    std::string deep(100000, '[');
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
        EXPECT_EQ(WJsonBody::getInstance()->bodyFromString(node, doc, "crate"), nullptr) << doc.substr(0, 80);
        EXPECT_EQ(engine::PhysicsBody::of(node), nullptr);
    }
    EXPECT_EQ(WJsonBody::getInstance()->bodyFromFile(engine::Node::create(), "missing.json", "crate"), nullptr);
    EXPECT_EQ(WJsonBody::getInstance()->bodyFromString(nullptr, kBodies, "crate"), nullptr);
}

}  // namespace
