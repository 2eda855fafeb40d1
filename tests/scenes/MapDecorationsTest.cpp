// The decorations of a real map screen entered through the root: each entry of the layout table
// on its parent with its animation and time scale, the cock's repeat and the delayed starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScrollView.h"
#include "scenes/BaseScene.h"
#include "scenes/MapLayout.h"
#include "scenes/MapScene.h"
#include "support/scenes/BootHarness.h"
#include "toolkit/WSkeleton.h"
#include "toolkit/WSprite.h"

namespace {

using maplayout::Decoration;
using maplayout::DecorationParent;

// Boots offline and changes to the map; the time is that of the frame the map was built in.
MapScene* enterMap(testsupport::BootHarness& game, double& builtAt) {
    if (!game.boot() || !game.runUntilScreen(SCENE_HOME)) return nullptr;
    game.root()->changeScene(SCENE_MAP);
    if (!game.runUntil([&] { return game.screen() != nullptr && game.screen()->getTag() == SCENE_MAP; }, 3.0))
        return nullptr;
    builtAt = game.frameTime();
    return dynamic_cast<MapScene*>(game.screen());
}

std::string playing(engine::Node* node) {
    auto* skeleton = dynamic_cast<SkeletonAnimationCustom*>(node);
    return skeleton ? skeleton->getAnimationName() : std::string("(not a skeleton)");
}

TEST(MapDecorations, EveryEntryStandsOnItsParentInTheTablesOrderPlayingItsAnimation) {
    testsupport::BootHarness game(testsupport::offlineSettings());
    double builtAt = 0;
    MapScene* map = enterMap(game, builtAt);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getScrollView(), nullptr);
    engine::Node* inner = map->getScrollView()->getInnerContainer();
    const std::vector<engine::Node*>& nodes = map->getDecorations();
    ASSERT_EQ(nodes.size(), maplayout::decorations().size());

    engine::Node* lower = nullptr;
    engine::Node* upper = nullptr;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Decoration& entry = maplayout::decorations()[i];
        engine::Node* node = nodes[i];
        ASSERT_NE(node, nullptr) << entry.name;
        EXPECT_FLOAT_EQ(node->getPosition().x, entry.position.x) << entry.name;
        EXPECT_FLOAT_EQ(node->getPosition().y, entry.position.y) << entry.name;
        EXPECT_EQ(node->getLocalZOrder(), entry.z) << entry.name;
        engine::Node* parent = node->getParent();
        switch (entry.parent) {
            case DecorationParent::ScrollView: EXPECT_EQ(parent, inner) << entry.name; break;
            case DecorationParent::LowerLayer:
                if (lower == nullptr) lower = parent;
                EXPECT_EQ(parent, lower) << entry.name;
                break;
            case DecorationParent::UpperLayer:
                if (upper == nullptr) upper = parent;
                EXPECT_EQ(parent, upper) << entry.name;
                break;
        }
        if (entry.sprite) {
            auto* sprite = dynamic_cast<WSprite*>(node);
            ASSERT_NE(sprite, nullptr) << entry.name;
            EXPECT_EQ(sprite->getimageNameNow(), entry.name);
            continue;
        }
        auto* skeleton = dynamic_cast<SkeletonAnimationCustom*>(node);
        ASSERT_NE(skeleton, nullptr) << entry.name;
        ASSERT_NE(skeleton->getSkeleton(), nullptr) << entry.name;
        EXPECT_TRUE(skeleton->getSkeleton()->isLoaded()) << entry.name;
        EXPECT_FLOAT_EQ(skeleton->getTimeScale(), entry.timeScale) << entry.name;
        EXPECT_EQ(skeleton->getAnimationName(), entry.startDelay > 0 ? "" : entry.animation) << entry.name;
    }
    // The two layers lie in the scroll view, below (z 1) and above (z 9999) the level nodes.
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(lower->getParent(), inner);
    EXPECT_EQ(lower->getLocalZOrder(), 1);
    EXPECT_EQ(upper->getParent(), inner);
    EXPECT_EQ(upper->getLocalZOrder(), 9999);
    EXPECT_EQ(playing(nodes[0]), "jum") << "the first house keeps its own animation name";

    // Clear of the level nodes where the map has put them (the layers stand at the origin).
    EXPECT_EQ(lower->getPosition(), engine::Vec2());
    EXPECT_EQ(upper->getPosition(), engine::Vec2());
    for (int level = 1; level <= MapScene::kLevelCount; ++level) {
        MapItem* item = map->getMapItem(level);
        ASSERT_NE(item, nullptr) << level;
        for (engine::Node* node : nodes)
            EXPECT_GE(node->getPosition().distance(item->getPosition()), 100.0f) << "level " << level;
    }
}

