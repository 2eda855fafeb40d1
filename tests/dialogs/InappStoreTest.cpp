// The in-app store in a booted game, opened by the top bar: the rows the fake server's offers
// make and where they stand, the pointers over a long list, the countdowns on the injected wall
// clock, dragging the list, buying through the host stand-in, the load that a quick close
// cancels and what the close does to the top bar in a level and on the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/BoxInappPurchase.h"
#include "dialogs/ItemInappPurchase.h"
#include "engine/label/Label.h"
#include "engine/ui/ScrollView.h"
#include "scenes/BaseScene.h"
#include "scenes/PurchaseLayer.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/GameHostStandIn.h"
#include "support/dialogs/BootedTopBarFixture.h"
#include "support/scenes/BootHarness.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"
#include "tools/fake-server/FakeGameServer.h"

namespace {

using engine::Vec2;
using fakeserver::Offer;
using testsupport::tapNode;

// The time left is in milliseconds, and leaving it out gives 0, which makes an untimed offer. The
// success message is built from the gold, so a test can foretell the text on the purchase panel:
// 500 gold gives "You got 500 gold".
Offer offer(const std::string& code, int gold, double timeLeftMs = 0) {
    Offer o;
    o.productCode = code;
    o.coinGift = gold;
    o.timeRemain = timeLeftMs;
    o.messagePurchaseSuccess = "You got " + std::to_string(gold) + " gold";
    return o;
}

// Codes count from 0 and the gold rises by hundreds: offers(3) gives gold_0 with 100, gold_1 with
// 200 and gold_2 with 300, all untimed. offers(0) gives an empty list, which stands for a server
// with nothing to sell.
std::vector<Offer> offers(int n) {
    std::vector<Offer> list;
    for (int i = 0; i < n; ++i) list.push_back(offer("gold_" + std::to_string(i), 100 * (i + 1)));
    return list;
}

class InappStoreTest : public BootedTopBarFixture {
protected:
    void SetUp() override { boot(); }

