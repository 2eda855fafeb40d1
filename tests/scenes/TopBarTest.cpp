// The bar itself: lives and money with their panels, the slide in and out on both screen
// shapes, the sync indicator, the gift-video button and the purchase-result panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/BoxBuyHeath.h"
#include "dialogs/BoxInappPurchase.h"
#include "dialogs/BoxMissionMap.h"
#include "dialogs/BoxBoosterItems.h"
#include "engine/bridge/InProcessHost.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "scenes/HeadsUpFixture.h"
#include "scenes/PurchaseLayer.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"
#include "tools/fake-server/ServerTypes.h"

namespace {

using engine::Vec2;

constexpr const char* kClick = "snd_button_click.mp3";

class TopBarTest : public HeadsUpFixture {
protected:
    // The run outlasts the slide, so the panels are in their final place before a test taps them.
    void showBar() {
        top->setVisibleShowHealth(true, 0);
        frames(0.35);
    }
    // Reads the number on the label, which can lag behind the balance while it rolls. A text that
    // does not begin with a number would make stoi throw.
    int shownGold() const { return std::stoi(top->getPaidMoneyLabel()->getString()); }
};

TEST_F(TopBarTest, LivesPanelOpensTheLivesBoxOnlyWhenALifeIsMissing) {
    showBar();
    top->updateInformation();
    EXPECT_EQ(top->getLivesText()->getString(), "FULL");
    EXPECT_EQ(top->getLivesCountLabel()->getString(), "5");
    EXPECT_FALSE(top->getLivesPlusButton()->isVisible());
    clearSounds();
    // With full lives the tap has to be ignored altogether: no box is created and no click is
    // heard.
    testsupport::tapNode(top->getLivesPanel());
    EXPECT_EQ(top->boxBuyHeath, nullptr);
    EXPECT_EQ(soundsPlayed(kClick), 0);

    ASSERT_TRUE(db()->subHeath());
    // The panel texts are brought up to date by this call, so it follows the change of the balance
    // and precedes the reads.
    top->updateInformation();
    EXPECT_NE(top->getLivesText()->getString(), "FULL");
    EXPECT_EQ(top->getLivesCountLabel()->getString(), "4");
    EXPECT_TRUE(top->getLivesPlusButton()->isVisible());
    // The casts give the list a single element type. The box is closed after each round, so the
    // second tap has to open it again by itself.
    for (engine::Node* target : {static_cast<engine::Node*>(top->getLivesPanel()),
                                 static_cast<engine::Node*>(top->getLivesPlusButton())}) {
        clearSounds();
        testsupport::tapNode(target);
        ASSERT_NE(top->boxBuyHeath, nullptr);
        EXPECT_TRUE(top->boxBuyHeath->isVisible());
        EXPECT_EQ(soundsPlayed(kClick), 1);
        top->setVisibleAll(false);
        frames(0.35);
    }
}

TEST_F(TopBarTest, MoneyPanelsOpenTheShopAndTheStore) {
    showBar();
    testsupport::tapNode(top->getFreeMoneyPanel());
    ASSERT_NE(top->boxBoosterItems, nullptr);
    EXPECT_TRUE(top->boxBoosterItems->isVisible());
    // Closing hides the shop but keeps its object, so the last check can still ask whether it is
    // visible.
    top->setVisibleAll(false);
    frames(0.35);
    testsupport::tapNode(top->getPaidMoneyPanel());
    ASSERT_NE(top->boxInappPurchase, nullptr);
    EXPECT_TRUE(top->boxInappPurchase->isVisible());
    EXPECT_FALSE(top->boxBoosterItems->isVisible());
}

TEST_F(TopBarTest, GoldRollsOnFromTheValueShownAndNeverBack) {
    const int start = db()->getNowMoneyPurchase();
    ASSERT_EQ(shownGold(), start);
    ASSERT_TRUE(db()->addMoneyPurchase(100));
    top->updateInformation();
    // Stops in the middle of the roll, so the next gain arrives while the number is still moving.
    frames(0.25);
    const int midway = shownGold();
    EXPECT_GT(midway, start);
    EXPECT_LT(midway, start + 100);
    ASSERT_TRUE(db()->addMoneyPurchase(50));
    top->updateInformation();
    int last = midway;
    // The second gain moves the target to start + 150. Starting over from the old balance would
    // make the number drop, which the comparison with the previous frame catches.
    for (int i = 0; i < 40; ++i) {
        testsupport::runFrames(1);
        EXPECT_GE(shownGold(), last);
        last = shownGold();
    }
    EXPECT_EQ(shownGold(), start + 150);
    EXPECT_EQ(top->getPaidMoneyLabel()->getTag(), start + 150);
}

TEST_F(TopBarTest, BarAndSyncIndicatorStandWhereTheScreenShapeSays) {
    struct Shape {
        float height;
        bool tall;
    };
    for (const Shape& shape : {Shape{1920, false}, Shape{2268, true}}) {
        SCOPED_TRACE(shape.height);
        // The screen shape is taken into account when the layers are built, so they are removed,
        // the height is changed, and only then are they made anew.
        removeLayers();
        setVisibleHeight(shape.height);
        makeLayers();
        const engine::Size size = engine::Director::getInstance()->getVisibleSize();
        WSprite* bar = top->getTopBar();
        const float barHeight = bar->getContentSize().height;
        EXPECT_EQ(top->getCloudCover() != nullptr, shape.tall);
        if (shape.tall) {
            EXPECT_EQ(top->getCloudCover()->getLocalZOrder(), -1);
        }

        top->setVisibleShowHealth(true, 0);
        frames(0.35);
        EXPECT_TRUE(bar->isVisible());
        // Positions refer to the centre of the bar. A bar 200 high would stand at 1820 on a 1920
        // screen, and on the tall shape it sits a further 100 lower.
        EXPECT_NEAR(bar->getPositionY(), size.height - barHeight / 2 - (shape.tall ? 100 : 0), 0.5f);
        // Asking again for what is already shown must not start another slide, hence no running
        // action.
        top->setVisibleShowHealth(true, 0);
        EXPECT_EQ(bar->runningActionCount(), 0u) << "already in: nothing to do";

        top->setVisibleShowHealth(false, 0);
        frames(0.35);
        // The raised position is twice the screen height, far above the visible area, and the bar
        // is hidden as well once it gets there.
        EXPECT_EQ(bar->getPosition(), Vec2(size.width / 2, 2 * size.height));
        EXPECT_FALSE(bar->isVisible());

        const float restY = shape.tall ? 830 : 730;
        top->setSyncWifi(true);
        frames(0.35);
        // The indicator moves only sideways, between x = 100 and x = -100, at a height that
        // depends on the screen shape.
        EXPECT_EQ(top->getSyncIndicator()->getPosition(), Vec2(100, restY));
        top->setSyncWifi(false);
        frames(0.35);
        EXPECT_EQ(top->getSyncIndicator()->getPosition(), Vec2(-100, restY));
    }
}

TEST_F(TopBarTest, GiftVideoButtonShowsOnlyForAReadyVideo) {
    WButtonSprite* gift = top->getGiftVideoButton();
    host.setVideoReady(false);
    top->updateStateGiftVideo(true);
    frames(0.35);
    EXPECT_EQ(gift->getOpacity(), 0);
    host.host().clearCalls();
    // Zero opacity does not by itself keep a node from being touched, so the tap is tried and must
    // not reach the host as a playVideo call.
    testsupport::tapNode(gift);
    for (const auto& call : host.host().calls()) EXPECT_NE(call.method, "playVideo");

    host.setVideoReady(true);
    top->updateStateGiftVideo(true);
    frames(0.35);
    EXPECT_EQ(gift->getOpacity(), 255);
    // Clearing first leaves only calls made by the tap itself, so the list must hold exactly one
    // video request.
    host.host().clearCalls();
    testsupport::tapNode(gift);
    std::vector<std::string> videos;
    for (const auto& call : host.host().calls())
        if (call.method == "playVideo" && !call.args.empty()) videos.push_back(call.args[0]);
    EXPECT_EQ(videos, std::vector<std::string>{"2"});
    // The tap also uses up the offer: the button fades out again although the host still reports a
    // ready video.
    frames(0.6);
    EXPECT_EQ(gift->getOpacity(), 0);
}

TEST_F(TopBarTest, PurchasePanelSwallowsTapsWhileItMovesAndClosesOnATapOnceUp) {
    PurchaseLayer* panel = top->getPurchaseLayer();
    EXPECT_FALSE(panel->isVisible());
    host.callback(9, "Card declined");
    // The panel may come up some frames after the host's callback, so the test pumps until it is
    // visible instead of checking at once.
    ASSERT_TRUE(pump([&] { return panel->isVisible(); }));
    EXPECT_EQ(panel->getLocalZOrder(), TopLayer::Z_PURCHASE_RAISED);
    EXPECT_EQ(panel->getStateTitle()->getimageNameNow(), "txt_purchase_state_failed.png");
    EXPECT_TRUE(panel->getCrossSprite()->isVisible());
    EXPECT_EQ(panel->getMessageLabel()->getString(), "Card declined");

    // The tap falls 0.2 s into the fade-in. It must neither close the panel nor get through to
    // what lies below, where probeTaps counts arrivals.
    frames(0.2);
    tapScreen();
    frames(0.3);
    EXPECT_EQ(probeTaps, 0);
    EXPECT_EQ(panel->getPanelDim()->getOpacity(), PurchaseLayer::DIM_OPACITY) << "a tap during the fade-in is kept";

    // This tap starts the close and the one 0.2 s later falls into it. Only when the panel is gone
    // does a tap reach the probe and raise the count to 1.
    tapScreen();
    frames(0.2);
    tapScreen();
    EXPECT_EQ(probeTaps, 0) << "taps during the close are swallowed";
    frames(0.4);
    EXPECT_FALSE(panel->isVisible());
    tapScreen();
    EXPECT_EQ(probeTaps, 1);

    // A success after a failure hides the cross; an unknown item type keeps the icon.
    panel->setTypeItem(1);
    panel->setTypeItem(3);
    EXPECT_EQ(panel->getItemIcon()->getimageNameNow(), "img_map_top_item_3.png");
    top->setContentPurchase("Thank you");
    top->setPurchaseState(PURCHASE_SUCCESS);
    EXPECT_EQ(panel->getStateTitle()->getimageNameNow(), "txt_purchase_state_success.png");
    EXPECT_FALSE(panel->getCrossSprite()->isVisible());
    EXPECT_EQ(panel->getMessageLabel()->getString(), "Thank you");
    EXPECT_EQ(panel->getLocalZOrder(), TopLayer::Z_PURCHASE_RAISED);
}

TEST_F(TopBarTest, APurchaseOfAnOfferSeenThisRunShowsTheOffersMessage) {
    fakeserver::Offer offer;
    offer.productCode = "pack_gold_100";
    offer.coinGift = 100;
    offer.messagePurchaseSuccess = "100 gold are yours";
    // The offer has to be fetched in this run before the purchase, since that is how its message
    // becomes known; the pump waits for the answer.
    server->setOffers({offer});
    bool answered = false;
    db()->preloadInappPurchase([&](const bool&, const std::vector<StructInappPurchaseGift>&) { answered = true; });
    ASSERT_TRUE(pump([&] { return answered; }));
    db()->listenerInappPurchase = nullptr;  // it captures this test's locals

    // The second product was never part of an offer, so it still shows the success title but adds
    // no gold.
    const struct {
        const char* product;
        const char* message;
        int goldAdded;
    } cases[] = {{"pack_gold_100", "100 gold are yours", 100}, {"pack_never_offered", "", 0}};
    PurchaseLayer* panel = top->getPurchaseLayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        // An old text is put in place first, so each case has to replace it and cannot pass on
        // what the panel showed before.
        top->setContentPurchase("left over from before");
        const int goldBefore = db()->getNowMoneyPurchase();
        host.callback(8, c.product);
        ASSERT_TRUE(pump([&] { return panel->isVisible(); }));
        EXPECT_EQ(panel->getStateTitle()->getimageNameNow(), "txt_purchase_state_success.png");
        EXPECT_FALSE(panel->getCrossSprite()->isVisible());
        EXPECT_EQ(panel->getMessageLabel()->getString(), c.message);
        EXPECT_EQ(db()->getNowMoneyPurchase(), goldBefore + c.goldAdded);
        // The wait lets the fade-in finish, as an earlier tap would be swallowed. The panel must
        // then be fully closed, or the next case's pump would return at once on the old showing.
        frames(0.5);
        tapScreen();
        frames(0.6);
        ASSERT_FALSE(panel->isVisible());
    }
}

TEST_F(TopBarTest, TheLevelInformationBoxDropsItsBarInAfterItsSlide) {
    // The second round repeats the whole sequence after a close. The raised height is read afresh,
    // so the drop is measured from where that showing begins.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        top->setVisibleInformationMap(true, false);
        ASSERT_NE(top->boxMissionMap, nullptr);
        WSprite* bar = top->boxMissionMap->getTopBar();
        ASSERT_NE(bar, nullptr);
        const float raised = bar->getPositionY();
        frames(0.35);
        EXPECT_EQ(bar->getPositionY(), raised) << "the bar waits 0.4 s";
        // Together with the 0.35 s before, this makes 0.65 s: the 0.4 s wait is over and the drop
        // of kBarDrop has had time to finish.
        frames(0.3);
        EXPECT_NEAR(bar->getPositionY(), raised - BoxMissionMap::kBarDrop, 0.01f);
        top->setVisibleInformationMap(false, false);
        frames(0.35);
    }
}

}  // namespace
