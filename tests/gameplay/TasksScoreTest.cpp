// Tasks, score and stars: what a collected piece counts, where it flies, the star bar and its
// marks, the score box and the star-score lights.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "engine/label/Label.h"
#include "engine/ui/ParticleBurst.h"
#include "gameplay/GameScene.h"
#include "support/gameplay/GameplayFixture.h"
#include "toolkit/WProgressTimer.h"
#include "toolkit/WSprite.h"

namespace {

// Feeds pieces to the scene's doTask and checks the progress, the flight to the task box and the
// star bar that follow, then tests the score box and the star-score lights on their own. Each test
// builds a level with its own task list; the helpers work on the level built last. Progress is
// counted at once, while the flown piece needs time to arrive, so tests wait for landed() before
// looking at what rests beside a box. Star tasks share the list with the goals and give the shares
// at which stars light.
const char* const kBoard = "1 2 3 2\n5 4 1 3\n2 3 5 1\n4 4 5 4\n";

class TasksScore : public GameplayFixture {
protected:
    GameScene* build(std::vector<TaskGame> tasks, int totalScore = 100) {
        StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
        record.tasks = std::move(tasks);
        record.totalScore = totalScore;
        level_ = buildLevel(leveldriver::TextGridLevel(kBoard).record(record));
        return level_;
    }

    // A board fruit dressed as a piece of `code` with the given quantity and rate.
    FruitSprite* piece(int code, int quantity, int rate) {
        // The same board fruit is reused, so a second call changes the piece returned by the
        // first.
        FruitSprite* fruit = level_->fruitAt(1, 1);
        // Codes run through nine kinds for level 1 and then again for level 2. Code 12 gives 11 %
        // 9 + 1 = 3 and 11 / 9 + 1 = 2, so kind 3 at level 2. Subtracting 1 first keeps code 9 as
        // kind 9 at level 1.
        fruit->setID((code - 1) % 9 + 1, true);
        fruit->setLevel((code - 1) / 9 + 1, false);
        fruit->setQuantity(quantity, false);
        fruit->setRate(rate);
        return fruit;
    }

    // The pieces resting beside the box of task `task`.
    std::vector<CellSprite*> restingPieces(int task) const {
        std::vector<CellSprite*> pieces;
        for (int spot = 0; spot < 3; ++spot) {
            // Each task has three tags starting at 777 times its index, so task 4 uses 3108 to
            // 3110. The cast drops other children, which matters for task 0, whose tags are only 0
            // to 2.
            if (auto* resting = dynamic_cast<CellSprite*>(level_->getChildByTag(777 * task + spot))) {
                pieces.push_back(resting);
            }
        }
        return pieces;
    }

    // Gives up after 3 seconds and returns false, so a flight that never ends fails the test
    // instead of hanging it.
    bool landed() {
        return testsupport::runUntil([&] { return level_->taskFlights == 0; }, 3.0);
    }

    int sounds(const std::string& name) const {
        int n = 0;
        for (const auto& entry : engine::audio::AudioLog::getInstance()->entries()) n += entry.name == name ? 1 : 0;
        return n;
    }

