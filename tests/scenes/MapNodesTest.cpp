// The level nodes of the map: frames, numbers, fonts and stars for the newest level, their
// places on the path, and what a tap on an open or a locked level does.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/BoxMissionMap.h"
#include "engine/audio/AudioLog.h"
#include "gameplay/FruitSprite.h"
#include "gameplay/MissionPictures.h"
#include "MapVisit.h"
#include "scenes/MapItem.h"
#include "scenes/MapLayout.h"
#include "scenes/MapScene.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"
#include "tools/fake-server/FakeGameServer.h"

namespace {

// Stars 0..3 spread over the won levels, so a lit count that ignored the store would show.
int storedStars(int level) { return level % 4; }

// Levels 1 to 44 are won and 45 is the newest open one, so it gets no stars. The stored stars
// repeat every four levels: 5 has one, 7 has three and 8 has none. Pass false for a test that
// needs the server.
MapPreset fortyFiveOpen(bool offline = true) {
    MapPreset preset = MapPreset::upTo(45, 45);
    for (int level = 1; level < 45; ++level) preset.stars[level] = storedStars(level);
    preset.offline = offline;
    return preset;
}

TEST(MapNodes, EveryNodeShowsTheFrameFontStarsAndPlaceItsLevelCallsFor) {
    MapVisit visit(fortyFiveOpen());
    ASSERT_TRUE(visit.enter());
    const auto& points = maplayout::levelPoints();
    ASSERT_EQ(visit.node(MapScene::kLevelCount + 1), nullptr) << "no node past the last level";
    for (int level = 1; level <= MapScene::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        const MapItem* item = visit.node(level);
        ASSERT_NE(item, nullptr);
        // Every thirtieth level has the big frame. With 45 levels open, 30 is type 1 (big, open),
        // 60 is type 3 (big, locked), 45 is type 2 (small, open) and 46 is type 4 (small, locked).
        // The frame's picture carries the same number as the type.
        const bool big = level % 30 == 0;
        const bool open = level <= 45;
        EXPECT_EQ(item->getType(), big ? (open ? 1 : 3) : (open ? 2 : 4));
        EXPECT_EQ(frameOf(item), std::string("img_map_target_bg_") + (big ? (open ? "1" : "3") : (open ? "2" : "4")) + ".png");
        EXPECT_EQ(item->getLabel()->getBitmapFontFile(), big ? "font_2.fnt" : "font_3.fnt");
        EXPECT_EQ(item->getLabel()->getString(), std::to_string(level));
        EXPECT_EQ(item->getLocalZOrder(), MapScene::kNodeZBase - level) << "lower levels lie above higher ones";
        // The path's points count from zero and levels from one, so level 1 stands on points[0].
        // Big nodes are raised 20 points above theirs.
        const engine::Vec2 point = points[static_cast<std::size_t>(level - 1)];
        EXPECT_FLOAT_EQ(item->getPositionX(), point.x);
        EXPECT_FLOAT_EQ(item->getPositionY(), point.y + (big ? 20.0f : 0.0f));
        EXPECT_EQ(item->getShowStar(), level < 45);
        for (int i = 0; i < 3; ++i) {
            const WSprite* star = item->getStar(i);
            // The newest level and the locked ones have no star nodes at all, not unlit ones, so
            // the loop moves on before anything is read from the null pointer.
            if (level >= 45) {
                EXPECT_EQ(star, nullptr) << "star " << i;
                continue;
            }
            ASSERT_NE(star, nullptr) << "star " << i;
            EXPECT_EQ(star->getParent(), item);
            // Stars are lit from the left index up. Level 6 has two stored, so stars 0 and 1 are
            // lit and 2 is not; level 44 has none and still shows three unlit ones.
            EXPECT_EQ(star->getimageNameNow(),
                      i < storedStars(level) ? "img_map_star_normal.png" : "img_map_star_disable.png")
                << "star " << i;
        }
    }
}

TEST(MapNodes, ATapOnALockedLevelOpensNothingAndMakesNoSound) {
    MapVisit visit(fortyFiveOpen());
    ASSERT_TRUE(visit.enter());
    engine::audio::AudioLog::getInstance()->clear();
    // Remembered before the tap, because a refused tap must leave the play target as it was,
    // whatever its value.
    const int playTarget = DatabaseController::getInstance()->getPlayTarget();
    visit.tapLevel(50);
    visit.game.runFor(0.5);
    EXPECT_FALSE(visit.boxShown());
    EXPECT_TRUE(visit.effects().empty());
    EXPECT_EQ(DatabaseController::getInstance()->getPlayTarget(), playTarget);
    // Asked directly, the map refuses a level above the newest one too.
    visit.map()->onClickTarget(46);
    EXPECT_FALSE(visit.boxShown());
}

TEST(MapNodes, ATapOnAnOpenLevelClicksShowsItsBoxSetsThePlayTargetAndAsksForItsLeaderboard) {
    MapVisit visit(fortyFiveOpen(false));
    ASSERT_TRUE(visit.enter());
    ASSERT_NE(visit.game.server(), nullptr);
    // The server's log and the audio log are both cleared after the map is entered, so the single
    // request and the single click found below belong to the tap.
    visit.game.server()->clearLog();
    engine::audio::AudioLog::getInstance()->clear();
    visit.tapLevel(44);
    visit.game.runFor(0.5);
    EXPECT_TRUE(visit.boxShown());
    EXPECT_EQ(visit.effects(), std::vector<std::string>{"snd_button_click.mp3"}) << "one click, from the map";
    EXPECT_EQ(DatabaseController::getInstance()->getPlayTarget(), 44);
    const auto asked = visit.game.server()->requests(fakeserver::RequestType::Leader);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].param("maplevel"), "44");
}

