// The boxes of the level's road in a booted game, shown and closed by the real top bar: the
// level-information box's play and booster slots, the result box's pages on the top bar and its
// next button on both sides of the last level, the quit and buy-moves boxes through their setters,
// and the result line the heads-up listener is told at the end of a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/BoxBoosterItems.h"
#include "dialogs/BoxBuyHeath.h"
#include "dialogs/BoxBuyMoves.h"
#include "dialogs/BoxMissionMap.h"
#include "dialogs/BoxQuitLevel.h"
#include "dialogs/BoxResult.h"
#include "engine/audio/AudioLog.h"
#include "gameplay/GameSceneHooks.h"
#include "scenes/HeadsUpEvents.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/LivesClock.h"
#include "support/dialogs/BootedTopBarFixture.h"
#include "support/scenes/BootHarness.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSkeleton.h"

namespace {

using engine::Vec2;
using testsupport::tapNode;

// Looks the click up under both operation names, "playEffect" and "play", so a click logged under
// either is counted. Nothing here clears the log, so the number runs on over the whole test:
// callers read it just before a tap and compare with that value plus one.
int clicks() {
    int n = 0;
    for (const char* operation : {"playEffect", "play"})
        for (const auto& entry : engine::audio::AudioLog::getInstance()->withOperation(operation))
            if (entry.name == "snd_button_click.mp3") ++n;
    return n;
}

// Google Test makes a new fixture and runs SetUp for each test, so every test boots its own game.
// The loops inside a test share that one boot, and what one pass stores is still there for the
// next.
class TopBarRoadTest : public BootedTopBarFixture {
protected:
    void SetUp() override { boot(testsupport::offlineSettings()); }

    // Shown on a screen box: visible and not on its way out.
    static bool up(const engine::Node* box) { return box != nullptr && box->isVisible(); }
};

TEST_F(TopBarRoadTest, EveryBoosterSlotSwapsTheBoxForTheShopAndTheShopsAfterCloseBringsItBack) {
    for (int slot = 0; slot < BoxMissionMap::kBoosters; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        top_->setVisibleInformationMap(true, false);
        game_->runFor(kSlide);
        BoxMissionMap* box = top_->boxMissionMap;
        ASSERT_TRUE(up(box));
        const int before = clicks();
        tapNode(box->getBoosterButton(slot));
        game_->runFor(kSlide);
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_FALSE(box->isVisible());
        BoxBoosterItems* shop = top_->boxBoosterItems;
        ASSERT_TRUE(up(shop));
        // A fatal check, because the function is called below and calling an empty std::function
        // throws.
        ASSERT_TRUE(shop->onAfterClose) << "the shop knows where to go back to";

        // What the shop's close does: its own close first, then the after-close it took out.
        auto afterClose = std::move(shop->onAfterClose);
        // A moved-from std::function is left in an unspecified state, so it is emptied by hand.
        // Only then does the last check of this pass show that the closing put nothing back.
        shop->onAfterClose = nullptr;
        shop->onClose();
        // Run from the local variable, so the shop's own member is already empty while the
        // information box is brought back.
        afterClose();
        game_->runFor(kSlide);
        EXPECT_TRUE(up(box));
        EXPECT_FALSE(shop->isVisible());
        EXPECT_FALSE(shop->onAfterClose) << "the way back is not left behind for the next showing";
    }
}

TEST_F(TopBarRoadTest, PlayWithALifeLeftStartsTheLevelAndSpendsOneAndWithoutOneOpensTheLivesBox) {
    struct Case {
        bool livesLeft;
    };
    // The case without a life comes first because it has to end on the home screen. The case with
    // lives leaves that screen for the level, and the order cannot be turned round without booting
    // again.
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.livesLeft ? "lives left" : "no life left");
        if (c.livesLeft) {
            while (db()->getNowHeath() < lives::kMaxLives) db()->addHeath();
        } else {
            while (db()->getNowHeath() > 0) db()->subHeath();
        }
        // Read after the filling or draining above, so the expected count follows from what is
        // really stored: a full set of lives must end one short of kMaxLives.
        const int lives = db()->getNowHeath();
        db()->setPlayTarget(1);
        top_->setVisibleInformationMap(true, false);
        game_->runFor(kSlide);
        tapNode(top_->boxMissionMap->getPlayButton());
        if (c.livesLeft) {
            EXPECT_TRUE(game_->runUntilScreen(SCENE_LEVEL));
            EXPECT_EQ(game_->screen()->getTag(), SCENE_LEVEL);
            EXPECT_EQ(db()->getNowHeath(), lives - 1);
        } else {
            game_->runFor(kSlide);
            EXPECT_TRUE(up(top_->boxBuyHeath));
            EXPECT_EQ(game_->screen()->getTag(), SCENE_HOME);
        }
        EXPECT_FALSE(top_->boxMissionMap->isVisible());
    }
}