    GameScene* level_ = nullptr;
};

TEST_F(TasksScore, APieceCountsByItsCodeAndFliesAtItsLevel) {
    struct Row {
        int taskType;
        int code;
        int quantity;
        int rate;
        int step;        // progress added
        int pieceLevel;  // level of the flown piece, 0 when nothing flies
    };
    // In the first row quantity 3 and rate 1 add 4 to the task of the level-1 kind; the same fruit
    // adds only 1 to a task for its own code 10. Code 11 is kind 2 at level 2, so it also counts
    // for the type 2 task.
    const Row rows[] = {
        {1, 10, 3, 1, 4, 1},   // a level-2 fruit for the level-1 task of its kind
        {10, 10, 3, 1, 1, 2},  // the same fruit for its own code
        {1, 1, 2, 1, 3, 1},
        {9, 9, 5, 0, 1, 1},    // a water tap counts 1 whatever is stored
        {9, 18, 1, 0, 0, 0},   // and only its own code
        {2, 11, 1, 0, 1, 1},
        {4, 12, 1, 0, 0, 0},   // another kind
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("task " + std::to_string(row.taskType) + " code " + std::to_string(row.code));
        // The goal of 50 lies far above every step, so no row can finish its task and change what
        // is being measured.
        ASSERT_NE(build({TaskGame{2, 50, 0, row.taskType}}), nullptr);
        level_->doTask(2, row.code, piece(row.code, row.quantity, row.rate), true);
        EXPECT_EQ(level_->tasks[0]->progress, row.step);
        EXPECT_EQ(level_->taskFlights, row.pieceLevel > 0 ? 1 : 0);
        ASSERT_TRUE(landed());
        const auto pieces = restingPieces(0);
        // Has to hold before the first entry is read below, since the list is empty for rows where
        // nothing flies.
        ASSERT_EQ(pieces.size(), row.pieceLevel > 0 ? 1u : 0u);
        if (row.pieceLevel > 0) {
            auto* flown = dynamic_cast<FruitSprite*>(pieces[0]);
            ASSERT_NE(flown, nullptr);
            EXPECT_EQ(flown->getLevel(), row.pieceLevel);
            EXPECT_EQ(flown->getID(), (row.code - 1) % 9 + 1);
        }
        bool counted = false;
        // Every row must leave a statistics entry with the piece's code and a count of 1,
        // including the rows that add nothing to the task.
        for (const auto& entry : level_->fruitStatistics) counted = counted || (int(entry.x) == row.code && entry.y == 1.0f);
        EXPECT_TRUE(counted);
    }
}

TEST_F(TasksScore, PiecesWithoutABoxOrATaskOnlyCount) {
    ASSERT_NE(build({TaskGame{1, 50, 0, 0}, TaskGame{2, 10, 0, 1}, TaskGame{3, 5, 0, 1}}), nullptr);
    engine::Node* fruitBox = level_->getTaskBox(1);
    ASSERT_NE(fruitBox, nullptr);

    // No task of this code.
    level_->doTask(2, 5, piece(5, 1, 0), true);
    // A star task kind.
    level_->doTask(1, 1, nullptr, true);
    // The box missing.
    level_->taskBoxes_[1] = nullptr;
    level_->doTask(2, 1, piece(1, 2, 0), true);
    // The box is put back for the checks on it below. Without it the piece had nowhere to fly, yet
    // its quantity of 2 still went into the progress.
    level_->taskBoxes_[1] = fruitBox;

    EXPECT_EQ(level_->taskFlights, 0);
    EXPECT_EQ(level_->tasks[1]->progress, 2);
    EXPECT_EQ(fruitBox->runningActionCount(), 0u);
    // The two entries belong to the fruit codes 5 and 1; the star task adds none of its own.
    EXPECT_EQ(level_->fruitStatistics.size(), 2u);

    // A cover value above 9 names the cover task of its level-1 value without counting for it.
    CellSprite* cover = level_->cellAt(0, 0);
    // Value 10 leads back to 1, as (10 - 1) % 9 + 1, so the cover flies to the box of the type 1
    // cover task while the progress stays at 0.
    level_->doTask(3, 10, cover, true);
    EXPECT_EQ(level_->taskFlights, 1);
    EXPECT_EQ(level_->tasks[2]->progress, 0);
    ASSERT_TRUE(landed());
    EXPECT_EQ(restingPieces(2).size(), 1u);
}

TEST_F(TasksScore, CoverAndBeeHitsCountOneWithoutAFruit) {
    ASSERT_NE(build({TaskGame{3, 5, 0, 2}, TaskGame{5, 3, 0, 1}}), nullptr);
    level_->doTask(3, 2, level_->cellAt(0, 0), true);
    level_->doTask(5, 1, level_->cellAt(1, 0), true);
    EXPECT_EQ(level_->tasks[0]->progress, 1);
    EXPECT_EQ(level_->tasks[1]->progress, 1);
    ASSERT_TRUE(landed());
    EXPECT_EQ(restingPieces(0).size(), 1u);
    EXPECT_EQ(restingPieces(1).size(), 1u);
}

TEST_F(TasksScore, StarTasksFirstStillFlyEveryPieceToItsOwnBox) {
    // The three star tasks push the fruit tasks to indexes 3 and 4. Code 2 must reach index 4,
    // which would go wrong if boxes were counted from the first fruit task.
    ASSERT_NE(build({TaskGame{1, 10, 0, 0}, TaskGame{1, 20, 0, 0}, TaskGame{1, 90, 0, 0}, TaskGame{2, 10, 0, 1},
                     TaskGame{2, 10, 0, 2}}),
              nullptr);
    level_->doTask(2, 2, piece(2, 1, 0), true);
    ASSERT_TRUE(landed());
    const auto pieces = restingPieces(4);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(restingPieces(3).empty());
    engine::Node* box = level_->getTaskBox(4);
    ASSERT_NE(box, nullptr);
    // The box's position is multiplied by the top bar's scale to compare it with a piece that
    // hangs directly on the scene. The margin leaves room for the different resting spots.
    EXPECT_NEAR(pieces[0]->getPositionX(), box->getPositionX() * level_->scaleTop, 20.0f * level_->scaleTop);
    EXPECT_EQ(level_->tasks[4]->progress, 1);
}

TEST_F(TasksScore, OnlyTheFirstPieceAtASpotStays) {
    ASSERT_NE(build({TaskGame{2, 50, 0, 1}}), nullptr);
    for (int i = 0; i < 5; ++i) level_->doTask(2, 1, piece(1, 1, 0), true);
    ASSERT_TRUE(landed());
    int onScene = 0;
    // Counts every fruit hanging directly on the scene. If this equals the number of resting
    // pieces, the ones that arrived at a taken spot were removed.
    for (engine::Node* child : level_->getChildren()) onScene += dynamic_cast<FruitSprite*>(child) ? 1 : 0;
    const size_t spots = restingPieces(0).size();
    // Which spots the five pieces choose is not fixed, so only the limits of one and three are
    // checked.
    EXPECT_GE(spots, 1u);
    EXPECT_LE(spots, 3u);
    EXPECT_EQ(onScene, static_cast<int>(spots));
    EXPECT_EQ(level_->tasks[0]->progress, 5);
}

TEST_F(TasksScore, StarMarksLightOnceEachAtTheirShare) {
    // For the star tasks the quantity is a percentage: the marks stand at 10, 20 and 90.
    ASSERT_NE(build({TaskGame{1, 10, 0, 0}, TaskGame{1, 20, 0, 0}, TaskGame{1, 90, 0, 0}, TaskGame{2, 10, 0, 1}}),
              nullptr);
    ASSERT_EQ(level_->starMarks.size(), 3u);
    // 3 of 10 collected: 30 % passes the first two marks at once.
    level_->doTask(2, 1, piece(1, 3, 0), false);
    EXPECT_EQ(level_->starsEarned, 2);
    EXPECT_EQ(sounds("snd_star_achieved.mp3"), 2);
    // A lit mark carries tag 2.
    EXPECT_EQ(level_->starMarks[0]->getTag(), 2);
    EXPECT_EQ(level_->starMarks[1]->getTag(), 2);
    EXPECT_NE(level_->starMarks[2]->getTag(), 2);
    // Now 4 of 10 are collected. 40 % passes no further mark, so neither the stars nor the sounds
    // may go up again.
    level_->doTask(2, 1, piece(1, 1, 0), false);
    EXPECT_EQ(level_->starsEarned, 2);
    EXPECT_EQ(sounds("snd_star_achieved.mp3"), 2);
    // The bar moves to its value over time, so it is read only after a short run.
    testsupport::runFor(0.3);
    EXPECT_FLOAT_EQ(level_->scoreBar->getPercentage(), 40.0f);
}

TEST_F(TasksScore, LevelsWithoutAShareToMeasureKeepAnEmptyBar) {
    // Covers two levels where a share cannot be worked out: one has no goal to collect, the other
    // has a total score of 0. In the second the star's share is 0 too, and it must still not
    // light.
    struct Row {
        const char* name;
        std::vector<TaskGame> tasks;
        int totalScore;
    };
    const Row rows[] = {
        {"no goal task", {TaskGame{1, 10, 0, 0}}, 100},
        {"total score 0", {TaskGame{1, 0, 0, 0}, TaskGame{2, 10, 0, 1}}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(build(row.tasks, row.totalScore), nullptr);
        level_->doTask(2, 1, piece(1, 3, 0), false);
        testsupport::runFor(0.3);
        EXPECT_FLOAT_EQ(level_->scoreBar->getPercentage(), 0.0f);
        EXPECT_EQ(level_->starsEarned, 0);
    }
}

TEST_F(TasksScore, CompleteOnlyWhenEveryGoalIsReachedAndNeverOnAHelpPage) {
    ASSERT_NE(build({TaskGame{1, 10, 0, 0}, TaskGame{2, 2, 0, 1}, TaskGame{3, 1, 0, 1}}), nullptr);
    EXPECT_FALSE(level_->checkComplete());
    // The star task at index 0 stays at no progress throughout, which shows that it does not hold
    // up completion.
    level_->tasks[1]->progress = 2;
    EXPECT_FALSE(level_->checkComplete());
    level_->tasks[2]->progress = 1;
    EXPECT_TRUE(level_->checkComplete());
    level_->helpMode = true;
    EXPECT_FALSE(level_->checkComplete());
    // Switched back so that the scene is taken down in the mode it was built in.
    level_->helpMode = false;
}

TEST_F(TasksScore, ScoreBoxShowsAQuarterOfTheStoredScore) {
    ASSERT_NE(build({TaskGame{2, 10, 0, 1}}), nullptr);
    // The stored score is four times what is added: 25 is kept as 100, and the label counts up to
    // 100 / 4.
    level_->addScore(25);
    EXPECT_EQ(level_->score, 100);
    testsupport::runFor(0.4);
    EXPECT_EQ(level_->scoreLabel->getString(), "25");
}

TEST_F(TasksScore, StarLightsShowTheirOwnValueAndBurstIntoTheScoreBox) {
    ASSERT_NE(build({TaskGame{2, 10, 0, 1}}), nullptr);
    // Reads the label, tag 1, of the first light that is visible. An empty result therefore means
    // that every light is hidden, which the test uses to see that the burst has put its light
    // away.
    auto numberOnLight = [&]() -> std::string {
        for (WSprite* sprite : level_->gameEffects) {
            if (!sprite->isVisible()) continue;
            if (auto* label = dynamic_cast<engine::Label*>(sprite->getChildByTag(1))) return label->getString();
        }
        return "";
    };
    level_->addStarScore(3);
    // 3 stands for 300 points, stored four times over as 1200. The result score has the sum at
    // once, while the score itself has it by the time the burst appears.
    EXPECT_EQ(level_->resultScore, 1200);
    EXPECT_EQ(numberOnLight(), "3");
    engine::ParticleBurst* burst = nullptr;
    ASSERT_TRUE(testsupport::runUntil(
        [&] {
            for (engine::Node* child : level_->getChildren()) {
                if (auto* found = dynamic_cast<engine::ParticleBurst*>(child)) burst = found;
            }
            return burst != nullptr;
        },
        5.0));
    EXPECT_EQ(burst->getParticles().size(), 40u);
    EXPECT_EQ(burst->getGravity(), engine::Vec2(0.0f, -200.0f));
    EXPECT_EQ(level_->score, 4 * 300);
    EXPECT_EQ(numberOnLight(), "");

    // The hidden light is handed out again and shows the new value.
    const size_t lights = level_->gameEffects.size();
    level_->addStarScore(5);
    EXPECT_EQ(level_->gameEffects.size(), lights);
    EXPECT_EQ(numberOnLight(), "5");
    // 3 and 5 make 800 points, so the second light adds to the first one's score instead of
    // replacing it.
    ASSERT_TRUE(testsupport::runUntil([&] { return level_->score == 4 * 800; }, 5.0));
}

TEST_F(TasksScore, QuantityByIdCountsKindTimesLevelAndDirtByItsSign) {
    ASSERT_NE(buildLevel(leveldriver::TextGridLevel("1 1/2 2d 9/2\n4 2 2/2 9\n")
                             .record([] {
                                 StructInformationGamePlay record = leveldriver::TextGridLevel::defaultRecord();
                                 record.tasks.push_back(TaskGame{2, 10, 0, 1});
                                 return record;
                             }())),
              nullptr);
    GameScene* level = levelScene();
    // The id here is kind times level, with a minus sign for dirt, so a level-2 kind 1 is found
    // under 2. This is not the numbering doTask uses, where the same fruit has code 10; the two
    // meet only for kind 9 at level 2, which is 18 in both.
    EXPECT_EQ(level->getQuantityByID(1), 1);
    EXPECT_EQ(level->getQuantityByID(2), 2);   // the clean kind 2 and the level-2 kind 1
    EXPECT_EQ(level->getQuantityByID(-2), 1);  // the dirty kind 2
    EXPECT_EQ(level->getQuantityByID(4), 2);   // the kind 4 and the level-2 kind 2
    EXPECT_EQ(level->getQuantityByID(18), 1);  // a level-2 water tap
    EXPECT_EQ(level->getQuantityByID(9), 1);
}

}  // namespace

// The count-up runs on the score label, which outlives the scene when the root node takes the
// scene off mid-count: the rest of the count must touch nothing of the scene (ASan would see it).
TEST_F(TasksScore, ACountUpStillRunningWhenTheSceneIsTakenOffTouchesOnlyItsLabel) {
    ASSERT_NE(build({TaskGame{2, 10, 0, 1}}), nullptr);
    // Holds the label past the end of the scene, so that its text can still be read at the end.
    engine::RefPtr<engine::Label> label(level_->scoreLabel);
    ASSERT_TRUE(label);
    level_->addScore(25);
    // Short enough for the count to be still under way when the scene goes.
    testsupport::runFor(0.05);
    // The fixture's pointer is dropped first, as the scene behind it may be destroyed by the
    // removal.
    level_ = nullptr;
    removeScene();
    testsupport::runFor(0.5);
    // The count reaches its final value on the label alone, with the scene already taken off.
    EXPECT_EQ(label->getString(), "25");
}
