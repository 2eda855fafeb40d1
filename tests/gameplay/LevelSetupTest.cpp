// The level scene's set-up: heads-up parts and where they stand, task boxes and star marks,
// the booster bar, the order of the calls it makes, the help page and the intro.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioLog.h"
#include "engine/base/Boxed.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/label/Label.h"
#include "state/DatabaseController.h"
#include "support/gameplay/GameplayFixture.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WProgressTimer.h"

namespace {

// Takes quantity as its second argument although the record lists tasks as kind, quantity, type:
// task(2, 12, 14) is kind 2, twelve wanted, type 14. Swapped arguments would still compile, as all
// three are ints.
TaskGame task(int kind, int quantity, int type) {
    TaskGame t;
    t.kind = kind;
    t.quantity = quantity;
    t.type = type;
    return t;
}

// Three star tasks first, as the demo levels write them, then a fruit, a cover and a bee task.
StructInformationGamePlay recordWithTasks() {
    // The order of the tasks is part of the tests: the star tasks take indices 0 to 2 and the goal
    // tasks 3 to 5, and the star quantities 20, 50 and 80 are repeated in the star mark test.
    // Insert a task here and the fixed indices and the expected intro text below must change with
    // it.
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    record.tasks = {task(1, 20, 0), task(1, 50, 0), task(1, 80, 0), task(2, 12, 14), task(3, 5, 2), task(5, 1, 1)};
    return record;
}

// Four columns and three rows, shifted by one kind from row to row, so no line holds three equal
// fruits.
const char* const kBoard = "1 2 3 4\n2 3 4 1\n3 4 1 2\n";

// Reads the size from the picture itself, so the expected places follow the art when it is
// redrawn. A picture that gives no sprite counts as zero by zero.
engine::Size pictureSize(const std::string& name) {
    WSprite* probe = WSprite::create(name);
    return probe != nullptr ? probe->getContentSize() : engine::Size();
}

// A null node and a node of another class both end as "<no label>", because dynamic_cast gives
// null for either. The comparison then fails with readable text instead of crashing the test.
std::string labelText(engine::Node* node) {
    auto* label = dynamic_cast<engine::Label*>(node);
    return label != nullptr ? label->getString() : "<no label>";
}

}  // namespace

// Builds its levels on one small board with the six tasks above. With attach false the scene is
// laid out but its timers stay paused, which is enough for tests that read positions and texts;
// tests that need time to pass attach it, at once or later with attachScene().
class LevelSetupTest : public GameplayFixture {
protected:
    GameScene* buildTaskLevel(int number, bool attach = true) {
        return buildLevel(leveldriver::TextGridLevel(kBoard).levelNumber(number).record(recordWithTasks()), attach);
    }
};

TEST_F(LevelSetupTest, TheLevelNumberHasAtLeastTwoDigits) {
    for (const auto& [number, text] : std::vector<std::pair<int, std::string>>{{7, "07"}, {12, "12"}, {123, "123"}}) {
        GameScene* level = buildTaskLevel(number, false);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(labelText(level->levelNumber_), text);
    }
}

TEST_F(LevelSetupTest, HeadsUpPartsStandWhereTheirPicturesPutThem) {
    GameScene* level = buildTaskLevel(7, false);
    ASSERT_NE(level, nullptr);
    const float W = 1080.0f;
    const float H = 1920.0f;
    const float sT = level->scaleTop;
    const engine::Size taskBar = pictureSize("ig_bar_task.png");
    const engine::Size scoreBox = pictureSize("ig_box_score.png");
    const engine::Size sign = pictureSize("ig_label_level.png");
    const engine::Size home = pictureSize("ig_button_home.png");
    // Shared base of three expectations below. With a score box 100 high and a scale of 1 it would
    // be 1920 - 110 = 1810; the home button and the star bar are then measured downwards from it.
    const float taskBarY = H - 1.1f * scoreBox.height * sT;

    EXPECT_EQ(level->taskBar->getPosition(), engine::Vec2(0.0f, taskBarY));
    EXPECT_EQ(level->homeButton_->getPosition(), engine::Vec2(0.0f, taskBarY - 0.4f * taskBar.height * sT));
    EXPECT_EQ(level->levelNumber_->getPosition(), engine::Vec2(W, H - 0.6f * sign.height * sT));
    // Depends on the width of the number's text, so the sign moves further left for a longer level
    // number.
    EXPECT_FLOAT_EQ(level->levelSign_->getPosition().x, W - 1.2f * level->levelNumber_->getContentSize().width * sT);
    EXPECT_FLOAT_EQ(level->levelSign_->getPosition().y, H);
    EXPECT_FLOAT_EQ(level->scoreBox_->getPosition().x, 1.1f * home.width);
    EXPECT_EQ(level->starBarFrame_->getPosition(),
              engine::Vec2(taskBar.width * sT, taskBarY - (taskBar.height + 2.0f) * 1.36f * sT));
    EXPECT_EQ(level->boosterBar_->getPosition(), engine::Vec2(W / 2.0f, 0.0f));
    // No screen scale enters here: the box stands at a fixed 234 and at half the unscaled height
    // of the task bar's picture.
    EXPECT_EQ(level->movesBox_->getPosition(), engine::Vec2(234.0f, taskBar.height / 2.0f));
    EXPECT_EQ(labelText(level->movesLabel), "30");
    EXPECT_EQ(labelText(level->scoreLabel), "0");
}

