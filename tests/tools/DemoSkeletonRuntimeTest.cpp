// The demo skeletons in the engine's skeleton runtime, loaded from the packed tree: every one
// loads, and the booster animations fire their events and end when the game waits for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoDataFiles.h"
#include "DemoResourceRoot.h"
#include "engine/base/RefPtr.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "support/engine/EngineFixture.h"

using namespace testsupport;

namespace {

// Loads and plays skeletons through the real file layer inside the engine fixture. Set-up empties
// the skeleton cache before it mounts the resource root, and tear-down empties it again before the
// root goes, so no test is answered from data that another root loaded. One test walks the
// resource folder for names, the other steps the scene frame by frame and notes when the callbacks
// fire.
class DemoSkeletonRuntime : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::clearSkeletonDataCache();
        root = std::make_unique<ResourceRoot>(dataRoot().parent_path() / "demo-packed");
    }
    void TearDown() override {
        engine::clearSkeletonDataCache();
        root.reset();
        EngineFixture::TearDown();
    }
    std::unique_ptr<ResourceRoot> root;
};

TEST_F(DemoSkeletonRuntime, EveryPackedSkeletonLoads) {
    int count = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(resources())) {
        if (e.path().extension() != ".json") continue;
        const std::string json = std::filesystem::relative(e.path(), resources()).generic_string();
        // Drops the five characters of ".json": "a/b.json" has 8, so the first 3, "a/b", remain
        // and serve for both the skeleton and its atlas.
        const std::string name = json.substr(0, json.size() - 5);
        logs().clear();
        engine::SkeletonNode* node = engine::SkeletonNode::createWithFile(name + ".json", name + ".atlas");
        EXPECT_TRUE(node->isLoaded()) << name;
        // Nothing logged: the page picture was found and deciphered too.
        EXPECT_TRUE(logs().lines().empty()) << name << ": " << (logs().lines().empty() ? "" : logs().lines()[0]);
        EXPECT_GT(node->getContentSize().width, 0) << name;
        ++count;
    }
    EXPECT_EQ(count, 56);
}

struct EventCase {
    const char* skeleton;
    const char* animation;
    const char* event;  // nullptr: none
    double eventAt, endAt;
};

TEST_F(DemoSkeletonRuntime, BoosterAndBonusAnimationsFireTheirEventsAndEnd) {
    const EventCase cases[] = {{"item_sp", "item3", "item_event3", 0.9, 1.8},
                               {"item_sp", "item5", "item_event5", 1.0, 2.0},
                               {"item_sp", "item2", nullptr, 0, 1.5},
                               {"bonustime", "bonus", nullptr, 0, 2.0}};
    for (const auto& c : cases) {
        engine::RefPtr<engine::SkeletonNode> node(
            engine::SkeletonNode::createWithFile(std::string(c.skeleton) + ".json", std::string(c.skeleton) + ".atlas"));
        ASSERT_TRUE(node->isLoaded()) << c.skeleton;
        // -1 marks a callback that did not fire. It lies far outside the tolerance of the checks
        // below, so a missing end fails instead of passing as time 0.
        double now = 0, eventTime = -1, endTime = -1;
        std::string eventName;
        node->setOnEvent([&](int, const engine::SkeletonEvent& e) {
            eventName = e.name;
            eventTime = now;
        });
        node->setOnEnd([&](int) { endTime = now; });
        scene()->addChild(node.get());
        ASSERT_TRUE(node->play(0, c.animation, false)) << c.animation;
        const float dt = 1.0f / 60;
        // Runs half a second past the expected end, so a late end is still recorded with its time.
        // For item3 that is 1.8 + 0.5 = 2.3 seconds, about 138 frames.
        while (now < c.endAt + 0.5) {
            // Time moves on before the frame runs, so a callback fired in that frame notes the
            // time at the frame's end.
            now += dt;
            testsupport::runFrames(1, dt);
        }
        if (c.event) {
            EXPECT_EQ(eventName, c.event) << c.animation;
            EXPECT_NEAR(eventTime, c.eventAt, 2 * dt) << c.animation;
        } else {
            EXPECT_TRUE(eventName.empty()) << c.animation;
        }
        EXPECT_NEAR(endTime, c.endAt, 2 * dt) << c.animation;
        // The callbacks refer to locals of this iteration, so the node leaves the scene before
        // later iterations run frames.
        node->removeFromParent();
    }
}

}  // namespace
