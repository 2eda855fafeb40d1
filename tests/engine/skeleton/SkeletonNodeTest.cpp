// The skeleton node inside the engine: loading and sharing, the frame loop driving listeners,
// and the fruit's sequence of clear / set handler / play / clear again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/io/FileSystem.h"
#include "engine/render/RenderPass.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/skeleton/SkeletonNode.h"
#include "support/engine/EngineFixture.h"
#include "tools/testsupport/ScratchFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Keys are played at 60 frames a second, so "idle" lasts 0.5 s or 30 frames, "up1-2" 0.1 s and
// "level2" 0.2 s. Animations and skins are looked up by their order here: "up1-2" is animation 1
// and "skin2" is skin 2. The event key at time 0 has no name and "tick" is not declared under
// "events", so both reach listeners with int 0, while "item_event3" takes its 3 from the
// declaration.
const char* kFruitJson = R"({
  "skeleton": {"width": 90, "height": 80},
  "bones": [{"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {"default": {}, "skin1": {}, "skin2": {}},
  "events": {"item_event3": {"int": 3}},
  "animations": {
    "idle": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 0.5}]}},
             "events": [{"time": 0}, {"time": 0.25, "name": "item_event3"}, {"time": 0.5, "name": "tick"}]},
    "up1-2": {"slots": {"body": {"attachment": [{"time": 0.1}]}}},
    "level2": {"bones": {"root": {"scale": [{"time": 0.2}]}}}
  }
})";
// The page picture fruit.png is never written to the scratch folder, so each load from these files
// also covers a skeleton whose page image is missing.
const char* kFruitAtlas = "fruit.png\nsize: 4,4\nbody\n  xy: 0, 0\n  size: 4, 4\n";

// Writes a good skeleton, its atlas and a cut-off JSON file into a scratch folder and makes that
// folder the only search path, so relative names such as "ske/fruit.json" resolve there.
class SkeletonNodeTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scratch.write("ske/fruit.json", kFruitJson);
        scratch.write("ske/fruit.atlas", kFruitAtlas);
        scratch.write("ske/broken.json", "{\"animations\": [");
        FileSystem::getInstance()->setSearchPaths({scratch.path()});
    }
    void TearDown() override {
        // The engine is taken down first, while the search path still points at the scratch
        // folder; the file layer is reset after that.
        EngineFixture::TearDown();
        FileSystem::getInstance()->resetForTesting();
    }
    // The returned pointer is borrowed: the scene's child list holds the node, so it is good only
    // while the node stays in the scene.
    SkeletonNode* addFruit() {
        SkeletonNode* node = SkeletonNode::createWithFile("ske/fruit.json", "ske/fruit.atlas");
        scene()->addChild(node);
        return node;
    }
    testsupport::ScratchFolder scratch{"ske"};
    // Must stay declared after scratch, because members are initialised in declaration order and
    // this one reads scratch.path().
    const fs::path folder{scratch.path()};
};

