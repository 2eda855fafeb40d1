// The booster slots, the confirm panel and the boosters themselves on a dealt demo board:
// what a slot touch opens, what OK spends and fires, what Cancel gives back, and that the busy
// counter ends at 0 whichever way the panel is closed.
#include <array>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/FileSystem.h"
#include "engine/label/Label.h"
#include "state/DatabaseController.h"
#include "state/TaskGame.h"
#include "tests/gameplay/DemoLevelFixture.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WNodeCutted.h"
#include "toolkit/WSprite.h"

namespace gameplaytest {
namespace {

// Slots count from 0 and their item types from 4, so slot 1 is type 5, ITEM_SUPPORT_2. The panel's
// tag and the second argument of doSuportItem are slot + 1 instead.
int stockOf(int slot) {
    return DatabaseController::getInstance()->getItemValue(static_cast<ItemType>(slot + 4));
}

class BoosterTest : public DemoLevelTest {
protected:
    // Starts the level with two of each booster, which is where the expected stocks of 2 and 1
    // come from.
    void open(int level = 1) {
        ASSERT_NE(startLevel(level, {2, 2, 2, 2, 2}), nullptr);
        // The frame loop stays off until a row asks for frames: the board holds still.
        scene_->unschedule(GameScene::UPDATE_GAME_KEY);
        scene_->unschedule(GameScene::UPDATE_EMO_KEY);
        settleBoard();
    }

    // Calls the slot's stored touch function directly, without a touch event. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void touchSlot(int slot) {
        WSprite* sprite = scene_->boosterSlots_[static_cast<size_t>(slot)];
        ASSERT_NE(sprite, nullptr);
        std::function<void()> touch = sprite->getFunction();
        ASSERT_TRUE(touch);
        touch();
    }

    void press(WButtonSprite* button) {
        ASSERT_NE(button, nullptr);
        // The function is copied first, so it stays alive even if the press replaces the button's
        // own.
        std::function<void()> touch = button->getFunction();
        ASSERT_TRUE(touch);
        touch();
    }

    // Frames with the frame loop running until the board and the boosters are idle.
    void runToIdle() {
        // Puts back the frame loop that open() removed, under the same key. It is not removed
        // again afterwards, so from here on the board moves and refills.
        scene_->schedule([this](float dt) { scene_->updateGame(dt); }, 0.0f, GameScene::UPDATE_GAME_KEY);
        // All six signs of activity have to be quiet in the same frame. A booster can end while
        // the board still falls or pieces still fly to a task, so a single flag would stop too
        // early.
        EXPECT_TRUE(testsupport::runUntil(
            [this] {
                return scene_->getBusyCount() == 0 && !scene_->boosterBusy && scene_->delayTime <= 0.0f &&
                       !scene_->boardDirty && !scene_->boardMoving && scene_->taskFlights == 0;
            },
            30.0));
    }

