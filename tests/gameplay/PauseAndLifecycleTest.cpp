// Pause and resume through the home button, quitting, the help page, and building and removing
// level scenes as the root node does.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/label/Label.h"
#include "engine/core/Director.h"
#include "support/engine/TouchDriver.h"
#include "gameplay/GameSceneHooks.h"
#include "state/DatabaseController.h"
#include "support/gameplay/GameplayFixture.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSkeleton.h"

namespace {

// Builds level scenes and checks how they pause, resume, quit and go away, comparing the
// recorder's log of hook and host calls with exact lists. The pause tests share one level made in
// SetUp and reach resume and quit through the callbacks that the pause hands to the recorder, so
// the home button must be pressed first. The help tests build their scene in help mode, where the
// same button pops the scene. The lifecycle tests take scenes off again and compare pool sizes and
// reference counts to see that nothing stays behind.
const char* const kBoard = "1 2 3 4\n2 3 4 1\n3 4 1 2\n4 1 2 3\n";

// Assigning the list, rather than appending to it, leaves exactly one goal whatever the default
// record holds. The lifecycle test counts on this when it expects one task in the scene.
StructInformationGamePlay goalRecord() {
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    TaskGame fruit;
    fruit.kind = 2;
    fruit.quantity = 10;
    fruit.type = 1;
    record.tasks = {fruit};
    return record;
}

// Takes a snapshot that later ones can be compared with. The keys are strings, so two maps are
// equal when every named pool has the same size.
std::map<std::string, int> poolSizes() {
    WPoolManager* pools = WPoolManager::getInstance();
    std::map<std::string, int> sizes;
    for (const char* name : {WPoolManager::SPRITE, WPoolManager::BUTTON, WPoolManager::EFFECT_SPRITE,
                             WPoolManager::CELL_SPRITE, WPoolManager::FRUIT_SPRITE, WPoolManager::PROGRESS_TIMER,
                             WPoolManager::LABEL}) {
        sizes[name] = pools->getPoolSize(name);
    }
    return sizes;
}

// Returns -1 when the fruit has no skeleton or nothing plays on track 0. If that holds both at the
// pause and after it, the "greater than" check fails instead of passing by accident.
float skeletonTime(FruitSprite* fruit) {
    wcustom::WSkeleton* skeleton = fruit->lastBody()->getSkeleton();
    const engine::SkeletonTrackEntry* entry = skeleton != nullptr ? skeleton->getCurrent(0) : nullptr;
    return entry != nullptr ? entry->time : -1.0f;
}

}  // namespace

class PauseTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        level = buildLevel(leveldriver::TextGridLevel(kBoard).record(goalRecord()));
        ASSERT_NE(level, nullptr);
        engine::testing::runFrames(2);
    }
    // Half the content size is the middle of the button in its own coordinates, which toWorldSpace
    // turns into the point to tap. Going through the touch driver exercises the touch path as well
    // as the button's function.
    void pressHome() {
        const engine::Size size = level->homeButton_->getContentSize();
        engine::testing::TouchDriver().tap(level->homeButton_->toWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    GameScene* level = nullptr;
};

TEST_F(PauseTest, TheHomeButtonPausesTheSceneButNotWhatLiesDeeper) {
    int updates = 0;
    // The counter is scheduled on the scene itself, so it stands still only when the scene's own
    // scheduling is paused.
    level->schedule([&updates](float) { ++updates; }, 0.0f, GameScene::UPDATE_GAME_KEY);
    // One moving probe in each paused set, and a skeleton two levels under the board.
    WSprite* sceneChild = level->taskBar;
    EffectSprite* freeEffect = level->obtainEffect(1);
    level->boardNode->addChild(freeEffect);
    CellSprite* boardChild = level->cellAt(0, 0);
    // The casts give the list one element type; with three different pointer types the loop would
    // not compile.
    for (engine::Node* probe : {static_cast<engine::Node*>(sceneChild), static_cast<engine::Node*>(freeEffect),
                                static_cast<engine::Node*>(boardChild)}) {
        // 100 units in 10 seconds is 10 units a second. A probe that failed to stop would drift
        // about 20 units in the two paused seconds, and the action is still far from its end when
        // the scene resumes.
        probe->runAction(engine::MoveBy::create(10.0f, engine::Vec2(100.0f, 0.0f)));
    }
    FruitSprite* fruit = level->fruitAt(1, 1);
    fruit->lastBody()->getSkeleton()->addAnimation("level1", true);
    // A few frames get the probes and the skeleton going before the pause. The log is cleared
    // afterwards so that the exact list below holds only what the button caused.
    engine::testing::runFrames(3);
    recorder().clearCalls();

    pressHome();
    // The reference values are read after the tap, so any movement during the tap itself does not
    // count as a failed pause.
    const int updatesAtPause = updates;
    const float x0 = sceneChild->getPositionX(), x1 = freeEffect->getPositionX(), x2 = boardChild->getPositionX();
    const float skeletonAtPause = skeletonTime(fruit);
    engine::testing::runFor(2.0);

    EXPECT_EQ(updates, updatesAtPause);
    EXPECT_FLOAT_EQ(sceneChild->getPositionX(), x0);
    EXPECT_FLOAT_EQ(freeEffect->getPositionX(), x1);
    EXPECT_FLOAT_EQ(boardChild->getPositionX(), x2);
    EXPECT_GT(skeletonTime(fruit), skeletonAtPause) << "pause does not reach grandchildren";
    // The grid can hold null where no fruit stands, so each entry is tested before use.
    for (const auto& column : level->fruitGrid) {
        for (FruitSprite* f : column) {
            if (f != nullptr) {
                EXPECT_FALSE(f->isEnabledFruit());
            }
        }
    }
    // The comparison is exact in content and order: the box is shown, the host is told, and then
    // the callbacks are handed over.
    EXPECT_EQ(recorder().calls(), (std::vector<std::string>{"hook setVisiblePauseGame true false", "host actionType 2 0",
                                                            "hook setPauseCallbacks"}));
    // ASSERT ends the test here if a callback was not handed over, before the code below tries to
    // call it.
    ASSERT_TRUE(recorder().pauseResume);
    ASSERT_TRUE(recorder().pauseQuit);

    recorder().clearCalls();
    // Resuming goes through the stored callback, the way the pause box would do it, and must undo
    // the pause for the scene, the free effect and the board's child alike.
    recorder().pauseResume();
    engine::testing::runFor(0.5);
    EXPECT_GT(updates, updatesAtPause);
    EXPECT_GT(sceneChild->getPositionX(), x0);
    EXPECT_GT(freeEffect->getPositionX(), x1);
    EXPECT_GT(boardChild->getPositionX(), x2);
    for (const auto& column : level->fruitGrid) {
        for (FruitSprite* f : column) {
            if (f != nullptr) {
                EXPECT_TRUE(f->isEnabledFruit());
            }
        }
    }
    EXPECT_EQ(recorder().calls(), (std::vector<std::string>{"hook setVisiblePauseGame false false"}));
}

TEST_F(PauseTest, QuittingGoesToTheMapAndThenHidesThePauseBox) {
    pressHome();
    // Clearing after the press leaves only the calls made by quitting. The scene change has to
    // come before the box is hidden.
    recorder().clearCalls();
    recorder().pauseQuit();
    EXPECT_EQ(recorder().calls(),
              (std::vector<std::string>{"hook changeScene 2", "hook setVisiblePauseGame false false"}));
}

TEST_F(PauseTest, OnceTheLevelIsOverTheHomeButtonDoesNothing) {
    // The flag is set by hand, so the level need not be played to its end. The tap is still sent
    // and must cause neither a call nor a pause.
    level->levelOver = true;
    recorder().clearCalls();
    pressHome();
    EXPECT_TRUE(recorder().calls().empty());
    EXPECT_FALSE(level->isPaused());
}

// Turns help mode on through the world options and uses one number both as tutorial target and as
// level number, so the two agree.
class HelpPageTest : public GameplayFixture {
protected:
    leveldriver::WorldOptions worldOptions() const override {
        leveldriver::WorldOptions options;
        options.helpMode = true;
        options.tutorialTarget = tutorial;
        return options;
    }
    GameScene* buildHelp() {
        return buildLevel(leveldriver::TextGridLevel(kBoard).levelNumber(tutorial).record(goalRecord()));
    }
    int tutorial = 3;
};

TEST_F(HelpPageTest, AHelpPageShowsOnlyItsMissionRowAndAsksTheHostNothing) {
    GameScene* level = buildHelp();
    ASSERT_NE(level, nullptr);
    // The record passed in has one goal, so an empty list shows that a help page does not take
    // over the record's tasks.
    EXPECT_TRUE(level->tasks.empty());
    for (engine::Node* part : {static_cast<engine::Node*>(level->starBarFrame_), static_cast<engine::Node*>(level->taskBar),
                               static_cast<engine::Node*>(level->scoreBox_), static_cast<engine::Node*>(level->levelNumber_),
                               static_cast<engine::Node*>(level->levelSign_),
                               static_cast<engine::Node*>(level->boosterBar_)}) {
        EXPECT_FALSE(part->isVisible());
    }
    EXPECT_TRUE(recorder().callsStartingWith("host").empty());
    EXPECT_EQ(recorder().callsStartingWith("hook"), (std::vector<std::string>{"hook makeHelpRow 3"}));
    engine::Node* row = recorder().helpRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getParent(), level);
    // The row starts 323 above the top of a 1920-high screen, at 2243, and slides down by 484.5 to
    // rest at 1758.5.
    EXPECT_EQ(row->getPosition(), engine::Vec2(540.0f, 1920.0f + 323.0f));
    engine::testing::runFor(1.2);
    EXPECT_FLOAT_EQ(row->getPositionY(), 1920.0f + 323.0f - 484.5f);

    recorder().clearCalls();
    level->homeButton_->getFunction()();
    EXPECT_EQ(recorder().calls(), (std::vector<std::string>{"hook popScene"}));
    EXPECT_FALSE(level->isPaused());
}