TEST_F(SkeletonNodeTest, LoadsAndSharesParsedData) {
    SkeletonNode* a = addFruit();
    ASSERT_TRUE(a->isLoaded());
    EXPECT_EQ(a->getData()->getAnimationCount(), 3);
    EXPECT_EQ(a->getData()->getAnimation(1)->name, "up1-2");
    EXPECT_EQ(a->getContentSize().width, 90);
    EXPECT_EQ(a->getAnchorPoint().x, 0.5f);
    ASSERT_EQ(a->getData()->pages.size(), 1u);
    EXPECT_EQ(a->getData()->pages[0].regions.at(0).name, "body");
    // A missing page picture is reported but does not fail the load: the node above still counts
    // as loaded and keeps its region "body".
    EXPECT_TRUE(logs().contains("skeleton page image missing: ske/fruit.png"));

    fs::remove(folder / "ske/fruit.json");  // a second creation reads nothing
    SkeletonNode* b = addFruit();
    EXPECT_TRUE(b->isLoaded());
    // Compares pointers, not contents: both nodes must refer to the same parsed object.
    EXPECT_EQ(a->getData(), b->getData());
    EXPECT_EQ(skeletonDataCacheSize(), 1u);
    // Each node keeps its own tracks, skin and time scale.
    EXPECT_TRUE(a->setSkin("skin2"));
    // Only a is changed here; b must still show its defaults below, which proves that the shared
    // data holds no playback state.
    EXPECT_TRUE(a->play(0, "idle", true));
    a->setTimeScale(0.3f);
    EXPECT_EQ(b->getSkinName(), "");
    EXPECT_EQ(b->getCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(b->getTimeScale(), 1.f);
}

// A failed load still gives a usable node: creation returns non-null, the data reads as empty, and
// play refuses instead of reaching into absent animations.
TEST_F(SkeletonNodeTest, BrokenOrMissingFilesGiveAnEmptyNode) {
    struct Case { const char* json; const char* atlas; };
    // In turn: no JSON file, no atlas file, JSON that breaks off in the middle of an array, and
    // empty paths.
    const Case cases[] = {{"ske/none.json", "ske/fruit.atlas"}, {"ske/fruit.json", "ske/none.atlas"},
                          {"ske/broken.json", "ske/fruit.atlas"}, {"", ""}};
    for (const Case& c : cases) {
        logs().clear();
        SkeletonNode* node = SkeletonNode::createWithFile(c.json, c.atlas);
        ASSERT_NE(node, nullptr) << c.json;
        EXPECT_FALSE(node->isLoaded()) << c.json;
        EXPECT_EQ(node->getData()->getAnimationCount(), 0) << c.json;
        EXPECT_EQ(node->getData()->getSkinCount(), 0) << c.json;
        EXPECT_FALSE(node->play(0, 0, true)) << c.json;
        int skeletonLines = 0;
        // rfind with start position 0 matches only at the beginning of the line, so each
        // comparison adds 1 for a line with that prefix and 0 otherwise. Other log lines are
        // tolerated, but the failure itself must be reported exactly once.
        for (const auto& line : logs().lines()) skeletonLines += line.rfind("skeleton not loaded: ", 0) == 0;
        EXPECT_EQ(skeletonLines, 1) << c.json;
    }
}

TEST_F(SkeletonNodeTest, SubclassLoadingAfterConstructionSharesTheCache) {
    class Wrapper : public SkeletonNode {};
    SkeletonNode* plain = addFruit();
    RefPtr<Wrapper> wrapped(new Wrapper());
    // The RefPtr has taken its own reference, so dropping the one from new leaves it as the sole
    // owner.
    wrapped->release();
    EXPECT_FALSE(wrapped->isLoaded());
    // Loading by a later initWithFile must go through the same cache as createWithFile, which the
    // pointer comparison below confirms.
    EXPECT_TRUE(wrapped->initWithFile("ske/fruit.json", "ske/fruit.atlas"));
    EXPECT_EQ(wrapped->getData(), plain->getData());
}

TEST_F(SkeletonNodeTest, SkinsTracksAndMissingAnimations) {
    SkeletonNode* node = addFruit();
    int ends = 0;
    node->setOnEnd([&](int) { ++ends; });
    EXPECT_TRUE(node->setSkin("skin1"));
    EXPECT_FALSE(node->setSkin("skin9"));
    EXPECT_EQ(node->getSkinName(), "skin1");
    EXPECT_TRUE(node->setSkin(2));
    // The file has three skins, so index 2 is the last valid one; a refused index or name leaves
    // the current skin alone.
    EXPECT_FALSE(node->setSkin(3));
    EXPECT_EQ(node->getSkinName(), "skin2");
    EXPECT_TRUE(node->play(0, "idle", true));
    EXPECT_FALSE(node->play(0, "bonus", false));
    EXPECT_FALSE(node->play(0, 7, false));
    EXPECT_EQ(node->getCurrent(0)->animationName, "idle");  // unchanged, and no listener ran
    EXPECT_EQ(ends, 0);
    // Tracks need not be contiguous: track 3 is used while 1 and 2 stay empty.
    EXPECT_TRUE(node->play(3, 1, false));
    EXPECT_EQ(node->getCurrent(3)->animationIndex, 1);
    node->clearTracks();
    // One end for "idle" on track 0 and one for "up1-2" on track 3; the refused plays above added
    // none.
    EXPECT_EQ(ends, 2);
}

TEST_F(SkeletonNodeTest, FrameLoopDrivesListenersOnlyWhileRunningAndNotPaused) {
    // This reference keeps the node alive while it is outside the scene, both before addChild and
    // between removeFromParent and the second addChild.
    RefPtr<SkeletonNode> node(SkeletonNode::createWithFile("ske/fruit.json", "ske/fruit.atlas"));
    std::vector<std::string> fired;
    node->setOnStart([&](int) { fired.push_back("start"); });
    node->setOnEvent([&](int, const SkeletonEvent& e) { fired.push_back(e.name + ":" + std::to_string(e.intValue)); });
    node->setOnComplete([&](int, int n) { fired.push_back("complete" + std::to_string(n)); });
    node->play(0, "idle", true);
    // 40 frames are longer than the whole 0.5 s animation, so a node that advanced at all would
    // have fired something. The start listener is also silent, although play has already been
    // called.
    testsupport::runFrames(40);  // not in the running scene
    EXPECT_TRUE(fired.empty());
    scene()->addChild(node.get());
    node->pause();
    testsupport::runFrames(40);
    EXPECT_TRUE(fired.empty());
    node->resume();
    testsupport::runFrames(30);
    // 30 frames are 0.5 s, exactly one loop: start and the key at 0, the key at 0.25 s, then
    // "tick" at the end, the completed loop, and the key at 0 again as the next loop begins.
    EXPECT_EQ(fired, (std::vector<std::string>{"start", ":0", "item_event3:3", "tick:0", "complete1", ":0"}));
    // Removed with clean-up and added again: it still advances.
    node->removeFromParent();
    scene()->addChild(node.get());
    fired.clear();
    // The track kept its position at the start of the second loop, so 15 frames or 0.25 s reach
    // just the middle key, and no second "start" is fired.
    testsupport::runFrames(15);
    EXPECT_EQ(fired, (std::vector<std::string>{"item_event3:3"}));
}

TEST_F(SkeletonNodeTest, DrawRecordNamesTheAnimationAndOpacity) {
    SkeletonNode* node = addFruit();
    node->play(0, "level2", true);
    node->setOpacity(128);
    // Draw records exist only after a frame has been rendered, so one frame runs before lastFrame
    // is read.
    testsupport::runFrames(1);
    bool found = false;
    for (const DrawRecord& r : RenderPass::getInstance().lastFrame())
        if (r.kind == DrawKind::Skeleton) {
            found = true;
            EXPECT_EQ(r.text, "level2");
            EXPECT_EQ(r.opacity, 128);
        }
    EXPECT_TRUE(found);
}

// The fruit's upgrade: stop, set the end handler, play "up1-2" once; the handler, one action
// step later, stops, plays "level2" once and runs onDone, then clears the listeners.
TEST_F(SkeletonNodeTest, FruitUpgradeSequenceRunsOnDoneOnce) {
    SkeletonNode* fruit = addFruit();
    fruit->play(0, "idle", true);
    // Lets "idle" start before the start listener is set, so that started lists only the two
    // upgrade animations.
    testsupport::runFrames(2);
    std::vector<std::string> started;
    fruit->setOnStart([&](int) { started.push_back(fruit->getCurrent(0)->animationName); });
    int onDone = 0;
    int handlerRuns = 0;
    std::uint64_t endFrame = 0;
    std::uint64_t doneFrame = 0;
    // Clearing before setOnEnd matters: the end of "idle" would otherwise run the handler and
    // spoil the count of one.
    fruit->clearTrack(0);
    fruit->setOnEnd([&](int) {
        ++handlerRuns;
        endFrame = Director::getInstance()->getTotalFrames();
        // The zero delay moves the track changes out of the end listener and into the next action
        // step. The lambda copies fruit and takes the counters by reference, which works because
        // every frame runs inside this test body.
        fruit->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&, fruit] {
            fruit->clearTrack(0);  // the one-shot has finished: no second end
            fruit->play(0, "level2", false);
            ++onDone;
            doneFrame = Director::getInstance()->getTotalFrames();
            // Without this, the end of "level2" would call the handler again, which would queue
            // another round and make handlerRuns 2.
            fruit->setOnEnd(nullptr);
        })));
    });
    fruit->play(0, "up1-2", false);
    // One second is ample for 0.1 s of "up1-2", the one-step delay and 0.2 s of "level2".
    testsupport::runFrames(60);
    EXPECT_EQ(onDone, 1);
    EXPECT_EQ(handlerRuns, 1);
    EXPECT_EQ(doneFrame, endFrame + 1);  // one action step after the end
    EXPECT_EQ(started, (std::vector<std::string>{"up1-2", "level2"}));
    EXPECT_EQ(fruit->getCurrent(0), nullptr);  // level2 finished and was removed
}