// The mission pictures of a level whose tasks include a fruit, an obstacle and a bee: one
// picture per collection task, each dressed by its kind.
TEST(MapNodes, TheLevelBoxShowsOnePictureForEachCollectionTaskDressedByItsKind) {
    // Every level is open, because the map refuses to show the box of a level above the newest one
    // and the search below may end at any of them.
    MapVisit visit(MapPreset::upTo(MapScene::kLevelCount, MapScene::kLevelCount));
    ASSERT_TRUE(visit.enter());
    DatabaseController* state = DatabaseController::getInstance();
    for (const int kind : {2, 3, 5}) {
        SCOPED_TRACE(kind);
        int level = 0;
        // Finds the first level with a task of this kind; `level` stays 0 when there is none. The
        // level information counts from zero, hence l - 1.
        for (int l = 1; l <= MapScene::kLevelCount && level == 0; ++l) {
            for (const TaskGame& task : state->getInformationMap(l - 1).tasks) {
                if (task.kind == kind) level = l;
            }
        }
        ASSERT_GT(level, 0) << "the demo levels have a task of this kind";
        visit.map()->onClickTarget(level);
        const BoxMissionMap* box = TopLayer::getInstance()->boxMissionMap;
        ASSERT_NE(box, nullptr);
        std::vector<TaskGame> collected;
        for (const TaskGame& task : state->getInformationMap(level - 1).tasks) {
            // Tasks of kind 1 or lower get no picture. The order is kept, so picture i in the box
            // belongs to collected[i].
            if (task.kind > 1) collected.push_back(task);
        }
        ASSERT_EQ(box->listObject.size(), collected.size()) << "level " << level;
        for (std::size_t i = 0; i < collected.size(); ++i) {
            FruitSprite* picture = box->listObject.at(i);
            const TaskGame& task = collected[i];
            const auto* mark = dynamic_cast<const WSprite*>(picture->getChildByTag(kMissionPictureTag));
            // Only kinds 2, 3 and 5 have their looks checked; a task of another kind above 1 still
            // counts towards the number of pictures.
            if (task.kind == 2) {
                // The type packs a fruit and its level into one number, nine fruits to a level.
                // Type 9 is fruit 9 of level 1, type 10 is fruit 1 of level 2, and type 20 gives
                // 19 % 9 + 1 = 2 and 19 / 9 + 1 = 3. Taking one off first keeps type 9 on level 1.
                EXPECT_EQ(picture->getID(), (task.type - 1) % 9 + 1) << "task " << i;
                EXPECT_EQ(picture->getLevel(), (task.type - 1) / 9 + 1) << "task " << i;
                EXPECT_FLOAT_EQ(picture->getPositionY(), 45.0f + 64.0f) << "raised above its slot";
                EXPECT_EQ(mark, nullptr);
            } else if (task.kind == 3 || task.kind == 5) {
                ASSERT_NE(mark, nullptr) << "task " << i;
                // A bee has one fixed picture whatever its type, while an obstacle's picture is
                // named by its type: 4 gives "ig_effect_map4.png".
                EXPECT_EQ(mark->getimageNameNow(), task.kind == 5 ? std::string("ig_bee1.png")
                                                                  : "ig_effect_map" + std::to_string(task.type) + ".png");
                EXPECT_EQ(mark->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
            }
        }
        // The box is closed and given time to go before the next kind opens it for another level.
        TopLayer::getInstance()->setVisibleInformationMap(false, false);
        visit.game.runFor(0.5);
    }
}

}  // namespace