    // Shows the store and waits for its fill.
    BoxInappPurchase* open() {
        top_->setVisibleInapp(true, false);
        // The box is read after the showing call, and a null goes back to the caller, whose
        // ASSERT_NE then ends the test before a member is used.
        BoxInappPurchase* box = top_->boxInappPurchase;
        if (!box) return nullptr;
        // The hidden spinner is the sign that the load is over, whatever its outcome: a failed
        // reply and the offline store have to hide it too. After 5 seconds without it the
        // expectation fails, but the box is still returned.
        EXPECT_TRUE(game_->runUntil([box] { return !box->getSpinner()->isVisible(); }, 5.0));
        game_->runFor(kSlide);
        return box;
    }
    // Runs the slide to its end, so that the next open() starts from a store at rest.
    void close() {
        top_->setVisibleInapp(false, false);
        game_->runFor(kSlide);
    }
    // The count is a running total, so a test takes a reading first and compares later ones with
    // it.
    std::size_t offerRequests() const { return game_->server()->requests(fakeserver::RequestType::Inapp).size(); }
    // The positions come back in row order, so one comparison with the expected list checks the
    // number of rows, their order and their places together.
    static std::vector<float> rowXs(const BoxInappPurchase* box) {
        std::vector<float> xs;
        for (const ItemInappPurchase* row : box->getRows()) xs.push_back(row->getPositionX());
        return xs;
    }
};

TEST_F(InappStoreTest, TheOffersOfTheServerMakeOneRowEachInTheirSlotsAndOnlyALongListHasPointers) {
    // Rows stand 520 points apart with the first at 260, so three rows lie at 260, 780 and 1300
    // and make the inner width 3 * 520 = 1560. The width does not fall below 900, and a single row
    // is centred in it at 450. Two rows already take 1040, more than 900, and still show no
    // pointers.
    struct Case {
        const char* name;
        int offers;
        bool fails;
        std::vector<float> xs;
        float innerWidth;
        bool pointers;
    };
    // The failed reply comes after a full list: the hub still holds those offers then.
    const Case cases[] = {
        {"no offer", 0, false, {}, 900, false},
        {"one offer", 1, false, {450}, 900, false},
        {"two offers", 2, false, {260, 780}, 1040, false},
        {"three offers", 3, false, {260, 780, 1300}, 1560, true},
        {"failed reply", 3, true, {}, 900, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offers and the failure mode are set before the showing, because the showing is what
        // sends the request. The mode is set on each pass, so no case depends on what the one
        // before it left.
        game_->server()->setOffers(offers(c.offers));
        game_->server()->setFailure(fakeserver::RequestType::Inapp,
                                    c.fails ? fakeserver::Failure::Status500 : fakeserver::Failure::None);
        BoxInappPurchase* box = open();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(rowXs(box), c.xs);
        for (const ItemInappPurchase* row : box->getRows()) EXPECT_FLOAT_EQ(row->getPositionY(), 478.5f);
        EXPECT_FLOAT_EQ(box->list().scrollView()->getInnerContainerSize().width, c.innerWidth);
        // Visibility tells whether the list has pointers at all. Which way the list can still go
        // is shown by their opacity, tested further down.
        EXPECT_EQ(box->getLeftPointer()->isVisible(), c.pointers);
        EXPECT_EQ(box->getRightPointer()->isVisible(), c.pointers);
        EXPECT_FALSE(box->getSpinner()->isVisible());
        EXPECT_FALSE(box->getRestoreButton()->isVisible());
        EXPECT_TRUE(box->getFeedbackButton()->isVisible());
        EXPECT_FALSE(box->getOfflinePicture()->isVisible());
        // Each case needs a showing of its own, since a store that stays open asks for the offers
        // once.
        close();
    }
}

TEST_F(InappStoreTest, ATimedOfferCountsDownOnTheWallClockAndAnUntimedOneHasNoPlate) {
    // 65000 ms is one minute and five seconds, so the label starts at 00:01:05. The first offer
    // has no time and serves as the contrast.
    game_->server()->setOffers({offer("plain", 100), offer("timed", 200, 65000)});
    BoxInappPurchase* box = open();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->getRows().size(), 2u);
    const ItemInappPurchase* plain = box->getRows().at(0);
    const ItemInappPurchase* timed = box->getRows().at(1);
    EXPECT_FALSE(plain->getTimePlate()->isVisible());
    EXPECT_TRUE(timed->getTimePlate()->isVisible());
    EXPECT_EQ(timed->getTimeLabel()->getString(), "00:01:05");
    // Moving the clock does not redraw the label by itself; the frame after it lets the row read
    // the new time.
    game_->advanceWallClock(1000);
    game_->frame();
    EXPECT_EQ(timed->getTimeLabel()->getString(), "00:01:04");
    // At this point 64 seconds are left and the clock jumps 70, so the offer is 6 seconds overdue.
    // The label has to stop at zero and not run into negative time.
    game_->advanceWallClock(70000);
    game_->frame();
    EXPECT_EQ(timed->getTimeLabel()->getString(), "00:00:00");
    EXPECT_TRUE(timed->getTimePlate()->isVisible()) << "a row stays as it is when its offer runs out";
}

TEST_F(InappStoreTest, ThePointersSayWhetherTheListGoesOnToEachSide) {
    // Three rows is the smallest list in these tests that has pointers.
    game_->server()->setOffers(offers(3));
    BoxInappPurchase* box = open();
    ASSERT_NE(box, nullptr);
    engine::ScrollView* scroll = box->list().scrollView();
    // The left pointer changes between -369 and -370. For the right one, -619 is 41 points from
    // the end at -660 and keeps it lit, while -621 is 39 points away and puts it out. Between the
    // two thresholds both are lit.
    struct Case {
        float x;
        int left;
        int right;
    };
    // Three rows end at -660; the right pointer goes once the end is within 40 points.
    const Case cases[] = {{0, 0, 255},      {-369, 0, 255}, {-370, 255, 255},
                          {-619, 255, 255}, {-621, 255, 0}, {-660, 255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("inner x " + std::to_string(c.x));
        // The position is set directly, without a drag, so no momentum shifts it before the frame
        // in which the box updates the opacities.
        scroll->setInnerContainerPosition(Vec2(c.x, 0));
        game_->frame();
        EXPECT_EQ(box->getLeftPointer()->getOpacity(), c.left);
        EXPECT_EQ(box->getRightPointer()->getOpacity(), c.right);
    }
}

TEST_F(InappStoreTest, ADragOnTheListScrollsItAndItSpringsBackPastEitherEnd) {
    game_->server()->setOffers(offers(3));
    BoxInappPurchase* box = open();
    ASSERT_NE(box, nullptr);
    engine::ScrollView* scroll = box->list().scrollView();
    const auto x = [scroll] { return scroll->getInnerContainerPosition().x; };
    const engine::Node* first = box->getRows().at(0)->getBorder();

    // The touch starts on a row's border, so this also shows that a row lets the list scroll under
    // a drag.
    testsupport::dragNode(first, Vec2(-200, 0));
    EXPECT_LT(x(), -100.0f);
    game_->runFor(1.5);
    // Momentum may carry the list on after the release, so its exact rest is left open. It must
    // lie within the scroll range, from 0 to 900 - 1560 = -660.
    const float resting = x();
    EXPECT_LE(resting, 0.0f);
    EXPECT_GE(resting, -660.0f);

    // 2000 points is far more than the 660 the list can travel, so the drag overshoots the start
    // wherever the first one left the list.
    testsupport::dragNode(box->getRows().at(1)->getBorder(), Vec2(2000, 0), 20);
    EXPECT_GT(x(), 0.0f) << "the list bounces past its start";
    game_->runFor(1.5);
    EXPECT_NEAR(x(), 0.0f, 0.5f);

    // The list is back at its start here, so the first row is in view again for the touch.
    testsupport::dragNode(box->getRows().at(0)->getBorder(), Vec2(-2000, 0), 20);
    EXPECT_LT(x(), -660.0f) << "and past its end";
    game_->runFor(1.5);
    EXPECT_NEAR(x(), -660.0f, 0.5f);
}

TEST_F(InappStoreTest, ABuyButtonHandsTheProductCodeToTheHostAndTheHostsAnswerPaysTheGold) {
    // The code is the host's: it reaches it exactly as the server sent it.
    const std::string code = "com.game.gold 500's \"best\";%s";
    // The offer bought is the middle one, so a mix-up of rows would show in the code or in the
    // gold. The last has an empty product code and still gets a row.
    game_->server()->setOffers({offer("small", 100), offer(code, 500), offer("", 900)});
    game_->host().scriptPurchase(8);
    BoxInappPurchase* box = open();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->getRows().size(), 3u);
    const int gold = db()->getNowMoneyPurchase();

    tapNode(box->getRows().at(1)->getBuyButton());
    const auto buys = hostCalls("buyItemPurchase");
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys.at(0).args, std::vector<std::string>{code});
    PurchaseLayer* panel = top_->getPurchaseLayer();
    EXPECT_EQ(panel->getItemIcon()->getimageNameNow(), "img_map_top_item_3.png");
    // The gold comes with the host's answer on a later frame, so the test waits for it. The
    // balance must rise by exactly the 500 of the offer tapped.
    EXPECT_TRUE(game_->runUntil([&] { return db()->getNowMoneyPurchase() == gold + 500; }, 2.0));
    game_->runFor(0.6);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getMessageLabel()->getString(), "You got 500 gold");

    // The first purchase is still in the call log; without clearing it the check below would find
    // that call.
    game_->host().host().clearCalls();
    tapNode(box->getRows().at(2)->getBuyButton());
    EXPECT_TRUE(hostCalls("buyItemPurchase").empty()) << "a row without a product code buys nothing";
}

