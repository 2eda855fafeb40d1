// The lives box in a booted game, opened from the top bar's lives panel: the fixed refill bought
// through the host stand-in, and the free heart that waits for the host to report the lives
// video ready before it starts it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/BoxBuyHeath.h"
#include "scenes/PurchaseLayer.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/GameHostStandIn.h"
#include "state/LivesClock.h"
#include "support/dialogs/BootedTopBarFixture.h"
#include "support/scenes/BootHarness.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

namespace {

using testsupport::tapNode;

class LivesBoxTest : public BootedTopBarFixture {
protected:
    void SetUp() override {
        boot();
        // A failed ASSERT inside boot() ends boot() alone, not this function. Without the check
        // the next line would use a top bar that may not have been set up.
        if (HasFatalFailure()) return;
        // Brings in the bar with the lives panel that the tests tap, and the run after it lets the
        // bar come to rest.
        top_->setVisibleShowHealth(true, 0);
        game_->runFor(kSlide);
    }

    // Four lives, then a tap on the lives panel as the player makes it.
    BoxBuyHeath* openFromThePanel() {
        // A life spent shows in the count once the lives are read again.
        while (db()->getTimeCountDown(), db()->getNowHeath() > lives::kMaxLives - 1) db()->subHeath();
        // The lives were taken straight from the stored state, so the top bar has to be told to
        // read them before the panel is tapped.
        top_->updateInformation();
        tapNode(top_->getLivesPanel());
        game_->runFor(kSlide);
        return top_->boxBuyHeath;
    }
};

TEST_F(LivesBoxTest, OkBuysTheRefillThroughTheHostAndItsAnswerFillsTheLives) {
    game_->host().scriptFullHealth();
    BoxBuyHeath* box = openFromThePanel();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->getPriceLabel()->getString(), "3.99");
    EXPECT_EQ(box->getCurrencyLabel()->getString(), "USD");
    // One life has to be missing, or the refill at the end would change nothing that the test
    // could see.
    ASSERT_EQ(db()->getNowHeath(), lives::kMaxLives - 1);

    tapNode(box->getOkButton());
    // The call goes out during the tap itself, with no frame in between, while the answer needs
    // frames to arrive. That is why the lives are checked both before and after the run below.
    EXPECT_EQ(hostCalls("buyFullHealth").size(), 1u);
    PurchaseLayer* panel = top_->getPurchaseLayer();
    EXPECT_EQ(panel->getItemIcon()->getimageNameNow(), "img_map_top_item_1.png");
    EXPECT_EQ(db()->getNowHeath(), lives::kMaxLives - 1) << "the host answers on a later frame";
    game_->runFor(kSlide + 0.3);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(db()->getNowHeath(), lives::kMaxLives);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getMessageLabel()->getString(), "Your health is full!");
}

TEST_F(LivesBoxTest, TheFreeHeartWaitsForTheLivesVideoThenClosesTheBoxAndPlaysIt) {
    BoxBuyHeath* box = openFromThePanel();
    ASSERT_NE(box, nullptr);
    WButtonSprite* heart = box->getFreeHeartButton();
    // Opening the box asks the host for the video once, before anything is tapped.
    EXPECT_EQ(hostCalls("preloadVideo").size(), 1u);
    EXPECT_EQ(hostCalls("preloadVideo").at(0).args, std::vector<std::string>{"3"});
    EXPECT_EQ(heart->getOpacity(), BoxBuyHeath::kDimmedOpacity);

    tapNode(heart);
    EXPECT_TRUE(hostCalls("playVideo").empty());
    // Waits as long as a slide takes, so a box that had wrongly begun to close would be gone by
    // the check.
    game_->runFor(kSlide);
    EXPECT_TRUE(box->isVisible());

    // Only the lives video lights the heart.
    struct Case {
        const char* videoType;
        bool lit;
    };
    // All three reports go to the same open box, and the one that lights the heart comes last, as
    // the earlier two must leave it dim. The video is asked for as "3" but reported as "2": the
    // two numbers are not interchangeable.
    for (const Case& c : {Case{"0", false}, Case{"1", false}, Case{"2", true}}) {
        SCOPED_TRACE(std::string("video type ") + c.videoType);
        game_->host().callback(21, c.videoType);
        game_->runFor(0.2);
        EXPECT_EQ(heart->getOpacity() == 255, c.lit);
    }

    // The reward is scripted before the tap that plays the video, and the lives are read before it
    // too, so the gain can be measured.
    game_->host().scriptVideoReward("1");
    const int lives = db()->getNowHeath();
    tapNode(heart);
    const auto plays = hostCalls("playVideo");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays.at(0).args, std::vector<std::string>{"3"});
    // No frame runs between the two taps, so the box is still there for the second one and must
    // refuse it by itself.
    tapNode(heart);
    EXPECT_EQ(hostCalls("playVideo").size(), 1u) << "a second tap before the box is gone starts nothing";
    game_->runFor(kSlide);
    EXPECT_FALSE(box->isVisible());
    // The reward adds a single life, unlike the bought refill, which brings the lives to the
    // maximum.
    EXPECT_EQ(db()->getNowHeath(), lives + 1);
}

TEST_F(LivesBoxTest, EveryShowingDimsTheHeartAgainUntilTheVideoIsReportedAgain) {
    BoxBuyHeath* box = openFromThePanel();
    ASSERT_NE(box, nullptr);
    game_->host().callback(21, "2");
    game_->runFor(0.2);
    ASSERT_EQ(box->getFreeHeartButton()->getOpacity(), 255);
    // The box is hidden and shown again without a new report from the host. The earlier report
    // must not carry over, so the heart has to be dim once more.
    top_->setVisibleBuyHeath(false, false);
    game_->runFor(kSlide);
    top_->setVisibleBuyHeath(true, false);
    game_->runFor(kSlide);
    EXPECT_EQ(box->getFreeHeartButton()->getOpacity(), BoxBuyHeath::kDimmedOpacity);
    // The call log is not cleared in between, so 2 means one request per showing.
    EXPECT_EQ(hostCalls("preloadVideo").size(), 2u);
}

}  // namespace
