// Swipes become swaps, the swap's refusals and its two outcomes, the travelling spinner, the
// tutorial guide and the tomato's preview, all driven through touches on the GL view.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "gameplay/GameScene.h"
#include "support/engine/TouchDriver.h"
#include "tests/gameplay/BoardRulesFixture.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

using engine::Vec2;
using engine::testing::TouchDriver;

namespace {

// A board without any move, so every swap attempt is an invalid exchange that shows where it went.
const char* const kNoMoveBoard =
    "1 2 3 4 5\n"
    "2 3 4 5 6\n"
    "3 4 5 6 7\n"
    "4 5 6 7 1\n"
    "5 6 7 1 2";

// Adds to the board fixture what the touch tests share: a way to see which neighbour a swap went
// for, a ready-made drag, and the list of sounds played.
class InputTest : public BoardRulesFixture {
protected:
    // The neighbour the fruit at (column, row) tried to trade with, or (-1, -1) for none.
    Vec2 attemptedTarget(int column, int row) const {
        GameScene* scene = levelScene();
        FruitSprite* a = scene->fruitAt(column, row);
        for (int c = 0; c < scene->columns(); ++c) {
            for (int r = 0; r < scene->rows(); ++r) {
                FruitSprite* b = scene->fruitAt(c, r);
                // An exchange gives both partners a fake body, so the partner is another fruit
                // that has one while this fruit has one too. This holds for one exchange at a
                // time; with several under way, the first in column order would be returned.
                if (b && b != a && a->getFakeBody() != nullptr && b->getFakeBody() != nullptr) return cellOf(c, r);
            }
        }
        return Vec2(-1, -1);
    }

    // Down on the cell, moves by `delta` in four steps and a few more beyond, then up.
    void dragBy(int column, int row, Vec2 delta) {
        const Vec2 start = worldPointOfCell(column, row);
        TouchDriver touches;
        touches.begin(1, start);
        // For a delta of 60 the finger passes 15, 30, 45 and 60 and then jumps to 120, so the swap
        // distance is crossed on the way and the rest of the touch runs on beyond it.
        for (int i = 1; i <= 4; ++i) touches.move(1, start + delta * (static_cast<float>(i) / 4.0f));
        touches.move(1, start + delta * 2.0f);
        touches.end(1, start + delta * 2.0f);
    }

    // Names come in the order of the log, so the last one is the latest sound. A test that needs
    // only its own sounds has to clear the log first.
    static std::vector<std::string> soundsPlayed() {
        std::vector<std::string> names;
        for (const auto& e : engine::audio::AudioLog::getInstance()->withOperation("playEffect")) names.push_back(e.name);
        return names;
    }
};

// The world's y axis points up while rows count down, so a drag of +51 in y goes from row 2 to row
// 1. The exact diagonal of 60 by 60 counts as horizontal.
TEST_F(InputTest, ADragBeyondFiftyPointsTriesOneSwapTowardsItsAxis) {
    struct Case {
        Vec2 delta;
        Vec2 target;
    } cases[] = {
        {Vec2(51, 0), cellOf(3, 2)},  {Vec2(-51, 0), cellOf(1, 2)}, {Vec2(0, 51), cellOf(2, 1)},
        {Vec2(0, -51), cellOf(2, 3)}, {Vec2(60, 60), cellOf(3, 2)},
    };
    // Each case gets a new board, because an attempt leaves fake bodies on the two fruits and
    // attemptedTarget would find them again.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x << "," << c.delta.y);
        GameScene* scene = buildRules(kNoMoveBoard);
        ASSERT_NE(scene, nullptr);
        const std::uint8_t round = scene->roundStamp;
        const Vec2 start = worldPointOfCell(2, 2);
        TouchDriver touches;
        touches.begin(1, start);
        // Half of 51 is 25.5, short of the limit, so the attempt has to come from the next move.
        touches.move(1, start + c.delta * 0.5f);
        touches.move(1, start + c.delta);
        EXPECT_EQ(attemptedTarget(2, 2), c.target);
        // The attempt gives up the touched cell although the finger is still down.
        EXPECT_EQ(scene->touchedCell, nullptr);
        // The rest of the touch makes no further attempt.
        touches.move(1, start + c.delta * 2.0f);
        // Swinging back to the far side of the start is again a long drag; it must not turn into a
        // second swap.
        touches.move(1, start - c.delta);
        touches.end(1, start - c.delta);
        // The stamp is one byte and wraps, so the sum is cast back: 255 plus 1 is 256 as an int
        // but 0 as a stamp.
        EXPECT_EQ(scene->roundStamp, static_cast<std::uint8_t>(round + 1));
    }
}