TEST_F(HelpPageTest, OnATallScreenTheRowComesFurtherDown) {
    // The size is set before the scene is built, so the row is placed for it: it starts at 2723
    // and ends at 2138.5, having come down 100 further than on the 1920 screen.
    setVisibleSize(1080.0f, 2400.0f);
    GameScene* level = buildHelp();
    engine::testing::runFor(1.2);
    EXPECT_FLOAT_EQ(recorder().helpRow()->getPositionY(), 2400.0f + 323.0f - 584.5f);
    (void)level;
}

TEST_F(HelpPageTest, AMissionMissingFromTheTableGivesARowWithoutOne) {
    tutorial = 100;
    // The member only feeds buildHelp from here, so the database is given the same number
    // directly.
    DatabaseController::getInstance()->setTutorialTarget(tutorial);
    ASSERT_NE(buildHelp(), nullptr);
    EXPECT_EQ(recorder().callsStartingWith("hook"), (std::vector<std::string>{"hook makeHelpRow none"}));
}

class LifecycleTest : public GameplayFixture {};

TEST_F(LifecycleTest, RemovingTheSceneGivesEveryPieceBackAndCyclesDoNotGrowThePools) {
    const std::map<std::string, int> before = poolSizes();
    auto cycle = [this] {
        GameScene* level = buildLevel(leveldriver::TextGridLevel("1c3c3 2d 3h2 .t\n4i 5e 6r> 7s\n_ 8m 9 1/2\n")
                                          .record(goalRecord()));
        // Inside a lambda ASSERT leaves only the lambda, so after a failure here the test body
        // goes on.
        ASSERT_NE(level, nullptr);
        engine::testing::runFrames(3);
        removeScene();
        recorder().releasePieces();
    };
    cycle();
    std::map<std::string, int> after = poolSizes();
    // A parked progress timer keeps a placeholder picture from the sprite pool: the walls made
    // for the level come back as timers, each with one sprite.
    EXPECT_GT(after[WPoolManager::PROGRESS_TIMER], 0) << "the level had walls";
    // If two timers each take a picture from 50 parked sprites, the pools go from 50 and 0 to 48
    // and 2. Each size changes but the sum stays 50, so only the sum can be compared.
    EXPECT_EQ(after[WPoolManager::SPRITE] + after[WPoolManager::PROGRESS_TIMER],
              before.at(WPoolManager::SPRITE) + before.at(WPoolManager::PROGRESS_TIMER));
    for (const char* pool : {WPoolManager::SPRITE, WPoolManager::PROGRESS_TIMER}) {
        after.erase(pool);
    }
    // Both maps must lose the same two keys, or the comparison would fail on the keys alone.
    std::map<std::string, int> expected = before;
    expected.erase(WPoolManager::SPRITE);
    expected.erase(WPoolManager::PROGRESS_TIMER);
    EXPECT_EQ(after, expected) << "every piece back after one level";
    const std::map<std::string, int> afterFirst = poolSizes();
    // Together with the first round this makes 20. The baseline is now the state after one level,
    // because the shift from sprites to timers has already happened.
    for (int i = 0; i < 19; ++i) cycle();
    EXPECT_EQ(poolSizes(), afterFirst);
    EXPECT_FALSE(logs().contains("sprite delete"));
}

TEST_F(LifecycleTest, TheTaskCopiesGoWithTheScene) {
    {
        GameScene* level = buildLevel(leveldriver::TextGridLevel(kBoard).record(goalRecord()), false);
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->tasks.size(), 1u);
        // This reference keeps the scene readable after its removal. It must end with the block,
        // so that the first scene is gone before the next one is built.
        engine::RefPtr<GameScene> keep(level);
        removeScene();
        engine::testing::runFrames(1);
        EXPECT_EQ(level->referenceCount(), 1u) << "only this test holds the scene now";
    }
    // The scene is gone with its records; a new one starts from the record again.
    GameScene* again = buildLevel(leveldriver::TextGridLevel(kBoard).record(goalRecord()), false);
    ASSERT_EQ(again->tasks.size(), 1u);
    EXPECT_EQ(again->tasks[0]->progress, 0);
}