TEST_F(InappStoreTest, TheFeedbackButtonBelowTheListIsAskedBeforeThePanelsOutsideListener) {
    game_->server()->setOffers(offers(3));
    BoxInappPurchase* box = open();
    ASSERT_NE(box, nullptr);
    // The button lies below the list, where a listener for taps outside the panel could claim the
    // touch first. One onFeedback call proves that the button got it.
    tapNode(box->getFeedbackButton());
    EXPECT_EQ(hostCalls("onFeedback").size(), 1u);
    tapNode(box->getRestoreButton());
    EXPECT_TRUE(hostCalls("onRestore").empty()) << "the hidden restore button takes nothing";
}

TEST_F(InappStoreTest, ShowingAndHidingWithinTheLoadDelaySendsNoOfferRequest) {
    // Lets the booted game settle, so that a request still under way from the start is counted in
    // the first reading.
    game_->runFor(1.0);
    const std::size_t before = offerRequests();
    top_->setVisibleInapp(true, false);
    game_->runFor(0.2);
    top_->setVisibleInapp(false, false);
    // The store was closed after 0.2 seconds, within the load delay. The further second gives a
    // load that was not cancelled time to reach the server and raise the count.
    game_->runFor(1.0);
    EXPECT_EQ(offerRequests(), before);

    open();
    EXPECT_EQ(offerRequests(), before + 1) << "a showing that stays asks once";
}

