/*
 * Feeds small skeleton and atlas texts to the two readers and checks the data they build.
 * readSkeletonJson fills a SkeletonData and returns true, or returns false and leaves a message in
 * error; three of its tests share one text and the others bring their own. Results are read by
 * name and by index, because the order in the file decides the indices. readAtlas returns its
 * pages directly.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/SkeletonData.h"

namespace engine {
namespace {

// Both skin layouts cannot live in one file, so the array layout has its own small fixture.
const char* kObjectSkins = R"({
  "skeleton": { "width": 100, "height": 50, "spine": "3.8" },
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 4, "y": -2, "rotation": 30, "scaleX": 2 } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" }, { "name": "hand", "bone": "arm" } ],
  "skins": { "default": { "body": { "body": {}, "body2": {} } }, "skin1": {}, "skin2": { "hand": { "h": {} } } },
  "events": { "hit": { "int": 7, "float": 1.5, "string": "x" }, "quiet": {} },
  "animations": {
    "idle": {
      "bones": { "arm": { "rotate": [ { "angle": 0 }, { "time": 0.75, "angle": 3 } ],
                          "translate": [ { "time": 0.25, "x": 1 } ] } },
      "events": [ { "time": 0.5, "name": "hit", "int": 9 }, { "time": 0.1, "name": "hit" },
                  { "time": 0.3, "name": "undeclared" }, { "name": "quiet", "string": "s" } ]
    },
    "blink": { "slots": { "body": { "attachment": [ { "time": 1.25, "name": null } ] } } },
    "wobble": { "deform": { "default": { "body": { "body": [ { "time": 2 }, { "time": 0.5 } ] } } } },
    "order": { "drawOrder": [ { "time": 0.4, "offsets": [ { "slot": "hand", "offset": 1 } ] } ] },
    "order2": { "draworder": [ { "time": 0.6 } ], "ik": { "x": [ { "time": 0.2 } ] } },
    "empty": {},
    "nokeys": { "bones": { "arm": {} } }
  }
})";

TEST(SkeletonData, AnimationsInFileOrderWithDurationsFromEveryTimeline) {
    SkeletonData data;
    std::string error;
    ASSERT_TRUE(readSkeletonJson(kObjectSkins, 1.f, data, error)) << error;
    struct Case { const char* name; int index; float duration; };
    // The duration is the latest key time over the timelines, in whatever order the keys stand:
    // wobble lists 2 before 0.5 and gets 2, idle takes 0.75 from its rotation over 0.25 from its
    // translation, and order2 takes 0.6 from the lower-case draworder over 0.2 from ik. Without
    // keys it is 0.
    const Case cases[] = {{"idle", 0, 0.75f}, {"blink", 1, 1.25f}, {"wobble", 2, 2.f}, {"order", 3, 0.4f},
                          {"order2", 4, 0.6f}, {"empty", 5, 0.f}, {"nokeys", 6, 0.f}};
    ASSERT_EQ(data.getAnimationCount(), 7);
    for (const Case& c : cases) {
        const SkeletonAnimation* a = data.findAnimation(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->index, c.index) << c.name;
        EXPECT_FLOAT_EQ(a->duration, c.duration) << c.name;
        // Both lookups must give the same object, not equal copies.
        EXPECT_EQ(data.getAnimation(c.index), a) << c.name;
    }
    EXPECT_EQ(data.findAnimation("missing"), nullptr);
    // Seven animations have the indices 0 to 6, so 7 is just past the end; it and a negative index
    // give null.
    EXPECT_EQ(data.getAnimation(7), nullptr);
    EXPECT_EQ(data.getAnimation(-1), nullptr);
}

TEST(SkeletonData, EventKeysTakeDeclaredDefaultsAndSortByTime) {
    SkeletonData data;
    std::string error;
    ASSERT_TRUE(readSkeletonJson(kObjectSkins, 1.f, data, error)) << error;
    const auto& events = data.findAnimation("idle")->events;
    // The loop below indexes four entries, so a wrong count has to stop the test here.
    ASSERT_EQ(events.size(), 4u);
    struct Case { const char* name; float time; int i; float f; const char* s; };
    // The file lists the keys at 0.5, 0.1, 0.3 and without a time, which counts as 0. A key's own
    // value wins over the declared one: hit at 0.5 has int 9, while hit at 0.1 falls back to 7. An
    // undeclared event is kept, with zeros for its numbers.
    const Case expected[] = {{"quiet", 0.f, 0, 0.f, "s"},
                             {"hit", 0.1f, 7, 1.5f, "x"},
                             {"undeclared", 0.3f, 0, 0.f, ""},
                             {"hit", 0.5f, 9, 1.5f, "x"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(events[i].name, expected[i].name) << i;
        EXPECT_FLOAT_EQ(events[i].time, expected[i].time) << i;
        EXPECT_EQ(events[i].intValue, expected[i].i) << i;
        EXPECT_FLOAT_EQ(events[i].floatValue, expected[i].f) << i;
        EXPECT_EQ(events[i].stringValue, expected[i].s) << i;
    }
}

TEST(SkeletonData, SetupValuesSkinsAndScale) {
    SkeletonData data;
    std::string error;
    // The scale applies to lengths: width 100 becomes 50 and the arm's x of 4 becomes 2. Rotation
    // and scaleX keep the file's values, and the scaleY left out there is 1.
    ASSERT_TRUE(readSkeletonJson(kObjectSkins, 0.5f, data, error)) << error;
    EXPECT_FLOAT_EQ(data.width, 50.f);
    EXPECT_FLOAT_EQ(data.height, 25.f);
    ASSERT_EQ(data.bones.size(), 2u);
    const SkeletonBoneData* arm = data.findBone("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->parent, "root");
    EXPECT_FLOAT_EQ(arm->x, 2.f);
    EXPECT_FLOAT_EQ(arm->y, -1.f);
    EXPECT_FLOAT_EQ(arm->rotation, 30.f);
    EXPECT_FLOAT_EQ(arm->scaleX, 2.f);
    EXPECT_FLOAT_EQ(arm->scaleY, 1.f);
    EXPECT_EQ(data.findSlot("body")->attachment, "body");
    EXPECT_EQ(data.findSlot("hand")->attachment, "");
    // skin1 has no attachments and still counts, which keeps skin2 at index 2.
    ASSERT_EQ(data.getSkinCount(), 3);
    EXPECT_EQ(data.getSkin(0)->name, "default");
    EXPECT_EQ(data.getSkin(1)->name, "skin1");
    EXPECT_EQ(data.getSkin(2)->name, "skin2");
    ASSERT_EQ(data.getSkin(0)->attachments.size(), 1u);
    // Each entry pairs a slot name with the names of that slot's attachments.
    EXPECT_EQ(data.getSkin(0)->attachments[0].second, (std::vector<std::string>{"body", "body2"}));
    EXPECT_EQ(data.findSkin("skin2"), data.getSkin(2));
}

TEST(SkeletonData, ArraySkinLayoutKeepsFileOrder) {
    // skin2 stands before skin1, so a reader that sorted by name would be noticed.
    const char* json = R"({"skins": [ {"name": "default", "attachments": {"a": {"x": {}}}}, {"name": "skin2"}, {"name": "skin1"} ]})";
    SkeletonData data;
    std::string error;
    ASSERT_TRUE(readSkeletonJson(json, 1.f, data, error)) << error;
    ASSERT_EQ(data.getSkinCount(), 3);
    EXPECT_EQ(data.getSkin(1)->name, "skin2");
    EXPECT_EQ(data.getSkin(2)->name, "skin1");
    EXPECT_EQ(data.getSkin(0)->attachments.at(0).first, "a");
    // The text has neither a skeleton nor an animations section. Both are optional and leave a
    // width of 0 and no animations.
    EXPECT_FLOAT_EQ(data.width, 0.f);
    EXPECT_EQ(data.getAnimationCount(), 0);
}

TEST(SkeletonData, MalformedDocumentsFail) {
    // Some of these are not valid JSON, such as the unclosed brace and the trailing comma. The
    // others parse but have the wrong type at the root or in a section, such as bones given as an
    // object.
    const char* bad[] = {"", "{", "[1,2]", "{\"animations\": []}", "{\"skins\": 3}", "{\"bones\": {}}",
                         "{\"slots\": \"x\"}", "{\"animations\": {\"a\": {}},}"};
    for (const char* json : bad) {
        // Fresh for each text, so a message left by the one before cannot satisfy the check below.
        SkeletonData data;
        std::string error;
        EXPECT_FALSE(readSkeletonJson(json, 1.f, data, error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
}

TEST(SkeletonAtlas, PagesAndRegionsIndentedOrNot) {
    // After a blank line the next line names a new page; within a page a line without a colon
    // opens a region, and the keys after it belong to that region. Indentation, the carriage
    // return after the first name and two blank lines in a row must not change the result.
    const char* atlas =
        "\nfruit.png\r\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "body\n  rotate: false\n  xy: 2, 2\n  size: 20, 30\nleaf\nxy: 30, 2\nindex: -1\n"
        "\n\nfruit2.png\nsize: 32, 32\npma: true\neye\n  bounds: 1, 2, 3, 4\n";
    const auto pages = readAtlas(atlas);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].name, "fruit.png");
    EXPECT_EQ(pages[0].values.at("size"), "64,64");
    EXPECT_EQ(pages[0].values.at("repeat"), "none");
    ASSERT_EQ(pages[0].regions.size(), 2u);
    EXPECT_EQ(pages[0].regions[0].name, "body");
    // Values stay text: the space after the colon goes, the one inside the value stays.
    EXPECT_EQ(pages[0].regions[0].values.at("size"), "20, 30");
    EXPECT_EQ(pages[0].regions[1].name, "leaf");
    EXPECT_EQ(pages[0].regions[1].values.at("index"), "-1");
    EXPECT_EQ(pages[1].name, "fruit2.png");
    EXPECT_EQ(pages[1].values.at("pma"), "true");
    ASSERT_EQ(pages[1].regions.size(), 1u);
    EXPECT_EQ(pages[1].regions[0].values.at("bounds"), "1, 2, 3, 4");
}

}  // namespace
}  // namespace engine