// The limit itself is excluded: 50 does nothing in each of the four directions, where 51 swaps.
TEST_F(InputTest, ADragOfExactlyFiftyPointsDoesNothing) {
    for (const Vec2 delta : {Vec2(50, 0), Vec2(-50, 0), Vec2(0, 50), Vec2(0, -50)}) {
        GameScene* scene = buildRules(kNoMoveBoard);
        ASSERT_NE(scene, nullptr);
        const std::uint8_t round = scene->roundStamp;
        const Vec2 start = worldPointOfCell(2, 2);
        TouchDriver touches;
        touches.begin(1, start);
        touches.move(1, start + delta);
        touches.end(1, start + delta);
        EXPECT_EQ(scene->roundStamp, round);
        EXPECT_EQ(attemptedTarget(2, 2), Vec2(-1, -1));
        // Without an attempt the cell stays selected, even after the finger lifts.
        EXPECT_EQ(scene->touchedCell, scene->cellAt(2, 2));
    }
}

TEST_F(InputTest, ADragOutOfTheBoardIsRefusedAndClearsTheTouch) {
    GameScene* scene = buildRules(kNoMoveBoard);
    ASSERT_NE(scene, nullptr);
    const int moves = scene->movesLeft;
    const std::uint8_t round = scene->roundStamp;
    // From column 0 this aims at column -1. The refusal costs no move and no round, but it does
    // clear the selection and its mark.
    dragBy(0, 2, Vec2(-60, 0));
    EXPECT_EQ(scene->movesLeft, moves);
    EXPECT_EQ(scene->roundStamp, round);
    EXPECT_EQ(scene->touchedCell, nullptr);
    EXPECT_FALSE(scene->touchMark->isVisible());
    EXPECT_EQ(scene->fruitAt(0, 2)->getFakeBody(), nullptr);
}

// Fruit (0,0) is selected by a tap first, then a drag starts somewhere else. The old selection
// must not make that drag swap the selected fruit.
TEST_F(InputTest, OnlyATouchThatWentDownOnTheTouchedFruitCanSwapIt) {
    const char* grid =
        "1 2 . 4 5\n"
        "2 3 4 5 6\n"
        "3 _ 5 6 7\n"
        "4 5 6 7 1";
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    record.type.clear();
    const Vec2 beside = Vec2(-500, -500);
    for (int where = 0; where < 3; ++where) {
        SCOPED_TRACE(where);
        GameScene* scene = buildRules(grid, record);
        ASSERT_NE(scene, nullptr);
        tapCell(0, 0);
        ASSERT_EQ(scene->touchedCell, scene->cellAt(0, 0));
        const int moves = scene->movesLeft;
        const std::uint8_t round = scene->roundStamp;
        // Case 0 starts on the cell written as a dot, case 1 on the one written as an underscore,
        // and case 2 at a point beyond the lower left of the board.
        const Vec2 start = where == 0 ? worldPointOfCell(2, 0) : where == 1 ? worldPointOfCell(1, 2)
                                                                            : scene->boardNode->toWorldSpace(beside);
        TouchDriver touches;
        touches.begin(1, start);
        // Sixty points are enough for a swap, so the refusal depends on where the touch began and
        // not on its length.
        touches.move(1, start + Vec2(60, 0));
        touches.end(1, start + Vec2(60, 0));
        EXPECT_EQ(scene->roundStamp, round);
        EXPECT_EQ(scene->movesLeft, moves);
        EXPECT_EQ(scene->fruitAt(0, 0)->getFakeBody(), nullptr);
    }
}