// The cock eats once, and again 5 s after each end; entries with a start delay (each cloud
// pair's second cloud) play nothing until it has passed, and then their own animation.
TEST(MapDecorations, TheCockRepeatsFiveSecondsAfterEachEndAndTheDelayedEntriesStartOnTime) {
    testsupport::BootHarness game(testsupport::offlineSettings());
    double builtAt = 0;
    MapScene* map = enterMap(game, builtAt);
    ASSERT_NE(map, nullptr);
    const std::vector<engine::Node*>& nodes = map->getDecorations();
    ASSERT_EQ(nodes.size(), maplayout::decorations().size());

    // Any later start of a name a skeleton does not have would land here.
    int missing = 0;
    for (engine::Node* node : nodes)
        if (auto* skeleton = dynamic_cast<SkeletonAnimationCustom*>(node))
            skeleton->getSkeleton()->setFuncOnEndAnimation([&missing] { ++missing; });

    size_t cock = nodes.size();
    std::vector<size_t> delayed;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Decoration& entry = maplayout::decorations()[i];
        if (!entry.sprite && !entry.loop) cock = i;
        if (entry.startDelay > 0) delayed.push_back(i);
    }
    ASSERT_LT(cock, nodes.size());
    ASSERT_GE(delayed.size(), 3u) << "one per cloud pair at least";
    ASSERT_EQ(playing(nodes[cock]), "eat");

    std::vector<double> starts{builtAt}, ends;
    std::vector<double> startedAt(nodes.size(), -1);
    std::string cockWas = "eat";
    const double watch = 15.0;
    game.runUntil(
        [&] {
            const double now = game.frameTime();
            const std::string cockNow = playing(nodes[cock]);
            if (cockNow != cockWas) (cockNow.empty() ? ends : starts).push_back(now);
            cockWas = cockNow;
            for (size_t i : delayed)
                if (startedAt[i] < 0 && !playing(nodes[i]).empty()) startedAt[i] = now;
            return now - builtAt >= watch;
        },
        watch + 1);

    const double frame = 1.0 / 60;
    // Eating takes 1.5 s of the demo skeleton: ends at 1.5, 8.0 and 14.5, starts at 6.5 and 13.0.
    ASSERT_GE(starts.size(), 3u);
    ASSERT_GE(ends.size(), 2u);
    for (size_t k = 0; k + 1 < starts.size() && k < ends.size(); ++k) {
        EXPECT_GT(ends[k], starts[k]) << "eat " << k;
        EXPECT_NEAR(starts[k + 1] - ends[k], 5.0, 2 * frame) << "wait after eat " << k;
    }
    for (size_t i : delayed) {
        const Decoration& entry = maplayout::decorations()[i];
        EXPECT_NEAR(startedAt[i] - builtAt, entry.startDelay, 2 * frame) << entry.name;
        EXPECT_EQ(playing(nodes[i]), entry.animation) << entry.name;
    }
    EXPECT_EQ(missing, 0) << "a skeleton was asked for an animation it does not have";
}

}  // namespace
