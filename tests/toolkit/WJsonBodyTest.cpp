// Physics bodies from editor exports: the polygons of the named entry, and no body from a
// damaged document.
#include <gtest/gtest.h>

#include <string>

#include "PictureFolder.h"
#include "engine/physics/PhysicsBody.h"
#include "support/engine/EngineFixture.h"
#include "support/engine/NestedJson.h"
#include "support/engine/SmallStackThread.h"
#include "toolkit/WJsonBody.h"

using engine::Vec2;

namespace {

class JsonBodyTest : public testsupport::EngineFixture {
protected:
    testsupport::PictureFolder pictures;
};

// The crate comes second and has two polygons, so a lookup that took the first entry or stopped
// after one polygon would be noticed. Each entry has its own origin.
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
    // The body is not only returned but also attached to the node.
    EXPECT_EQ(engine::PhysicsBody::of(node), body);
    ASSERT_EQ(body->getShapes().size(), 2u);
    // The origin is subtracted from each point: with (5, 5), the corner (0, 0) becomes (-5, -5)
    // and (10, 10) becomes (5, 5). Polygons turn into shapes in document order.
    EXPECT_EQ(body->getShapes()[0].points,
              (std::vector<Vec2>{Vec2(-5, -5), Vec2(5, -5), Vec2(5, 5), Vec2(-5, 5)}));
    EXPECT_EQ(body->getShapes()[1].points, (std::vector<Vec2>{Vec2(5, -5), Vec2(15, -5), Vec2(10, 3)}));

    pictures.file("bodies.json", kBodies);
    engine::Node* other = engine::Node::create();
    engine::PhysicsBody* rock = WJsonBody::getInstance()->bodyFromFile(other, "bodies.json", "rock");
    ASSERT_NE(rock, nullptr);
    // The rock's origin is (10, 0), so its tip (10, 30) lands at (0, 30).
    EXPECT_EQ(rock->getShapes()[0].points[2], Vec2(0, 30));
    const std::string text = kBodies;
    // Here the text comes as pointer and length, and the node already carries the body from the
    // file, which must not prevent a new one.
    EXPECT_NE(WJsonBody::getInstance()->bodyFromData(other, text.data(), text.size(), "rock"), nullptr);
}

TEST_F(JsonBodyTest, DamagedDocumentsGiveNoBody) {
    // In order: text cut short, an array as root, an object in place of the entry list, a polygon
    // of only two points, a point without y, and an origin that is a number.
    const std::string documents[] = {
        "{ \"rigidBodies\": [ ",
        "[]",
        R"({"rigidBodies": {}})",
        R"({"rigidBodies": [ {"name": "crate", "polygons": [ [ {"x": 0, "y": 0}, {"x": 1, "y": 0} ] ] } ]})",
        R"({"rigidBodies": [ {"name": "crate", "polygons": [ [ {"x": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1} ] ] } ]})",
        R"({"rigidBodies": [ {"name": "crate", "origin": 3, "polygons": []} ]})",
        R"({"rigidBodies": [ {"name": "rock", "polygons": []} ]})",  // no entry of that name
    };
    for (const std::string& doc : documents) {
        engine::Node* node = engine::Node::create();
        EXPECT_EQ(WJsonBody::getInstance()->bodyFromString(node, doc, "crate"), nullptr) << doc.substr(0, 80);
        // Nothing may stay attached to the node after a refusal, not even a body built in part.
        EXPECT_EQ(engine::PhysicsBody::of(node), nullptr);
    }
    EXPECT_EQ(WJsonBody::getInstance()->bodyFromFile(engine::Node::create(), "missing.json", "crate"), nullptr);
    // Without a node there is nothing to attach to, so even a valid document gives null.
    EXPECT_EQ(WJsonBody::getInstance()->bodyFromString(nullptr, kBodies, "crate"), nullptr);
}

// The crate of one triangle, its entry carrying `extra` as one more member.
std::string crateWith(const std::string& extra) {
    // The extra member stands before the polygons, so the reader has to get past it to reach them.
    // Everything else is valid, which leaves the nesting or size as the only ground for refusal.
    return R"({"rigidBodies": [ {"name": "crate", "extra": )" + extra +
           R"(, "polygons": [ [ {"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 1, "y": 1} ] ] } ]})";
}

TEST_F(JsonBodyTest, DocumentsPastTheDepthOrSizeBoundGiveNoBodyAndSpareTheStack) {
    using testsupport::insideArrays;
    // At this depth, a reader that calls itself once per level would run out of stack long before
    // the end.
    constexpr int kHuge = 100000;
    // Extra nesting of kMaxDepth - 3 on top of the three outer levels lands exactly on the bound,
    // and one more passes it. The size rows pad with trailing spaces, which JSON allows, so only
    // the byte count differs between the accepted and the refused one.
    struct Case {
        const char* label;
        std::string json;
        bool gives;
    };
    // The root, "rigidBodies" and the entry take three levels.
    const Case cases[] = {
        {"a member nested to the bound", crateWith(insideArrays(WJsonBody::kMaxDepth - 3, "0")), true},
        {"a member one level deeper", crateWith(insideArrays(WJsonBody::kMaxDepth - 2, "0")), false},
        {"arrays inside an entry", crateWith(insideArrays(kHuge, "0")), false},
        {"objects at the root", testsupport::repeated(R"({"a": )", kHuge) + "0" + testsupport::repeated("}", kHuge),
         false},
        {"a document as large as the bound",
         crateWith("0") + std::string(WJsonBody::kMaxBytes - crateWith("0").size(), ' '), true},
        {"a document one byte larger",
         crateWith("0") + std::string(WJsonBody::kMaxBytes - crateWith("0").size() + 1, ' '), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Node* node = engine::Node::create();
        engine::PhysicsBody* body = nullptr;
        // Node and body are captured by reference, so the same call can run here or on the other
        // thread and still leave its result in body.
        auto read = [&] { body = WJsonBody::getInstance()->bodyFromString(node, c.json, "crate"); };
        // A body is attached on the frame loop's thread; a refused document never gets that far.
        if (c.gives) {
            read();
        } else {
            // The small stack turns unbounded recursion into a failure that a normal stack might
            // hide.
            ASSERT_TRUE(testsupport::runOnSmallStack(read));
        }
        EXPECT_EQ(body != nullptr, c.gives);
        // One comparison serves both outcomes: an accepted document must attach the returned body,
        // and a refused one must leave the node with none.
        EXPECT_EQ(engine::PhysicsBody::of(node), body);
    }
}

}  // namespace