// Whether a tap is accepted depends on both the item and the cell. Item 2 refuses the fruit of
// kind 8 but takes the plain one at (3,0), and cell (2,1) suits items 3 and 4 but not item 1.
TEST_F(InputTest, BoosterTargetsAreChosenByCellTapsAndStayChosen) {
    const char* grid =
        "8 1c3 1/4 2\n"
        "3 4 h1 5\n"
        "5 6 7 1";
    struct Case {
        int item;
        int column;
        int row;
        bool accepted;
    } cases[] = {
        {2, 0, 0, false}, {5, 1, 0, false}, {5, 2, 0, false}, {1, 3, 0, true},
        {2, 3, 0, true},  {3, 2, 1, true},  {4, 2, 1, true},  {1, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " at " << c.column << "," << c.row);
        GameScene* scene = buildRules(grid);
        ASSERT_NE(scene, nullptr);
        // The panel's tag carries the number of the booster in use.
        scene->boosterPanel->setTag(c.item);
        scene->boosterMarker->setVisible(true);
        // Parked far from the board, so that a move onto a cell cannot be missed.
        scene->boosterMarker->setPosition(Vec2(-1000, -1000));
        // This tap goes first, and the selection and marker are read after it. A refused tap is
        // then compared with whatever this one left behind, whether or not the booster accepted
        // it.
        tapCell(0, 1);
        CellSprite* before = scene->touchedCell;
        const Vec2 markerBefore = scene->boosterMarker->getPosition();
        tapCell(c.column, c.row);
        CellSprite* cell = scene->cellAt(c.column, c.row);
        if (c.accepted) {
            EXPECT_EQ(scene->touchedCell, cell);
            // The marker is raised above the cell's centre by half the cell's width: 50 points if
            // a cell is 100 wide.
            EXPECT_EQ(scene->boosterMarker->getPosition(), cell->getPosition() + Vec2(0, scene->cellSize.width * 0.5f));
        } else {
            EXPECT_EQ(scene->touchedCell, before);
            EXPECT_EQ(scene->boosterMarker->getPosition(), markerBefore);
        }
    }
}

TEST_F(InputTest, EverySwapRefusalLeavesTheBoardAsItWas) {
    struct Case {
        const char* name;
        Vec2 from;
        Vec2 to;
        std::function<void(GameScene&)> arrange;
    } cases[] = {
        {"target outside", cellOf(4, 0), cellOf(5, 0), nullptr},
        {"a fruit missing", cellOf(1, 0), cellOf(2, 0), nullptr},
        {"not enabled", cellOf(0, 1), cellOf(1, 1), [](GameScene& s) { s.fruitAt(1, 1)->enableFruit(false); }},
        {"picture travelling", cellOf(0, 0), cellOf(1, 0), [](GameScene& s) { s.fruitAt(0, 0)->setDirtyMove(true); }},
        {"moving", cellOf(0, 0), cellOf(1, 0), [](GameScene& s) { s.fruitAt(1, 0)->setMoving(true); }},
        {"taken by an effect", cellOf(0, 0), cellOf(1, 0), [](GameScene& s) { s.fruitAt(0, 0)->setEffect(true); }},
        {"held", cellOf(3, 1), cellOf(3, 2), nullptr},
    };
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    record.type.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* scene = buildRules("1 2 . 4 5\n2 3 4 5c3 6\n3 4 5 6 7", record);
        ASSERT_NE(scene, nullptr);
        // Cases whose obstacle is already in the grid pass no function. Calling an empty
        // std::function throws, hence the test.
        if (c.arrange) c.arrange(*scene);
        // Both marks are switched on so that hiding them can be seen: a refused swap still takes
        // them down.
        scene->touchMark->setVisible(true);
        scene->boosterMarker->setVisible(true);
        const std::string before = board();
        const int moves = scene->movesLeft;
        const std::uint8_t round = scene->roundStamp;
        // Called directly, without a touch, so the refusal comes from the swap's own checks and
        // not from the touch handling before it.
        scene->swapPosition(c.from, c.to);
        EXPECT_FALSE(scene->touchMark->isVisible());
        EXPECT_FALSE(scene->boosterMarker->isVisible());
        EXPECT_EQ(board(), before);
        EXPECT_EQ(scene->movesLeft, moves);
        EXPECT_EQ(scene->roundStamp, round);
        for (const Vec2 p : {c.from, c.to}) {
            // One case names a column beyond the board and another an empty cell, so there may be
            // no fruit to check; fruitAt has to answer null for both.
            if (FruitSprite* f = scene->fruitAt(p.x, p.y)) {
                EXPECT_EQ(f->getFakeBody(), nullptr);
            }
        }
    }
}