TEST_F(InappStoreTest, ClosingTheStoreInALevelSlidesTheTopBarOutAndOnTheMapLeavesItIn) {
    struct Case {
        SceneType screen;
        int bar;
    };
    for (const Case c : {Case{SCENE_MAP, TopLayer::BAR_SHOWN}, Case{SCENE_LEVEL, TopLayer::BAR_HIDDEN}}) {
        SCOPED_TRACE(c.screen == SCENE_MAP ? "map" : "level");
        // The level to play is chosen before the scene changes, so that the level screen finds it
        // when it starts.
        db()->setPlayTarget(1);
        game_->root()->changeScene(c.screen);
        ASSERT_TRUE(game_->runUntilScreen(c.screen));
        top_->setVisibleShowHealth(true, 0);
        BoxInappPurchase* box = open();
        ASSERT_NE(box, nullptr);
        // The bar has to be in before the close. Otherwise a bar already hidden in the level would
        // pass the last check without the close having done anything.
        ASSERT_EQ(top_->getTopBar()->getTag(), TopLayer::BAR_SHOWN);
        // Taps the store's own button instead of calling close(), so the path from the button to
        // the top bar is tested as well.
        tapNode(box->getCloseButton());
        game_->runFor(kSlide);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(top_->getTopBar()->getTag(), c.bar);
    }
}

// Takes over open() and the other helpers but boots with offline settings in place of the normal
// start. The tests written for the parent fixture are not run again for this one.
class OfflineInappStoreTest : public InappStoreTest {
protected:
    void SetUp() override { boot(testsupport::offlineSettings()); }
};

TEST_F(OfflineInappStoreTest, OfflineTheStoreShowsTheNoInternetPictureAndNoFeedbackOrRows) {
    // No offers can arrive here, yet open() still waits for the spinner to hide, so an offline
    // store that kept it turning would fail at that wait.
    BoxInappPurchase* box = open();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getOfflinePicture()->isVisible());
    EXPECT_FALSE(box->getFeedbackButton()->isVisible());
    EXPECT_FALSE(box->getRestoreButton()->isVisible());
    EXPECT_TRUE(box->getRows().empty());
    EXPECT_FALSE(box->getLeftPointer()->isVisible());
}

}  // namespace