    std::string picture(WSprite* sprite) const { return sprite ? sprite->getimageNameNow() : ""; }
};

TEST_F(BoosterTest, SlotWithStockOpensThePanelOnALegalCellAndHoldsOneCount) {
    open();
    touchSlot(2);
    EXPECT_TRUE(scene_->boosterPanel->isVisible());
    EXPECT_TRUE(scene_->boosterMarker->isVisible());
    EXPECT_FALSE(scene_->boardClip->getEnable());
    EXPECT_EQ(scene_->boosterPanel->getTag(), 3);
    // The open panel holds this one count until OK or Cancel gives it back.
    EXPECT_EQ(scene_->getBusyCount(), 1);
    ASSERT_NE(scene_->touchedCell, nullptr);
    const engine::Vec2 target = scene_->touchedCell->getPostionCell();
    EXPECT_NE(scene_->fruitAt(static_cast<int>(target.x), static_cast<int>(target.y)), nullptr);
    EXPECT_EQ(soundCount("snd_booster_click.mp3"), 1);
}

TEST_F(BoosterTest, OkSpendsOneItemGivesTheCountBackAndFires) {
    open();
    touchSlot(2);
    press(scene_->boosterOk_);
    EXPECT_EQ(stockOf(2), 1);
    EXPECT_EQ(scene_->getBusyCount(), 0);
    // The panel's count is already back, so for the hammer it is this flag, not the counter, that
    // tells a booster is running.
    EXPECT_TRUE(scene_->boosterBusy);
    EXPECT_EQ(scene_->boosterCountLabels_[2]->getString(), "1");
    runToIdle();
    EXPECT_FALSE(scene_->boosterBusy);
}

TEST_F(BoosterTest, CancelGivesTheCountBackSpendsNothingAndLeavesTheClipOff) {
    open();
    touchSlot(3);
    press(scene_->boosterCancel_);
    EXPECT_EQ(stockOf(3), 2);
    EXPECT_EQ(scene_->getBusyCount(), 0);
    EXPECT_FALSE(scene_->boosterBusy);
    EXPECT_FALSE(scene_->boardClip->getEnable());
    EXPECT_FALSE(scene_->boosterMarker->isVisible());
}

// Presses both buttons in every order of two. Only the first press may act: OK first spends one
// item and leaves 1, Cancel first leaves 2 even when OK follows.
TEST_F(BoosterTest, PanelPressesNeverGiveBackMoreThanThePanelTook) {
    const std::vector<std::vector<int>> presses = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // 0 OK, 1 Cancel
    for (const std::vector<int>& sequence : presses) {
        SCOPED_TRACE(sequence[0] * 10 + sequence[1]);
        // From the second sequence on a level is still running, and it is stopped before open()
        // starts another.
        if (driver_.scene()) driver_.stop(nullptr);
        open();
        touchSlot(2);
        for (int which : sequence) press(which == 0 ? scene_->boosterOk_ : scene_->boosterCancel_);
        EXPECT_EQ(scene_->getBusyCount(), 0);
        // A second release on an empty counter would show up here as a refusal even though the
        // count still reads 0.
        EXPECT_EQ(scene_->getBusyRefusals(), 0);
        EXPECT_EQ(stockOf(2), sequence[0] == 0 ? 1 : 2);
        runToIdle();
    }
}

TEST_F(BoosterTest, EmptySlotOpensTheShopForItsItemAndRefreshesItsCount) {
    // Started without a booster stock, so slot 1 is empty and its touch leads to the shop instead
    // of the panel.
    ASSERT_NE(startLevel(1), nullptr);
    settleBoard();
    touchSlot(1);
    EXPECT_GE(callIndex("hook setVisibleShowHealth true 0"), 0);
    EXPECT_GE(callIndex("hook setVisibleBoosterItem true false"), 0);
    EXPECT_GE(callIndex("hook boosterShopSetType 5"), 0);
    EXPECT_GE(callIndex("hook boosterShopSetCallbacks"), 0);
    EXPECT_FALSE(scene_->boosterPanel->isVisible());
    EXPECT_EQ(scene_->getBusyCount(), 0);

    DatabaseController::getInstance()->addItemValue(ITEM_SUPPORT_2, 3);
    engine::Label* label = scene_->boosterCountLabels_[1];
    // Changing the stored stock does not touch the label by itself; the purchase callback reads it
    // again. The stock goes from 0 to 3 here, then to 4 through refreshItemCount.
    scene_->onItemBought(label, 1);
    EXPECT_EQ(label->getString(), "3");
    DatabaseController::getInstance()->addItemValue(ITEM_SUPPORT_2, 1);
    scene_->refreshItemCount(label, 1);
    EXPECT_EQ(label->getString(), "4");
    EXPECT_GE(callIndex("hook setVisibleShowHealth false 0.5"), 0);
}

TEST_F(BoosterTest, ABusyBoardOnlyClicksAndARunningBoosterIgnoresTheSlot) {
    open();
    scene_->holdBusy();
    touchSlot(4);
    EXPECT_EQ(soundCount("snd_booster_click.mp3"), 1);
    // On a busy board the touch still clicks and sets the tag to 4 + 1 = 5, but the panel stays
    // hidden.
    EXPECT_EQ(scene_->boosterPanel->getTag(), 5);
    EXPECT_FALSE(scene_->boosterPanel->isVisible());
    scene_->releaseBusy();

    scene_->boosterBusy = true;
    touchSlot(0);
    // With a booster running the touch returns before the click: the count stays at 1, and the tag
    // remains 5 instead of becoming 1 for slot 0.
    EXPECT_EQ(soundCount("snd_booster_click.mp3"), 1);
    EXPECT_EQ(scene_->boosterPanel->getTag(), 5);
    scene_->boosterBusy = false;
}

TEST_F(BoosterTest, ASecondSlotWhileThePanelIsOpenFiresAndShowsTheSecondItem) {
    open();
    touchSlot(2);
    touchSlot(4);
    EXPECT_EQ(scene_->boosterPanel->getTag(), 5);
    EXPECT_EQ(picture(scene_->boosterIcon_), "ig_item_suport5.png");
    EXPECT_EQ(picture(scene_->boosterIconBg_), "ig_item_suport_bg5.png");
    EXPECT_EQ(picture(dynamic_cast<WSprite*>(scene_->boosterMarker->getChildByTag(1))), "ig_item_suport5.png");
    // Switching items takes no second count, so the single release on OK still brings the counter
    // to 0.
    EXPECT_EQ(scene_->getBusyCount(), 1);
    press(scene_->boosterOk_);
    // Only the item shown last is spent: slot 2 keeps both of its items and slot 4 drops to 1.
    EXPECT_EQ(stockOf(2), 2);
    EXPECT_EQ(stockOf(4), 1);
    runToIdle();
}

TEST_F(BoosterTest, CollectOrUpgradeAimedAtACellWithoutAFruitSpendsAndFiresNothing) {
    // Slot 1 is the collect booster and slot 4 the upgrade. Both need a fruit in the marked cell,
    // so with none there OK closes the panel without spending.
    for (int slot : {1, 4}) {
        SCOPED_TRACE(slot);
        if (driver_.scene()) driver_.stop(nullptr);
        open();
        touchSlot(2);
        ASSERT_NE(scene_->touchedCell, nullptr);
        const engine::Vec2 at = scene_->touchedCell->getPostionCell();
        // The hammer's mark on a cell whose fruit is gone, then the panel switched.
        scene_->fruitGrid[static_cast<size_t>(at.x)][static_cast<size_t>(at.y)] = nullptr;
        touchSlot(slot);
        press(scene_->boosterOk_);
        EXPECT_EQ(stockOf(slot), 2);
        EXPECT_FALSE(scene_->boosterBusy);
        EXPECT_EQ(scene_->getBusyCount(), 0);
    }
}

TEST_F(BoosterTest, HammerDestroysItsFruitAndUpgradeRaisesOneLevel) {
    open();
    FruitSprite* fruit = scene_->fruitAt(2, 2);
    ASSERT_NE(fruit, nullptr);
    scene_->doSuportItem(engine::Vec2(2.0f, 2.0f), 5);
    // The frame loop is off here, so the wait depends on the booster's own actions alone and the
    // board does not refill around the fruit.
    ASSERT_TRUE(testsupport::runUntil([this] { return !scene_->boosterBusy; }, 10.0));
    EXPECT_EQ(fruit->getLevel(), 2);

    FruitSprite* top = scene_->fruitAt(2, 2);
    // Level 4 is the top: the booster still runs and ends, but leaves the level as it is.
    top->setLevel(4, false);
    scene_->doSuportItem(engine::Vec2(2.0f, 2.0f), 5);
    ASSERT_TRUE(testsupport::runUntil([this] { return !scene_->boosterBusy; }, 10.0));
    EXPECT_EQ(top->getLevel(), 4);

    FruitSprite* struck = scene_->fruitAt(3, 3);
    ASSERT_NE(struck, nullptr);
    const int scoreBefore = scene_->score;
    scene_->doSuportItem(engine::Vec2(3.0f, 3.0f), 3);
    // The fruit is marked from the moment the hammer starts, before it is hit.
    EXPECT_TRUE(struck->isEffect());
    runToIdle();
    // Destroyed and counted: its score is in, and the board filled the cell again.
    EXPECT_GE(scene_->score, scoreBefore + 100);
    EXPECT_FALSE(scene_->fruitStatistics.empty());
    EXPECT_NE(scene_->fruitAt(3, 3), nullptr);
}

TEST_F(BoosterTest, PloughClearsItsWholeRowHeldFruitsIncludedAndRemovesItsDustTimer) {
    open();
    const int columns = scene_->columns();
    // A held fruit must not be spared, so the one at column 0 of the struck row is made one.
    scene_->fruitAt(0, 4)->setStack(true);
    scene_->doSuportItem(engine::Vec2(1.0f, 4.0f), 4);
    // The dust timer has to be seen running first; otherwise the last check would also pass if it
    // had never started.
    EXPECT_TRUE(testsupport::runUntil([this] { return scene_->isScheduled("myCallbackKey"); }, 5.0));
    runToIdle();
    // At least 100 points for each column of the row. Matches made by the refill can add more, so
    // this is a lower bound.
    EXPECT_GE(scene_->score, columns * 100);
    EXPECT_FALSE(scene_->isScheduled("myCallbackKey"));
}

TEST_F(BoosterTest, CollectCountsOnePiecePerFruitStillThereAtItsTurn) {
    open();
    TaskGame* task = nullptr;
    for (auto& t : scene_->tasks) {
        if (t->kind == 2 && !task) task = t.get();
    }
    ASSERT_NE(task, nullptr);
    // Taken from the first task of kind 2; its type is the fruit id that the collect booster is
    // aimed at.
    const int kind = task->type;
    std::vector<engine::Vec2> cells;
    forEachFruit([&cells, kind](FruitSprite& fruit, int c, int r) {
        if (fruit.getID() == kind) cells.emplace_back(static_cast<float>(c), static_cast<float>(r));
    });
    // Three are needed: one to aim at, one to take away and at least one more to collect normally.
    ASSERT_GE(cells.size(), 3u);
    const int before = task->progress;
    scene_->doSuportItem(cells[0], 2);
    EXPECT_EQ(scene_->getBusyCount(), 1);
    // An earlier special takes one of them before its turn: it is skipped, not counted twice.
    const engine::Vec2 gone = cells[1];
    scene_->fruitGrid[static_cast<size_t>(gone.x)][static_cast<size_t>(gone.y)] = nullptr;
    ASSERT_TRUE(testsupport::runUntil(
        [this] { return !scene_->boosterBusy && scene_->taskFlights == 0 && scene_->getBusyCount() == 0; }, 20.0));
    // The fruit taken away early is not counted: with five on the board the progress rises by
    // four.
    EXPECT_EQ(task->progress, before + static_cast<int>(cells.size()) - 1);
    for (const engine::Vec2& cell : cells) {
        // The test emptied that cell itself, so it proves nothing. The others can be checked for
        // null because the frame loop is off and nothing refills them.
        if (cell != gone) {
            EXPECT_EQ(scene_->fruitAt(static_cast<int>(cell.x), static_cast<int>(cell.y)), nullptr);
        }
    }
}

// Booster skeletons that lack their animations and events: a damaged "item_sp.json" found
// before the demo one.
class BrokenSkeletonTest : public BoosterTest {
protected:
    void SetUp() override {
        BoosterTest::SetUp();
        // The process id keeps test runs at the same time from sharing, and deleting, one folder.
        folder_ = std::filesystem::temp_directory_path() / ("broken-skeletons-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // An empty object is readable JSON but holds no bones, animations or events.
        for (const char* name : {"item_sp.json", "bonustime.json"}) std::ofstream(folder_ / name) << "{}";
    }
    void TearDown() override {
        BoosterTest::TearDown();
        std::error_code error;
        // The overload with an error code does not throw, so a failed clean-up cannot end the test
        // run.
        std::filesystem::remove_all(folder_, error);
    }
    void breakSkeletons() {
        // The damaged folder comes first and wins for the two names it holds; other files are
        // still found in the second path. The tests call this after open(), so the level itself is
        // built from the good files.
        engine::FileSystem::getInstance()->setSearchPaths({folder_.string() + "/", "Resources_encrytion/"});
    }
    std::filesystem::path folder_;
};

// No animation can report its end here, yet each booster has to clear boosterBusy within the time
// limit, or the slots would stay blocked.
TEST_F(BrokenSkeletonTest, HammerPloughAndUpgradeStillEndAndReleaseWithoutTheirAnimations) {
    open();
    breakSkeletons();
    FruitSprite* struck = scene_->fruitAt(1, 1);
    ASSERT_NE(struck, nullptr);
    scene_->doSuportItem(engine::Vec2(1.0f, 1.0f), 3);
    ASSERT_TRUE(testsupport::runUntil([this] { return !scene_->boosterBusy; }, 10.0));
    // Without its hit event the hammer still hits: the fruit is free again and goes.
    EXPECT_FALSE(struck->isEffect());
    runToIdle();
    EXPECT_GE(scene_->score, 100);

    scene_->doSuportItem(engine::Vec2(0.0f, 2.0f), 4);
    runToIdle();
    EXPECT_FALSE(scene_->boosterBusy);

    scene_->doSuportItem(engine::Vec2(2.0f, 2.0f), 5);
    ASSERT_TRUE(testsupport::runUntil([this] { return !scene_->boosterBusy; }, 10.0));
    EXPECT_EQ(scene_->getBusyCount(), 0);
}

TEST_F(BrokenSkeletonTest, BonusTimeRunsItsBatchWithoutTheBannerAnimation) {
    open();
    breakSkeletons();
    scene_->levelOver = true;
    scene_->movesLeft = 2;
    scene_->bonusEndGame();
    // Waits for the batch to begin before waiting for the counter, which may still be 0 before the
    // batch and would end the second wait at once.
    ASSERT_TRUE(testsupport::runUntil([this] { return scene_->movesLeft < 2; }, 10.0));
    ASSERT_TRUE(testsupport::runUntil([this] { return scene_->getBusyCount() == 0; }, 10.0));
    // The batch takes five off whatever was left, 2 - 5 = -3, so the counter may go below zero.
    EXPECT_EQ(scene_->movesLeft, -3);
}

}  // namespace
}  // namespace gameplaytest