// Each case raises one obstacle on a fresh board and then makes a drag that would otherwise start
// an exchange. The unchanged round shows that no attempt was made at all, not just that it failed.
TEST_F(InputTest, DragsWaitWhileTheBoardIsBusyOrNotReady) {
    struct Case {
        const char* name;
        std::function<void(GameScene&)> arrange;
    } cases[] = {
        {"busy", [](GameScene& s) { s.holdBusy(); }},
        {"wait", [](GameScene& s) { s.delay(1.0f); }},
        {"no moves left", [](GameScene& s) { s.movesLeft = 0; }},
        {"level over", [](GameScene& s) { s.levelOver = true; }},
        {"input not ready", [](GameScene& s) { s.inputReady = false; }},
        {"covers being removed", [](GameScene& s) { s.coverEffectsRunning = 1.0f; }},
        {"board moving", [](GameScene& s) { s.boardMoving = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* scene = buildRules(kNoMoveBoard);
        ASSERT_NE(scene, nullptr);
        c.arrange(*scene);
        const std::uint8_t round = scene->roundStamp;
        const int moves = scene->movesLeft;
        dragBy(2, 2, Vec2(60, 0));
        EXPECT_EQ(scene->roundStamp, round);
        EXPECT_EQ(scene->movesLeft, moves);
        EXPECT_EQ(attemptedTarget(2, 2), Vec2(-1, -1));
        // The hold taken by this case is given back so that the busy count is balanced. The name
        // is turned into a string to compare its text; two char pointers would compare addresses.
        if (c.name == std::string("busy")) scene->releaseBusy();
    }
}

// Trading columns 2 and 3 of the top row turns 1 1 2 1 into 1 1 1 2, a match of three. In help
// mode the same exchange costs no move.
TEST_F(InputTest, AValidExchangeTradesBodiesSpendsAMoveAndPulsesTheCount) {
    for (const bool help : {false, true}) {
        SCOPED_TRACE(help);
        GameScene* scene = buildRules("1 1 2 1\n2 3 4 5\n3 4 5 6");
        ASSERT_NE(scene, nullptr);
        scene->helpMode = help;
        FruitSprite* a = scene->fruitAt(3, 0);
        FruitSprite* b = scene->fruitAt(2, 0);
        // The pictures are noted before the swap, because afterwards getBody answers with the
        // partner's picture.
        FruitSprite* pictureA = a->getBody();
        FruitSprite* pictureB = b->getBody();
        const int moves = scene->movesLeft;
        const int step = scene->guideStep;
        const std::uint8_t round = scene->roundStamp;
        scene->swapPosition(cellOf(3, 0), cellOf(2, 0));
        EXPECT_EQ(a->getFakeBody(), pictureB);
        EXPECT_EQ(b->getFakeBody(), pictureA);
        EXPECT_EQ(a->getBody(), pictureB);
        EXPECT_EQ(b->getBody(), pictureA);
        EXPECT_TRUE(a->getDirtyMove());
        EXPECT_TRUE(b->getDirtyMove());
        EXPECT_TRUE(pictureA->getDirtyMove());
        EXPECT_TRUE(pictureB->getDirtyMove());
        // Two pieces are counted as travelling and input is closed, which sets a valid exchange
        // apart from an invalid one.
        EXPECT_EQ(scene->swapFruitsMoving, 2);
        EXPECT_EQ(scene->movesLeft, help ? moves : moves - 1);
        EXPECT_EQ(scene->guideStep, step + 1);
        EXPECT_FALSE(scene->inputReady);
        EXPECT_EQ(scene->roundStamp, static_cast<std::uint8_t>(round + 1));
        // Fruit (0,2) takes no part in the swap, yet its body carries the new round as well.
        EXPECT_EQ(scene->fruitAt(0, 2)->getBody()->getCurrentRound(), scene->roundStamp);
        // The count is already lowered, but the label keeps the old number until it has grown. It
        // is over 1.1 times its size after 14 frames and shows the new number by frame 16.
        EXPECT_EQ(scene->movesLabel->getString(), std::to_string(moves));
        engine::testing::runFrames(14);
        EXPECT_EQ(scene->movesLabel->getString(), std::to_string(moves));
        EXPECT_GT(scene->movesLabel->getScale(), 1.1f);
        engine::testing::runFrames(2);
        EXPECT_EQ(scene->movesLabel->getString(), std::to_string(scene->movesLeft));
    }
}

TEST_F(InputTest, AnInvalidExchangeCrossesThePicturesOnlyAndSpendsNothing) {
    GameScene* scene = buildRules(kNoMoveBoard);
    ASSERT_NE(scene, nullptr);
    // The hint and the timer get values that the exchange has to overwrite: the hint goes away and
    // the timer goes from 0.5 to 3.
    scene->hintShown = true;
    scene->idleTimer = 0.5f;
    FruitSprite* a = scene->fruitAt(2, 2);
    FruitSprite* b = scene->fruitAt(3, 2);
    FruitSprite* pictureA = a->getBody();
    FruitSprite* pictureB = b->getBody();
    const int moves = scene->movesLeft;
    const int step = scene->guideStep;
    const std::uint8_t round = scene->roundStamp;
    scene->swapPosition(cellOf(2, 2), cellOf(3, 2));
    // Only the fake bodies cross. Each piece keeps its own last body, so the fruits stay where
    // they were on the board while the pictures travel.
    EXPECT_EQ(a->lastBody(), pictureA);
    EXPECT_EQ(b->lastBody(), pictureB);
    EXPECT_EQ(a->getFakeBody(), pictureB);
    EXPECT_EQ(b->getFakeBody(), pictureA);
    EXPECT_EQ(scene->movesLeft, moves);
    EXPECT_EQ(scene->guideStep, step);
    // No travelling piece is counted and input stays open, unlike after a match. The round still
    // advances, so it counts attempts and not successes.
    EXPECT_EQ(scene->swapFruitsMoving, 0);
    EXPECT_TRUE(scene->inputReady);
    EXPECT_FALSE(scene->hintShown);
    EXPECT_EQ(scene->idleTimer, 3.0f);
    EXPECT_EQ(scene->roundStamp, static_cast<std::uint8_t>(round + 1));
}

TEST_F(InputTest, ASpinnerFiresAtTheFruitItIsDraggedTo) {
    // The boards differ only in the dirt on the target, which decides whether the spinner flies at
    // it or is spoiled by it.
    for (const bool dirtyTarget : {false, true}) {
        SCOPED_TRACE(dirtyTarget);
        GameScene* scene = buildRules(dirtyTarget ? "1 2/2 3d 4\n3 4 5 6\n4 5 6 7" : "1 2/2 3 4\n3 4 5 6\n4 5 6 7");
        ASSERT_NE(scene, nullptr);
        // Cleared so that the last sound read below belongs to this drag.
        engine::audio::AudioLog::getInstance()->clear();
        FruitSprite* spinner = scene->fruitAt(1, 0);
        FruitSprite* target = scene->fruitAt(2, 0);
        const int moves = scene->movesLeft;
        const int step = scene->guideStep;
        dragBy(1, 0, Vec2(60, 0));
        // Firing costs a move and a guide step like a match does, though no fruits are exchanged.
        EXPECT_EQ(scene->movesLeft, moves - 1);
        EXPECT_EQ(scene->guideStep, step + 1);
        EXPECT_FALSE(scene->inputReady);
        EXPECT_EQ(spinner->getFakeBody(), nullptr);
        EXPECT_TRUE(scene->destroyQueue.contains(spinner));
        const std::vector<std::string> sounds = soundsPlayed();
        ASSERT_FALSE(sounds.empty());
        if (!dirtyTarget) {
            // The target is reserved for the spinner: marked as taken by an effect and stored as
            // its user object. It is not queued yet, so the queue holds the spinner alone.
            EXPECT_EQ(spinner->getDirection(), Vec2(1, 0));
            EXPECT_TRUE(target->isEffect());
            EXPECT_EQ(spinner->getUserObject(), target);
            EXPECT_EQ(scene->destroyQueue.size(), 1u);
            EXPECT_EQ(sounds.back(), "snd_swap.mp3");
        } else {
            // The dirt passes to the spinner, which drops from level 2 to level 1, and both pieces
            // are queued at once.
            EXPECT_TRUE(spinner->iisDirty());
            EXPECT_EQ(spinner->getLevel(), 1);
            EXPECT_TRUE(scene->destroyQueue.contains(target));
            EXPECT_EQ(sounds.back(), "snd_dirty_fruit2.mp3");
        }
    }
}

TEST_F(InputTest, ALevelOneSpinnerSwapsLikeAnyFruit) {
    GameScene* scene = buildRules("1 2 3 4\n3 4 5 6\n4 5 6 7");
    ASSERT_NE(scene, nullptr);
    const int moves = scene->movesLeft;
    // Nothing lines up after this drag, so it ends as an invalid exchange: no move spent, nothing
    // queued, only the two pictures crossed.
    dragBy(1, 0, Vec2(60, 0));
    EXPECT_EQ(scene->movesLeft, moves);
    EXPECT_EQ(attemptedTarget(1, 0), cellOf(2, 0));
    EXPECT_EQ(scene->destroyQueue.size(), 0u);
}

// A tutorial level: guide step 0 looks at two cells and asks for one swap.
StructInformationGamePlay tutorialRecord(std::vector<LevelPoint> focus, std::vector<LevelPoint> swap) {
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    record.focusCount = 0;
    record.focus[0] = std::move(focus);
    record.swap[0] = std::move(swap);
    // Step 1 gets lists as well, so the scene has something to read once the guided swap has moved
    // it on from step 0.
    record.focus[1] = {LevelPoint{0, 0}};
    record.swap[1] = {LevelPoint{0, 0}, LevelPoint{1, 0}};
    return record;
}

// Opens a level with its guide already showing and counts the fruits left free, which is how these
// tests see what the guide allows.
class GuideTest : public InputTest {
protected:
    GameScene* showGuide(const char* grid, const StructInformationGamePlay& record) {
        GameScene* scene = buildRules(grid, record);
        if (!scene) return nullptr;
        // The flag is set and the map focused by hand, so the guide does not depend on the level's
        // own opening. The single frame run afterwards counts towards the hand's movement.
        scene->guideShown = true;
        scene->focusMap(scene->guideFocus[scene->guideStep]);
        engine::testing::runFrames(1);
        return scene;
    }
    static int enabledCount(const GameScene& scene) {
        int n = 0;
        for (int c = 0; c < scene.columns(); ++c) {
            // Empty cells add 0 because the test stops at the missing fruit; an enabled fruit adds
            // 1.
            for (int r = 0; r < scene.rows(); ++r) n += scene.fruitAt(c, r) && scene.fruitAt(c, r)->isEnabledFruit();
        }
        return n;
    }
};

// Swapping (3,0) with (2,0) puts three 1s in a row, so the guided swap is a valid one.
const char* const kGuideBoard =
    "1 1 2 1\n"
    "2 3 4 5\n"
    "3 4 5 6";

TEST_F(GuideTest, TheGuideFreesOnlyItsSwapAndShowsTheHandAndTheCutOuts) {
    GameScene* scene = showGuide(kGuideBoard, tutorialRecord({{2, 0}, {3, 0}}, {{3, 0}, {2, 0}}));
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->guideLayer->isVisible());
    EXPECT_TRUE(scene->guideDim->isVisible());
    EXPECT_EQ(enabledCount(*scene), 2);
    EXPECT_TRUE(scene->fruitAt(3, 0)->isEnabledFruit());
    EXPECT_TRUE(scene->fruitAt(2, 0)->isEnabledFruit());

    ASSERT_NE(scene->guideHand, nullptr);
    // The hand starts at the first position of the swap list, (3,0), not at the first of the focus
    // list.
    const Vec2 first = scene->cellAt(3, 0)->getPosition();
    const Vec2 second = scene->cellAt(2, 0)->getPosition();
    EXPECT_LT(scene->guideHand->getPosition().distance(first), 2.0f);
    // One frame has already passed in showGuide, so this stops half a second in, with the hand
    // midway. The rest of the second brings it back to its start. The 4 points of tolerance allow
    // for a frame's travel.
    engine::testing::runFor(0.5 - 1.0 / 60);
    EXPECT_LT(scene->guideHand->getPosition().distance((first + second) * 0.5f), 4.0f);
    engine::testing::runFor(0.5 + 1.0 / 60);
    EXPECT_LT(scene->guideHand->getPosition().distance(first), 4.0f);

    ASSERT_EQ(scene->guideStencil->getChildrenCount(), 2u);
    ASSERT_EQ(scene->guideStrokes->getChildrenCount(), 2u);
    // A fresh guide: its cut-outs grow in from 1.5.
    scene->focusMap(scene->guideFocus[0]);
    // The last child is the newest cut-out, still at its starting size because no frame has run
    // since.
    engine::Node* cut = scene->guideStencil->getChildren().at(scene->guideStencil->getChildrenCount() - 1);
    EXPECT_FLOAT_EQ(cut->getScale(), 1.5f);
    engine::testing::runFor(0.25);
    EXPECT_FLOAT_EQ(cut->getScale(), 1.0f);
}

TEST_F(GuideTest, TheGuidedSwapTakesTheGuideDownAndOnlyItWorks) {
    GameScene* scene = showGuide(kGuideBoard, tutorialRecord({{2, 0}, {3, 0}}, {{3, 0}, {2, 0}}));
    ASSERT_NE(scene, nullptr);
    WPoolManager* pools = WPoolManager::getInstance();
    // Read while the guide is up, so its own sprites are out of the pool and show as growth when
    // it closes.
    const int spritesIdle = pools->getPoolSize(WPoolManager::SPRITE);
    // Any other fruit is refused.
    dragBy(0, 1, Vec2(60, 0));
    EXPECT_EQ(scene->guideStep, 0);
    EXPECT_TRUE(scene->guideShown);
    dragBy(3, 0, Vec2(-60, 0));
    EXPECT_EQ(scene->guideStep, 1);
    EXPECT_FALSE(scene->guideShown);
    EXPECT_EQ(scene->guideHand, nullptr);
    EXPECT_EQ(scene->guideStencil->getChildrenCount(), 0u);
    EXPECT_EQ(scene->guideStrokes->getChildrenCount(), 0u);
    // The hand, two cut-outs and two strokes are back.
    EXPECT_EQ(pools->getPoolSize(WPoolManager::SPRITE), spritesIdle + 5);
    // All twelve fruits are free again; had the guide left any locked, play could not go on
    // normally.
    EXPECT_EQ(enabledCount(*scene), scene->columns() * scene->rows());
    // The layer is hidden a frame later than the guide's flag and sprites go.
    engine::testing::runFrames(1);
    EXPECT_FALSE(scene->guideLayer->isVisible());
}

TEST_F(GuideTest, ATomatoNamedTwiceAsksForASecondTouchAndShowsItsTargets) {
    const char* grid = "1 2 4/2 3\n2 3 5 6\n3 4 6 7";
    GameScene* scene = showGuide(grid, tutorialRecord({{2, 0}}, {{2, 0}, {2, 0}}));
    ASSERT_NE(scene, nullptr);
    FruitSprite* tomato = scene->fruitAt(2, 0);
    // The targets are set by hand so that the preview can be checked against known cells.
    tomato->setListRandom({cellOf(0, 1), cellOf(3, 2)});
    EXPECT_TRUE(tomato->getEnableDoubleClick());
    // Upwards is left out, because the tomato is in the top row and such a drag would be refused
    // for leaving the board anyway.
    for (const Vec2 delta : {Vec2(60, 0), Vec2(-60, 0), Vec2(0, -60)}) dragBy(2, 0, delta);
    EXPECT_EQ(scene->guideStep, 0);
    EXPECT_EQ(tomato->getFakeBody(), nullptr);

    // The tap is the first touch. The second goes down through its own driver and is held, because
    // the preview lasts only while the finger is down.
    tapCell(2, 0);
    TouchDriver touches;
    touches.begin(1, worldPointOfCell(2, 0));
    EXPECT_TRUE(scene->tomatoMapShown);
    EXPECT_FALSE(scene->guideShown);
    EXPECT_EQ(scene->guideStep, 1);
    EXPECT_FALSE(tomato->getEnableDoubleClick());
    EXPECT_EQ(scene->fruitAt(0, 1)->getLocalZOrder(), 10001);
    // The body is raised as well as its piece, and each of the two targets gets a cut-out in the
    // dimmed layer.
    EXPECT_EQ(scene->fruitAt(3, 2)->getBody()->getLocalZOrder(), 10001);
    EXPECT_EQ(scene->guideStencil->getChildrenCount(), 2u);
    EXPECT_TRUE(scene->guideDim->isVisible());
    touches.end(1, worldPointOfCell(2, 0));
    EXPECT_FALSE(scene->tomatoMapShown);
    EXPECT_FALSE(scene->guideDim->isVisible());
    EXPECT_EQ(scene->guideStencil->getChildrenCount(), 0u);
    EXPECT_EQ(scene->touchedCell, nullptr);
}

TEST_F(GuideTest, PositionsOutsideTheBoardAreSkipped) {
    // A letter reads as 17 and a space as -16 in the level file's lists.
    const LevelPoint letter{17, 0};
    // The numbers are what subtracting '0' gives: 65 - 48 for 'A' and 32 - 48 for a space. Here
    // the row is in range, but one bad coordinate is enough to drop the position.
    const LevelPoint space{-16, 1};
    GameScene* scene =
        showGuide(kGuideBoard, tutorialRecord({letter, {2, 0}, space}, {letter, {3, 0}, space, {2, 0}}));
    ASSERT_NE(scene, nullptr);
    // Of three focus positions only (2,0) is left. In the swap list the first valid entry, (3,0),
    // becomes the hand's start.
    EXPECT_EQ(scene->guideStencil->getChildrenCount(), 1u);
    EXPECT_EQ(enabledCount(*scene), 2);
    ASSERT_NE(scene->guideHand, nullptr);
    EXPECT_LT(scene->guideHand->getPosition().distance(scene->cellAt(3, 0)->getPosition()), 2.0f);
}

TEST_F(GuideTest, PauseAndResumeDuringAGuideKeepOnlyTheGuidesFruitsFree) {
    GameScene* scene = showGuide(kGuideBoard, tutorialRecord({{2, 0}}, {{3, 0}, {2, 0}}));
    ASSERT_NE(scene, nullptr);
    // Pausing locks all fruits. Resuming must bring back the two the guide had freed, not the
    // whole board.
    scene->onPauseButton();
    EXPECT_EQ(enabledCount(*scene), 0);
    scene->onPauseBoxResume();
    EXPECT_EQ(enabledCount(*scene), 2);
    EXPECT_TRUE(scene->fruitAt(3, 0)->isEnabledFruit());
    EXPECT_TRUE(scene->fruitAt(2, 0)->isEnabledFruit());
}

TEST_F(GuideTest, AOnePositionSwapListShowsNoHandAndFreesItsFruit) {
    GameScene* scene = showGuide(kGuideBoard, tutorialRecord({{2, 0}}, {{1, 1}}));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->guideHand, nullptr);
    // The freed fruit comes from the swap list, (1,1), and not from the focused cell (2,0). With a
    // single position the hand has nowhere to travel.
    EXPECT_EQ(enabledCount(*scene), 1);
    EXPECT_TRUE(scene->fruitAt(1, 1)->isEnabledFruit());
}