TEST_F(LevelSetupTest, ATallScreenMovesTheTopPartsDownAndTheBoosterBarUp) {
    struct Places {
        float sign, number, scoreBox, taskBar, starBar, boosterBar;
    };
    // The size has to be set before the level is built, because the places are read straight from
    // the fresh scene. Plain numbers are returned, so the two measurements can be compared after
    // the first scene has been replaced.
    auto measure = [this](float height) {
        setVisibleSize(1080.0f, height);
        GameScene* level = buildTaskLevel(7, false);
        return Places{level->levelSign_->getPosition().y, level->levelNumber_->getPosition().y,
                      level->scoreBox_->getPosition().y,  level->taskBar->getPosition().y,
                      level->starBarFrame_->getPosition().y, level->boosterBar_->getPosition().y};
    };
    const Places normal = measure(1920.0f);
    const Places tall = measure(2400.0f);
    const float grown = 2400.0f - 1920.0f;
    // The screen grows by 480 but these parts rise by 380, which leaves them 100 further from the
    // top edge than on the normal screen.
    EXPECT_FLOAT_EQ(tall.sign - normal.sign, grown - 100.0f);
    EXPECT_FLOAT_EQ(tall.number - normal.number, grown - 100.0f);
    EXPECT_FLOAT_EQ(tall.scoreBox - normal.scoreBox, grown - 100.0f);
    EXPECT_FLOAT_EQ(tall.taskBar - normal.taskBar, grown - 100.0f);
    // The star bar gives way twice as far as the parts above it: 480 - 200 = 280 upwards.
    EXPECT_FLOAT_EQ(tall.starBar - normal.starBar, grown - 200.0f);
    EXPECT_FLOAT_EQ(tall.boosterBar - normal.boosterBar, 100.0f);
}

TEST_F(LevelSetupTest, TaskBoxesExistForGoalTasksOnlyAndAreFoundByTaskIndex) {
    GameScene* level = buildTaskLevel(7, false);
    ASSERT_NE(level, nullptr);
    // The index counts the whole task list, so the star tasks keep their places in it and answer
    // with null instead of shifting the goals down.
    for (int star = 0; star < 3; ++star) EXPECT_EQ(level->getTaskBox(star), nullptr) << star;
    for (int goal = 3; goal < 6; ++goal) {
        engine::Node* box = level->getTaskBox(goal);
        ASSERT_NE(box, nullptr) << goal;
        // Tags count from 1 over the goals, while getTaskBox takes the index in the task list.
        // With three star tasks in front, task 3 has tag 1 and task 5 has tag 3.
        EXPECT_EQ(box->getTag(), goal - 2);
        EXPECT_EQ(box->getParent(), level->taskBar);
        EXPECT_EQ(level->taskBar->getChildByTag(goal - 2), box);
        // The counter starts at nought and keeps its format for the count.
        engine::Node* counter = box->getChildByTag(1)->getChildByTag(1);
        EXPECT_EQ(labelText(counter), "0/" + std::to_string(level->tasks[static_cast<size_t>(goal)]->quantity));
        auto* format = dynamic_cast<engine::BoxedString*>(counter->getUserObject());
        ASSERT_NE(format, nullptr);
        // The target is already written into the stored format, so the count is the one value left
        // to fill in: "%d/12" for the first goal, whose label reads "0/12".
        EXPECT_EQ(format->value(), "%d/" + std::to_string(level->tasks[static_cast<size_t>(goal)]->quantity));
    }
    // One past the last task and a negative index must both give null rather than read outside the
    // list.
    EXPECT_EQ(level->getTaskBox(6), nullptr);
    EXPECT_EQ(level->getTaskBox(-1), nullptr);
}

