// The level's hook rows for the intro, pause and result boxes reach the boxes the top bar holds,
// and do nothing while a box does not exist.
#include <gtest/gtest.h>

#include "dialogs/BoxIntroGame.h"
#include "dialogs/BoxPauseGame.h"
#include "dialogs/BoxResult.h"
#include "dialogs/DialogHooks.h"
#include "engine/base/RefPtr.h"
#include "gameplay/FruitSprite.h"
#include "gameplay/GameSceneHooks.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "toolkit/WButtonSprite.h"
#include "support/dialogs/DialogFixture.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WLabel.h"

namespace {

// Stages the shared top bar and installs the dialog rows into the shared hook table. A test then
// calls the rows as the level would and looks for the effect in the boxes that the top bar points
// to.
class DialogHooksTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        if (HasFatalFailure()) return;
        top_ = TopLayer::getInstance();
        scene()->addChild(top_);
        // The table is one shared object, so rows left by others are dropped before the dialog
        // rows go in.
        GameSceneHooks::get().clear();
        installDialogHooks(GameSceneHooks::get());
    }
    void TearDown() override {
        GameSceneHooks::get().clear();
        // The top bar is a shared instance that outlives the test. Its box pointers must not stay
        // set, since the test without boxes depends on finding them null.
        top_->boxIntroGame = nullptr;
        top_->boxPauseGame = nullptr;
        top_->boxResult = nullptr;
        top_->removeFromParent();
        DialogFixture::TearDown();
    }
    TopLayer* top_ = nullptr;
};

TEST_F(DialogHooksTest, RowsDoNothingBeforeTheBoxesExist) {
    GameSceneHooks& hooks = GameSceneHooks::get();
    EXPECT_TRUE(hooks.introSetMission({{"fruit%d", 0, 3, 1, 1}}).empty());
    EXPECT_TRUE(hooks.resultSetMissionFailed({{"fruit%d", 0, 3, 1, 1}}).empty());
    hooks.resultShowStar(0.5f, 3, true);
    hooks.resultSetScore(10);
    hooks.setPauseCallbacks([] {}, [] {});
    // With a result box, resultShowStar also stores the stars, as the next test shows. A count of
    // 0 proves that the call left the record alone too.
    EXPECT_EQ(db()->getStar(db()->getPlayTarget()), 0);
}

TEST_F(DialogHooksTest, RowsReachTheBoxesOfTheTopBar) {
    db()->setNowTarget(100, true);
    // resultShowStar takes no level; the stars are stored for the play target, which is why they
    // are read back under 12.
    db()->setPlayTarget(12);
    BoxIntroGame* intro = BoxIntroGame::create();
    BoxPauseGame* pause = BoxPauseGame::create();
    BoxResult* result = BoxResult::create();
    for (engine::Node* box : {static_cast<engine::Node*>(intro), static_cast<engine::Node*>(pause),
                              static_cast<engine::Node*>(result)})
        stage(box);
    top_->boxIntroGame = intro;
    top_->boxPauseGame = pause;
    top_->boxResult = result;
    GameSceneHooks& hooks = GameSceneHooks::get();

    // One piece comes back for each mission. The first must be the very object in the intro box's
    // list, not a copy of it.
    const std::vector<FruitSprite*> pieces = hooks.introSetMission({{"fruit%d", 0, 3, 1, 1}, {"fruit%d", 0, 4, 1, 2}});
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], intro->getListObject().at(0));

    int resumes = 0;
    int quits = 0;
    hooks.setPauseCallbacks([&] { ++resumes; }, [&] { ++quits; });
    // The boxes share the stage; only the one tapped is shown, as the top bar would have it.
    result->setVisible(false);
    intro->setVisible(false);
    testsupport::tapNode(pause->getResumeButton());
    testsupport::tapNode(pause->getQuitButton());
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(quits, 1);

    int nexts = 0;
    pause->setVisible(false);
    result->setVisible(true);
    // Only the middle callback is set, because the next button is the one tapped below. The two
    // empty ones are accepted.
    hooks.resultSetCallbacks(nullptr, [&] { ++nexts; }, nullptr);
    hooks.resultShowStar(0.5f, 2, true);
    hooks.resultSetScore(777);
    hooks.resultSetReward(5);
    hooks.resultSetPercent(40);
    EXPECT_EQ(db()->getStar(12), 2);
    EXPECT_EQ(result->getScoreValueLabel()->getString(), "777");
    EXPECT_EQ(result->getPercentLabel()->getString(), "40%");
    testsupport::tapNode(result->getNextButton());
    EXPECT_EQ(nexts, 1);

    // A single failed mission gives a single piece, the counterpart of the empty answer without a
    // box.
    EXPECT_EQ(hooks.resultSetMissionFailed({{"fruit%d", 1, 3, 1, 1}}).size(), 1u);
}

}  // namespace