TEST_F(InputTest, ASecondTouchOnAnUpgradedTomatoPreviewsItsTargetsUntilTheFingerLifts) {
    StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
    record.type.clear();
    for (const int level : {2, 1}) {
        SCOPED_TRACE(level);
        // Only the tomato's level differs between the two boards, so level alone decides whether
        // the preview appears.
        GameScene* scene = buildRules(level == 2 ? "1 2 4/2 3\n2 . h1 6\n3 4 6 7" : "1 2 4 3\n2 . h1 6\n3 4 6 7", record);
        ASSERT_NE(scene, nullptr);
        scene->guideStep = 3;
        FruitSprite* tomato = scene->fruitAt(2, 0);
        // The three targets differ on purpose: a fruit, a cell with only an overlay, and an empty
        // cell.
        tomato->setListRandom({cellOf(0, 1), cellOf(2, 1), cellOf(1, 1)});
        tapCell(2, 0);
        TouchDriver touches;
        touches.begin(1, worldPointOfCell(2, 0));
        if (level == 1) {
            EXPECT_FALSE(scene->tomatoMapShown);
            // The finger is lifted before moving on, so no touch is left down when the next board
            // is built.
            touches.end(1, worldPointOfCell(2, 0));
            continue;
        }
        EXPECT_TRUE(scene->tomatoMapShown);
        EXPECT_FALSE(scene->touchMark->isVisible());
        EXPECT_EQ(scene->fruitAt(0, 1)->getLocalZOrder(), 10001);
        EXPECT_EQ(scene->fruitAt(0, 1)->getBody()->getLocalZOrder(), 10001);
        // With no fruit on the cell, its overlay is raised instead. The empty target has nothing
        // to raise but still gets its cut-out and stroke, which makes three of each.
        EXPECT_EQ(scene->cellAt(2, 1)->getEffect()->getLocalZOrder(), 10001);
        EXPECT_EQ(scene->guideStencil->getChildrenCount(), 3u);
        EXPECT_EQ(scene->guideStrokes->getChildrenCount(), 3u);
        touches.end(1, worldPointOfCell(2, 0));
        EXPECT_FALSE(scene->tomatoMapShown);
        EXPECT_EQ(scene->touchedCell, nullptr);
        EXPECT_EQ(scene->guideStencil->getChildrenCount(), 0u);
    }
}

}  // namespace