TEST_F(SkeletonNodeTest, ListenerMayRemoveTheNode) {
    // Destroyed as soon as its update lets go of it: the scene held the last reference.
    class Watched : public SkeletonNode {
    public:
        // Reports through a flag outside the object, since the node itself cannot be asked once it
        // is gone.
        ~Watched() override { *destroyed = true; }
        bool* destroyed = nullptr;
    };
    bool destroyed = false;
    auto* node = new Watched();
    node->destroyed = &destroyed;
    ASSERT_TRUE(node->initWithFile("ske/fruit.json", "ske/fruit.atlas"));
    scene()->addChild(node);
    // Gives up the reference from new, so removeFromParent inside the listener drops the last one
    // held outside the engine's update.
    node->release();
    int eventsAfterRemoval = 0;
    bool removed = false;
    node->setOnEvent([&](int, const SkeletonEvent& e) {
        if (removed) ++eventsAfterRemoval;
        if (e.name == "item_event3") {
            node->removeFromParent();
            removed = true;
            EXPECT_FALSE(destroyed);  // held while its update runs
        }
    });
    node->play(0, "idle", true);
    // 14 frames are about 0.233 s, just short of the event key at 0.25 s.
    testsupport::runFrames(14);
    EXPECT_FALSE(removed);
    testsupport::runFrames(1);  // 0.25 s: the event key
    EXPECT_TRUE(removed);
    EXPECT_TRUE(destroyed);
    // Enough frames to pass the "tick" key and the loop's restart, so a node still being updated
    // would raise the counter.
    testsupport::runFrames(30);
    EXPECT_EQ(eventsAfterRemoval, 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Every skeleton of the generated demo data loads through the file layer with its page image.
class DemoSkeletonsTest : public testsupport::EngineFixture {};

TEST_F(DemoSkeletonsTest, EverySkeletonLoads) {
    const char* data = std::getenv("GAME_TEST_DATA");
    // The test fails rather than skips when the data folder is not given.
    ASSERT_NE(data, nullptr);
    const fs::path root = fs::path(data) / "Resources_encrytion";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    FileSystem::getInstance()->setSearchPaths({root.string() + "/"});
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".atlas") continue;
        const std::string atlas = entry.path().lexically_relative(root).string();
        // Drops the six characters of ".atlas": "a/b.atlas" becomes "a/b.json", so each atlas must
        // have its JSON file beside it under the same name.
        const std::string json = atlas.substr(0, atlas.size() - 6) + ".json";
        // Clearing for each skeleton ties the empty-log check below to this one; a missing page
        // picture would show up there as a line.
        logs().clear();
        SkeletonNode* node = SkeletonNode::createWithFile(json, atlas);
        EXPECT_TRUE(node->isLoaded()) << json;
        EXPECT_GT(node->getData()->getAnimationCount(), 0) << json;
        EXPECT_GT(node->getData()->getSkinCount(), 0) << json;
        EXPECT_GT(node->getContentSize().width, 0) << json;
        EXPECT_TRUE(logs().lines().empty()) << json << ": " << (logs().lines().empty() ? "" : logs().lines()[0]);
        ++count;
    }
    // The exact total also catches a scan that finds too little; with no atlas files at all the
    // loop would pass without checking anything.
    EXPECT_EQ(count, 56);
    // Cached data and the search path are dropped together, so neither carries over into a later
    // test.
    clearSkeletonDataCache();
    FileSystem::getInstance()->resetForTesting();
}

}  // namespace
}  // namespace engine