TEST_F(LevelSetupTest, StarMarksSitAlongTheBarAlternatelyAboveAndBelow) {
    GameScene* level = buildTaskLevel(7, false);
    ASSERT_EQ(level->starMarks.size(), 3u);
    const engine::Size cover = level->starBarCover_->getContentSize();
    const engine::Size bar = level->scoreBar->getContentSize();
    const float quantities[] = {20.0f, 50.0f, 80.0f};
    for (size_t i = 0; i < 3; ++i) {
        const engine::Vec2 at = level->starMarks[i]->getPosition();
        // The bar is centred in its cover, so half the difference in width comes first, then the
        // quantity as a percentage of the bar. With a cover of 440 and a bar of 400, the mark for
        // 20 stands at 20 + 80 = 100.
        EXPECT_FLOAT_EQ(at.x, (cover.width - bar.width) / 2.0f + quantities[i] * bar.width / 100.0f) << i;
        EXPECT_FLOAT_EQ(at.y, cover.height / 2.0f + (i % 2 == 0 ? 1.0f : -1.0f) * bar.height / 2.0f) << i;
    }
    EXPECT_FLOAT_EQ(level->scoreBar->getPercentage(), 0.0f);
}

TEST_F(LevelSetupTest, BoosterSlotsShowTheirStockAndDriftApart) {
    DatabaseController* data = DatabaseController::getInstance();
    // Gives the five slots different amounts, so a label bound to the wrong item shows. The
    // expected text is read back from the database, so the check also holds if there was stock
    // before.
    for (int i = 0; i < 5; ++i) data->addItemValue(static_cast<ItemType>(ITEM_SUPPORT_1 + i), i + 2);
    GameScene* level = buildTaskLevel(7, true);
    std::vector<float> start;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(labelText(level->boosterCountLabels_[static_cast<size_t>(i)]),
                  std::to_string(data->getItemValue(static_cast<ItemType>(ITEM_SUPPORT_1 + i))));
        start.push_back(level->boosterSlots_[static_cast<size_t>(i)]->getPosition().y);
    }
    engine::testing::runFor(0.5);
    for (int i = 0; i < 5; ++i) {
        // Neighbouring slots move in opposite directions: after half a second slots 1 and 3 are 5
        // higher, slots 0, 2 and 4 are 5 lower. The start heights are taken before any time runs.
        EXPECT_FLOAT_EQ(level->boosterSlots_[static_cast<size_t>(i)]->getPosition().y - start[static_cast<size_t>(i)],
                        i % 2 == 1 ? 5.0f : -5.0f)
            << i;
    }
}

TEST_F(LevelSetupTest, TheSceneAsksTheHostAndTheScreensInOrder) {
    // Set beforehand so that the check after the build proves the scene clears the flag, rather
    // than finding it clear from the start.
    DatabaseController::getInstance()->setNexting(true);
    engine::audio::AudioLog::getInstance()->clear();
    GameScene* level = buildTaskLevel(7, false);
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(DatabaseController::getInstance()->getNexting());
    // Compared as a whole list, so an extra, missing or swapped call fails. In the mission text
    // the star tasks are left out, and each goal ends in quantity, kind and type: the task (2, 12,
    // 14) becomes "fruit%d,0,12,2,14", with the %d still unfilled.
    const std::vector<std::string> expected = {
        "host preloadAdmob",
        "host preloadVideo 2",
        "host sendActionForGaming 7  ",
        "hook setVisibleIntroGame true false",
        "hook introSetMission fruit%d,0,12,2,14;fruit%d,0,5,3,2;fruit%d,0,1,5,1",
    };
    EXPECT_EQ(recorder().calls(), expected);

    const auto& pieces = recorder().introPieces();
    ASSERT_EQ(pieces.size(), 3u);
    // Type 14 of the fruit task must arrive as a kind 5 fruit of level 2.
    EXPECT_EQ(pieces.at(0)->getID(), 5);
    EXPECT_EQ(pieces.at(0)->getLevel(), 2);
    EXPECT_FLOAT_EQ(pieces.at(0)->getPositionY(), 64.0f);
    // Cover and bee tasks carry their picture as a child under tag 333, found by that tag alone.
    // The task's type picks the file: cover type 2 gives map2, bee type 1 gives bee1.
    auto* cover = dynamic_cast<WSprite*>(pieces.at(1)->getChildByTag(333));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getimageNameNow(), "ig_effect_map2.png");
    EXPECT_EQ(cover->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    auto* bee = dynamic_cast<WSprite*>(pieces.at(2)->getChildByTag(333));
    ASSERT_NE(bee, nullptr);
    EXPECT_EQ(bee->getimageNameNow(), "ig_bee1.png");

    std::vector<std::string> audio;
    for (const auto& entry : engine::audio::AudioLog::getInstance()->entries()) {
        audio.push_back(entry.operation + (entry.name.empty() ? "" : " " + entry.name) + (entry.loop ? " loop" : ""));
    }
    // The back end may start itself first; then everything stops, then the level's music loops.
    size_t stop = 0;
    while (stop < audio.size() && audio[stop].rfind("stop", 0) != 0) ++stop;
    // Must come before the checks below: with no audio at all, audio.back() would be called on an
    // empty list.
    ASSERT_LT(stop, audio.size()) << "no stop among " << audio.size() << " audio calls";
    ASSERT_EQ(std::count_if(audio.begin() + static_cast<long>(stop), audio.end(),
                            [](const std::string& call) { return call.find("snd_bg_game.mp3") != std::string::npos; }),
              1);
    EXPECT_NE(audio.back().find("snd_bg_game.mp3 loop"), std::string::npos) << audio.back();
}