TEST_F(TopBarRoadTest, TheWinPutsTheDancingDogOnTheTopBarAndTheLossTheSadCat) {
    db()->setNowTarget(300, true);
    db()->setPlayTarget(8);
    top_->setVisibleResult(true, false);
    BoxResult* box = top_->boxResult;
    ASSERT_NE(box, nullptr);
    SkeletonAnimationCustom* animal = top_->getResultSkeleton();
    ASSERT_NE(animal, nullptr);
    struct Case {
        int stars;
        const char* animation;
    };
    // Both pages are shown on the same open box, the win first. Two stars must give "nhay" and -1,
    // the value for a loss, must give "buon", so the second pass also shows that the first
    // animation is replaced.
    for (const Case& c : {Case{2, "nhay"}, Case{-1, "buon"}}) {
        SCOPED_TRACE(c.animation);
        box->showStar(0.5f, c.stars, true);
        game_->runFor(kSlide);
        EXPECT_TRUE(animal->isVisible());
        EXPECT_EQ(animal->getAnimationName(), c.animation);
    }
    top_->setVisibleResult(false, false);
    game_->runFor(kSlide);
    EXPECT_FALSE(animal->isVisible()) << "the animal leaves with the box";
}

TEST_F(TopBarRoadTest, NextRunsTheLevelsCallbackUpToTheLastLevelAndAfterItGoesToTheMap) {
    struct Case {
        int playTarget;
        bool toMap;
    };
    // The two sides of the border: at 363 the callback runs once and the home screen stays, at 364
    // the map opens and the callback is not run. The case that leaves the screen has to be the
    // last.
    const Case cases[] = {{363, false}, {364, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("play target " + std::to_string(c.playTarget));
        db()->setPlayTarget(c.playTarget);
        top_->setVisibleResult(true, false);
        BoxResult* box = top_->boxResult;
        ASSERT_NE(box, nullptr);
        box->showStar(0.5f, 3, false);
        box->setScore(10);
        int nexts = 0;
        box->onNext = [&] { ++nexts; };
        game_->runFor(kSlide);
        tapNode(box->getNextButton());
        if (c.toMap) {
            EXPECT_TRUE(game_->runUntilScreen(SCENE_MAP));
            game_->runFor(kSlide);
            EXPECT_EQ(nexts, 0);
            EXPECT_FALSE(box->isVisible());
        } else {
            game_->runFor(1.2);  // longer than a change of screen would take
            EXPECT_EQ(nexts, 1);
            EXPECT_EQ(game_->screen()->getTag(), SCENE_HOME);
            EXPECT_TRUE(box->isVisible());
        }
        // The callback refers to the counter of this pass, which ends here, while the box lives
        // on. Left in place, a later call would write to a dead variable.
        box->onNext = nullptr;
    }
}

TEST_F(TopBarRoadTest, TheQuitAndBuyMovesBoxesShownByTheirSettersCloseThroughTheTopBar) {
    top_->setVisibleQuitLevel(true, false);
    game_->runFor(kSlide);
    BoxQuitLevel* quit = top_->boxQuitLevel;
    ASSERT_TRUE(up(quit));
    int oks = 0;
    quit->onOk = [&] { ++oks; };
    tapNode(quit->getOkButton());
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(quit->isVisible()) << "OK is the owner's to act on";
    tapNode(quit->getCancelButton(), Vec2(-70, 70));  // inside the square, off the picture's centre
    game_->runFor(kSlide);
    EXPECT_FALSE(quit->isVisible());
    // Taken off once it is no longer needed, since it refers to a local counter and the box is not
    // owned by this test.
    quit->onOk = nullptr;

    top_->setVisibleBuyMoves(true, false);
    game_->runFor(kSlide);
    BoxBuyMoves* moves = top_->boxBuyMoves;
    ASSERT_TRUE(up(moves));
    const int before = clicks();
    tapNode(moves->getBuyButton());
    game_->runFor(kSlide);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(moves->isVisible()) << "buying only clicks";
    tapNode(moves->getCloseButton());
    game_->runFor(kSlide);
    EXPECT_FALSE(moves->isVisible());
}

TEST_F(TopBarRoadTest, TheEndOfALevelTellsTheListenerOneResultLinePerPage) {
    std::vector<std::string> lines;
    // The listener is told of other kinds too, so only lines of kind "result" are kept for the
    // comparison.
    headsup::setListener([&](const char* kind, const std::string& text) {
        if (std::string(kind) == "result") lines.push_back(text);
    });
    db()->setNowTarget(300, true);
    db()->setPlayTarget(40);
    GameSceneHooks& hooks = GameSceneHooks::get();
    ASSERT_TRUE(hooks.resultShowStar && hooks.resultSetScore && hooks.resultSetMissionFailed);

    // In the level's order: the box, the stars, the score, the fixed reward.
    hooks.setVisibleResult(true, false);
    hooks.resultShowStar(0.5f, 3, true);
    hooks.resultSetScore(4200);
    hooks.resultSetReward(100);
    // The same level again with fewer stars pays nothing.
    hooks.resultShowStar(0.5f, 2, true);
    hooks.resultSetScore(900);
    // The failed mission is handed over before the loss page is asked for with -1 stars. The loss
    // line must read score 0, so the 900 set for the page before may not carry over.
    hooks.resultSetMissionFailed({{"fruit%d", 5, 10, 2, 1}});
    hooks.resultShowStar(0.5f, -1, true);
    game_->runFor(kSlide);

    // Whole vectors are compared, so a missing, doubled or swapped line fails as well as a wrong
    // number. The first reward is 250 although the fixed reward passed is 100, so the line is no
    // plain echo of that argument.
    const std::vector<std::string> expected = {"win stars 3 reward 250 score 4200", "win stars 2 reward 0 score 900",
                                               "lose stars 0 reward 0 score 0"};
    EXPECT_EQ(lines, expected);
}

}  // namespace