TEST_F(LevelSetupTest, NoIntroWhileTheStartUpIsStillLoading) {
    // Has to be set before the build, since the scene decides about the intro while it is being
    // set up. The check covers the hook calls and says nothing about calls to the host.
    DatabaseController::getInstance()->setLoading(true);
    ASSERT_NE(buildTaskLevel(7, false), nullptr);
    EXPECT_TRUE(recorder().callsStartingWith("hook").empty());
}

TEST_F(LevelSetupTest, TheTwoTimersWaitForTheSceneToBeAttached) {
    GameScene* level = buildTaskLevel(7, false);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->isScheduled(GameScene::UPDATE_GAME_KEY, level));
    EXPECT_TRUE(scheduler->isScheduled(GameScene::UPDATE_EMO_KEY, level));
    // Both timers are registered already, yet the target is paused, so registration alone does not
    // make them fire.
    EXPECT_TRUE(scheduler->isTargetPaused(level));
    int frames = 0;
    int emotes = 0;
    // Stand-ins under the same keys keep the scene's registration and count the fires.
    level->schedule([&frames](float) { ++frames; }, 0.0f, GameScene::UPDATE_GAME_KEY);
    level->schedule([&emotes](float) { ++emotes; }, 1.0f, GameScene::UPDATE_EMO_KEY);
    engine::testing::runFor(2.0);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(emotes, 0);
    attachScene();
    // The one-second timer is due at 1 and 2 seconds; the extra 0.05 keeps the second fire off the
    // very edge of the run. The frame timer has interval 0, so at 60 frames a second about 123
    // fires are expected and 120 leaves some slack.
    engine::testing::runFor(2.05);
    EXPECT_GE(frames, 120);
    EXPECT_EQ(emotes, 2);
}

TEST_F(LevelSetupTest, AZeroTotalScoreLeavesTheBarEmptyAndTheMarksAtItsStart) {
    StructInformationGamePlay record = recordWithTasks();
    // A zero total gives nothing to scale by. The marks for 20, 50 and 80 must then all fall on
    // the left end of the bar, and the percentage must be a plain 0.
    record.totalScore = 0;
    GameScene* level = buildLevel(leveldriver::TextGridLevel(kBoard).record(record), false);
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->scoreBar->getPercentage(), 0.0f);
    const float start = (level->starBarCover_->getContentSize().width - level->scoreBar->getContentSize().width) / 2.0f;
    for (WSprite* mark : level->starMarks) EXPECT_FLOAT_EQ(mark->getPosition().x, start);
}

TEST_F(LevelSetupTest, TasksOutsideTheIconTablesGetBoxesWithoutIcons) {
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    // Kinds 0 and 6 and type 0 of a fruit task have no icon; the last task is the valid one to
    // compare with. None is a star task, so the boxes are found from index 0.
    record.tasks = {task(0, 3, 2), task(6, 3, 2), task(2, 3, 0), task(2, 4, 3)};
    GameScene* level = buildLevel(leveldriver::TextGridLevel(kBoard).record(record), false);
    ASSERT_NE(level, nullptr);
    for (int i = 0; i < 4; ++i) {
        engine::Node* box = level->getTaskBox(i);
        ASSERT_NE(box, nullptr) << i;
        // The icon is not looked for in the box's own children: the box keeps the node that holds
        // it as its user object.
        auto* top = dynamic_cast<engine::Node*>(box->getUserObject());
        ASSERT_NE(top, nullptr) << i;
        EXPECT_EQ(top->getChildren().size(), i < 3 ? 1u : 2u) << "task info, and an icon only for task 3";
    }
    // One log line for each of the three tasks without an icon, and none for the valid one.
    EXPECT_EQ(logLinesContaining("has no icon"), 3);
}
