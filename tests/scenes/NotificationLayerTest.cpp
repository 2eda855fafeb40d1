// Toasts, the mission banner and the paint splashes of pokes received, and the state's calls
// that reach the two layers through their hook rows.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "scenes/HeadsUpFixture.h"
#include "scenes/ItemPokeNotify.h"
#include "scenes/NotificationLayer.h"
#include "scenes/PurchaseLayer.h"
#include "scenes/TopLayer.h"
#include "dialogs/BoxIntroGame.h"
#include "dialogs/BoxResult.h"
#include "gameplay/GameSceneHooks.h"
#include "state/AvatarObj.h"
#include "state/DatabaseController.h"
#include "state/MissionController.h"
#include "state/RequestController.h"
#include "state/StateHooks.h"
#include "support/ui/NodeSearch.h"
#include "tools/fake-server/ServerTypes.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

namespace {

using engine::Vec2;

const engine::Color4B kRed(255, 0, 0, 255);
const engine::Color4B kBlue(20, 89, 208, 255);

class NotificationLayerTest : public HeadsUpFixture {
protected:
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before anything the base prepares is used.
    void SetUp() override {
        HeadsUpFixture::SetUp();
        if (HasFatalFailure()) return;
        // Every format key holds "%d"; one holds what a printf would choke on.
        const std::pair<const char*, const char*> texts[] = {
            {"txt_notification_change_video_money", "VIDEO GOLD"},
            {"txt_add_gold", "+%d GOLD"},
            {"txt_notification_change_mission_complete", "MISSION"},
            {"txt_add_bean", "%s and %n"},
            {"txt_notification_change_poke_turn", "TURNS"},
            {"txt_add_turn", "+%d TURNS"},
            {"txt_gift_unlock_background", "NEW BACKGROUND"},
            {"txt_gift_add_item", "NEW ITEM"},
            {"txt_sub_bean", "-%d BEANS"},
            {"txt_sub_gold", "-%d GOLD"},
            {"txt_get_item_1", "%d ITEM"},
            {"txt_get_item_2", "%d ITEMS"},
            {"txt_get_bean_1", "%d BEANS"},
            {"txt_poked_success", "POKED"},
            {"txt_total_user_poke", "%d FRIENDS"},
            {"txt_out_of_poke", "NO POKES LEFT"},
            {"txt_more_poke", "GET MORE"},
            {"txt_has_poke", "%d NEW POKES"},
            {"txt_gift_for_mission", "GIFT"},
        };
        // Fixed texts let the tests compare whole strings, such as "+5 GOLD" for an amount of 5.
        for (const auto& t : texts) setText(t.first, t.second);
    }

    // Keeps the order of the layer's children; the tests take back() as the card just added.
    std::vector<ItemPokeNotify*> toasts() const {
        std::vector<ItemPokeNotify*> out;
        for (engine::Node* child : notes->getChildren())
            if (auto* card = dynamic_cast<ItemPokeNotify*>(child)) out.push_back(card);
        return out;
    }
    // Counts the splash nodes really in the layer, so tests can hold the layer's own
    // getPaintCount() against it.
    int paints() const { return static_cast<int>(testsupport::findAllByImage(notes, "img_poke_paint_1.png").size()); }
    engine::Size visible() const { return engine::Director::getInstance()->getVisibleSize(); }
};

// One call and the card it should produce. The defaults suit a call that shows nothing, so such
// rows stop after `shown`; an empty icon means the card carries no icon sprite.
struct ToastRow {
    const char* name;
    std::function<void(NotificationLayer*)> call;
    bool shown;
    const char* icon = "";
    const char* first = "";
    const char* second = "";
    bool red = true;
};

TEST_F(NotificationLayerTest, EachToastShowsItsIconAndLines) {
    // The purchase rows read as price, quantity, paid in beans, and kind of goods: (9, 50, false,
    // 0) gives "-9 GOLD" and "50 BEANS", while (7, 3, false, 2) gives "-7 GOLD" and "3 ITEMS". For
    // a single booster the wording differs by currency: "1 ITEMS" for beans, "1 ITEM" for gold.
    const ToastRow rows[] = {
        {"video gold", [](NotificationLayer* n) { n->notificationAddVideoMoney(5); }, true, "img_map_top_item_3.png",
         "VIDEO GOLD", "+5 GOLD"},
        {"video gold of 0", [](NotificationLayer* n) { n->notificationAddVideoMoney(0); }, false},
        {"video gold of -1", [](NotificationLayer* n) { n->notificationAddVideoMoney(-1); }, false},
        {"mission beans, text shown as it stands", [](NotificationLayer* n) { n->notificationAddMissionMoney(3); },
         true, "img_map_top_item_2.png", "MISSION", "%s and %n"},
        {"mission beans of 0", [](NotificationLayer* n) { n->notificationAddMissionMoney(0); }, false},
        {"poke credits", [](NotificationLayer* n) { n->notificationAddPokeServer(2); }, true, "img_map_bottom_foke.png",
         "TURNS", "+2 TURNS"},
        {"poke credits of -1", [](NotificationLayer* n) { n->notificationAddPokeServer(-1); }, false},
        {"background gift", [](NotificationLayer* n) { n->notificationGetCombo("background"); }, true,
         "img_combo_gift_2.png", "NEW BACKGROUND", ""},
        {"item gift", [](NotificationLayer* n) { n->notificationGetCombo("item"); }, true, "img_combo_gift_2.png",
         "NEW ITEM", ""},
        {"unknown gift", [](NotificationLayer* n) { n->notificationGetCombo("hat"); }, false},
        {"bought with beans", [](NotificationLayer* n) { n->action_buy_item_success(10, 1, true, 2); }, true,
         "img_map_top_item_2.png", "-10 BEANS", "1 ITEMS"},
        {"one booster for gold", [](NotificationLayer* n) { n->action_buy_item_success(7, 1, false, 2); }, true,
         "img_map_top_item_3.png", "-7 GOLD", "1 ITEM"},
        {"boosters for gold", [](NotificationLayer* n) { n->action_buy_item_success(7, 3, false, 2); }, true,
         "img_map_top_item_3.png", "-7 GOLD", "3 ITEMS"},
        {"beans for gold", [](NotificationLayer* n) { n->action_buy_item_success(9, 50, false, 0); }, true,
         "img_map_top_item_3.png", "-9 GOLD", "50 BEANS"},
        {"friends poked", [](NotificationLayer* n) { n->action_poke_total(4); }, true, "img_map_bottom_foke.png",
         "POKED", "4 FRIENDS"},
        {"no friend poked", [](NotificationLayer* n) { n->action_poke_total(0); }, true, "img_map_bottom_foke.png",
         "NO POKES LEFT", "GET MORE"},
        {"poked by a friend", [](NotificationLayer* n) { n->action_poke_me(0, "f1", "Ann"); }, true, "", "Ann",
         "HAVE POKED YOU", false},
        {"poked, no sender", [](NotificationLayer* n) { n->action_poke_me(0, "", "3 NEW"); }, true, "", "3 NEW", "",
         false},
    };
    for (const ToastRow& row : rows) {
        SCOPED_TRACE(row.name);
        // No frames run between the rows, so earlier cards stay in the layer and each row is
        // judged by the growth of the count.
        const std::size_t before = toasts().size();
        row.call(notes);
        const std::vector<ItemPokeNotify*> now = toasts();
        // This must be fatal: the lines below dereference now.back(), which needs the new card to
        // exist.
        ASSERT_EQ(now.size(), before + (row.shown ? 1 : 0));
        if (!row.shown) continue;
        ItemPokeNotify* card = now.back();
        EXPECT_EQ(card->textLabel->getString(), row.first);
        EXPECT_EQ(card->subLabel->getString(), row.second);
        // Compares two truth values, so a card that should not be red fails when it is.
        EXPECT_EQ(card->textLabel->getTextColor() == kRed, row.red);
        if (!row.red) {
            EXPECT_EQ(card->textLabel->getTextColor() == kBlue, true);
        }
        if (*row.icon) {
            ASSERT_NE(card->icon, nullptr);
            EXPECT_EQ(card->icon->getimageNameNow(), row.icon);
            EXPECT_FALSE(card->avatar->isVisible());
        } else {
            EXPECT_EQ(card->icon, nullptr);
            // Of the two rows without an icon only the one with a sender shows an avatar; its
            // second line tells it apart from the summary row, whose second line is empty.
            EXPECT_EQ(card->avatar->isVisible(), std::string(row.second) == "HAVE POKED YOU");
        }
    }
}

TEST_F(NotificationLayerTest, ALeftToastSlidesInRisesAndGoesBackToThePools) {
    const float h = visible().height;
    notes->notificationAddVideoMoney(5);
    ASSERT_EQ(toasts().size(), 1u);
    ItemPokeNotify* card = toasts().front();
    // The card starts beyond the left edge, before any frame has run; 220 below is its resting x.
    EXPECT_EQ(card->getPosition(), Vec2(-190, h - 500));
    EXPECT_EQ(card->getLocalZOrder(), 99);
    frames(0.5);
    EXPECT_NEAR(card->getPositionX(), 220, 0.5f);
    frames(1.0);
    EXPECT_NEAR(card->getPositionY(), h - 500, 0.5f);
    // Taken while the card is still up, so its own labels are not yet among the idle ones.
    const int idleLabels = WPoolManager::getInstance()->getPoolSize(WPoolManager::LABEL);
    // 3.55 seconds after the call in total; by then the card has left the layer.
    frames(2.05);
    EXPECT_TRUE(toasts().empty());
    // The two labels gained are the card's text line and its sub line, which go back to the pool
    // for reuse.
    EXPECT_EQ(WPoolManager::getInstance()->getPoolSize(WPoolManager::LABEL), idleLabels + 2);
}

// The delay shifts the whole run: with 2 seconds of it the card still waits at 1.95, is in place
// at 2.55, is still there at 5.45 and is gone at 5.55. That is the same 3.5 seconds or so of life
// an undelayed toast has.
TEST_F(NotificationLayerTest, ADelayedPokeToastEntersLateAboveTheOthersAndLeavesOnTime) {
    const float w = visible().width;
    notes->action_poke_me(2.0f, "f1", "Ann");
    ASSERT_EQ(toasts().size(), 1u);
    ItemPokeNotify* card = toasts().front();
    // 200 above the 99 of an ordinary toast, so a poke card is drawn over it.
    EXPECT_EQ(card->getLocalZOrder(), 299);
    frames(1.95);
    // Compared exactly, because the card must not have moved at all during the delay.
    EXPECT_EQ(card->getPositionX(), w + 190);
    frames(0.6);
    EXPECT_NEAR(card->getPositionX(), w - 220, 0.5f);
    frames(2.9);
    EXPECT_EQ(toasts().size(), 1u);
    frames(0.1);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(NotificationLayerTest, MissionBannerDropsInAndGoesBack) {
    notes->action_mission_success(2);
    WSprite* banner = testsupport::findByImage(notes, "img_notification_mission_bg.png");
    ASSERT_NE(banner, nullptr);
    const float height = banner->getContentSize().height;
    // The banner waits one full height above the top edge, so the start depends on the size of its
    // picture.
    const Vec2 start(visible().width / 2, visible().height + height);
    EXPECT_EQ(banner->getPosition(), start);
    WLabel* gift = testsupport::findLabel(banner, "GIFT");
    // The reward is read from the mission table rather than written out, so the test holds when
    // the table's amounts change.
    const std::string reward = std::to_string(MissionController::getInstance()->_getBeanById(2));
    WLabel* beans = testsupport::findLabel(banner, reward);
    ASSERT_TRUE(gift && beans);
    // The amount follows the word with a gap of 10, so a longer translation of "GIFT" pushes it to
    // the right.
    EXPECT_FLOAT_EQ(beans->getPositionX(), gift->getPositionX() + gift->getContentSize().width + 10);
    frames(1.0);
    // For a banner 200 high on a screen of 1920 this is 2120 + 100 - 300 = 1920, a drop of 200
    // from the start.
    EXPECT_NEAR(banner->getPositionY(), start.y + 100 - 1.5f * height, 0.5f);
    frames(2.05);
    EXPECT_EQ(testsupport::findByImage(notes, "img_notification_mission_bg.png"), nullptr);
}

TEST_F(NotificationLayerTest, PokesFromTheServerShowASummaryFirstThenAtMostTenSplashes) {
    loginAs("me");
    // -1 means no poke has been fetched yet; this is what makes the first answer a summary instead
    // of a splash for each poke.
    ASSERT_EQ(db()->getLastIdFacebookPoke(), -1);
    for (int i = 0; i < 3; ++i) server->addPoke({0, "me", "a" + std::to_string(i), "A", "t", {}});
    RequestController::getInstance()->requestPoke();
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts().front()->textLabel->getString(), "3 NEW POKES");
    EXPECT_EQ(db()->getValuePokeMe(), 3);
    EXPECT_EQ(db()->getPokesReceived().size(), 3u);
    EXPECT_EQ(notes->getPaintCount(), 0);
    // Lets the summary card leave, so that the toasts counted after the next request belong to the
    // splashes alone.
    frames(4);

    for (int i = 0; i < 12; ++i) server->addPoke({0, "me", "b" + std::to_string(i), "B", "t", {}});
    RequestController::getInstance()->requestPoke();
    ASSERT_TRUE(pumpIdle());
    // Twelve new pokes arrive but ten splashes are the limit. The cap touches only what is shown:
    // the stored count and list still take all of them, 3 + 12 = 15.
    EXPECT_EQ(notes->getPaintCount(), 10);
    EXPECT_EQ(paints(), 10);
    EXPECT_EQ(toasts().size(), 10u) << "the two dropped splashes take their toasts with them";
    EXPECT_EQ(db()->getValuePokeMe(), 15);
    EXPECT_EQ(db()->getPokesReceived().size(), 15u);

    // Long enough for the splashes to end and bring the counter back to 0. The limit is on
    // splashes alive at one time, so the single poke after this is let through.
    frames(8);
    EXPECT_EQ(notes->getPaintCount(), 0);
    EXPECT_EQ(paints(), 0);
    notes->processShowPoke(std::vector<StructPokeMyServer>{{"c", "C", "t"}});
    EXPECT_EQ(notes->getPaintCount(), 1);
}

TEST_F(NotificationLayerTest, ASeededRunKnowsEverySplashFlight) {
    // The same seed gives the same splash: target, flight time, side and colour.
    auto throwOne = [&] {
        // Seeded right before the throw, with no frame in between, so nothing else can draw from
        // the shared generator first.
        engine::Random::shared().seed(77);
        notes->_addPaint(Vec2(), "", "");
        // The newest splash is the last one found; its colour and starting point are read before
        // any frame moves it.
        WSprite* paint = testsupport::findAllByImage(notes, "img_poke_paint_1.png").back();
        const engine::Color3B colour = paint->getColor();
        const Vec2 from = paint->getPosition();
        frames(3.1);  // the longest flight
        const Vec2 to = paint->getPosition();
        // Clears this splash away so that the second throw starts from the same empty layer.
        frames(5);
        return std::vector<float>{from.x, to.x, to.y, float(colour.r), float(colour.g), float(colour.b)};
    };
    const std::vector<float> first = throwOne();
    EXPECT_EQ(throwOne(), first);
    // A splash starts at the left or the right edge of the screen.
    EXPECT_TRUE(first[0] == 0 || first[0] == visible().width);
}

TEST_F(NotificationLayerTest, StateCallsReachTheRealLayers) {
    // A purchase result from the host.
    host.callback(8, "");
    ASSERT_TRUE(pump([&] { return top->getPurchaseLayer()->isVisible(); }));
    EXPECT_EQ(top->getPurchaseLayer()->getStateTitle()->getimageNameNow(), "txt_purchase_state_success.png");

    // A batch that is not silent brings the sync indicator in; its answer takes it out.
    loginAs("me");
    // The hold comes before the request; otherwise the answer could arrive before the indicator is
    // looked at.
    server->setHold(fakeserver::RequestType::Sending, true);
    RequestController::getInstance()->_getAllInformation(false);
    // Asks with a wait of 0 so the check never blocks, and frames keep running until the request
    // reaches the server.
    ASSERT_TRUE(pump([&] { return server->waitForHeld(fakeserver::RequestType::Sending, 1, std::chrono::milliseconds(0)); }));
    frames(0.35);
    EXPECT_EQ(top->getSyncIndicator()->getPositionX(), 100);
    // The hold is lifted before the release, so later requests of this type are answered straight
    // away and pumpIdle() can finish.
    server->setHold(fakeserver::RequestType::Sending, false);
    server->release(fakeserver::RequestType::Sending);
    ASSERT_TRUE(pumpIdle());
    frames(0.35);
    EXPECT_EQ(top->getSyncIndicator()->getPositionX(), -100);

    // A completed mission and a gold video.
    callHook(StateHooks::get().actionMissionSuccess, 1);
    EXPECT_NE(testsupport::findByImage(notes, "img_notification_mission_bg.png"), nullptr);
    host.callback(18, "5", "0");  // a gold video (type 0) of 5
    ASSERT_TRUE(pump([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts().back()->textLabel->getString(), "VIDEO GOLD");
}

// Calls the hooks as a level would and looks for the effect in the real top layer, which shows
// that the rows are connected to it.
TEST_F(NotificationLayerTest, TheLevelsHookRowsLeadToTheRealLayers) {
    GameSceneHooks& level = GameSceneHooks::get();
    callHook(level.setVisibleIntroGame, true, false);
    ASSERT_NE(top->boxIntroGame, nullptr);
    EXPECT_TRUE(top->boxIntroGame->isVisible());
    // Checked before the result box is opened, so the true answer below must come from the hook
    // call.
    EXPECT_FALSE(hookIsResultBoxShown());
    callHook(level.setVisibleResult, true, false);
    EXPECT_TRUE(hookIsResultBoxShown());
    callHook(level.setVisibleShowHealth, true, 0.0f);
    EXPECT_EQ(top->getTopBar()->getTag(), TopLayer::BAR_SHOWN);

    db()->setNowTarget(31, true);
    db()->setPlayTarget(12);
    std::vector<std::string> outcomes;
    // Both callbacks record themselves, so the list shows that a win runs only the first and a
    // loss only the second, once each. No frames run before the comparison: they are called within
    // the hook call itself.
    callHook(level.processShowResult, true, [&] { outcomes.push_back("won"); }, [&] { outcomes.push_back("lost"); },
             true);
    // A loss does not need a win callback, so null is accepted here.
    callHook(level.processShowResult, false, nullptr, [&] { outcomes.push_back("lost"); }, true);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"won", "lost"}));
}

TEST_F(NotificationLayerTest, ARaiseOfPokeCreditsAfterAThreeStarLevelShowsOneCreditToast) {
    // The steps build on each other and cannot be reordered. The credits run 0, 3, 5, 5, 7, 9, 10.
    // Level 1's three stars arm the toast in the second step, it stays armed through two steps
    // that show nothing, and the rise from 5 to 7 spends it with "+2 TURNS". The rise to 9 is then
    // silent until level 2 arms it again.
    const struct {
        const char* name;
        int threeStarLevel;  // 0: none won since the step before
        int credits;
        int mode;
        const char* toast;  // nullptr: none
    } steps[] = {
        {"a raise with no three-star level", 0, 3, 1, nullptr},
        {"armed, but set by the server's own count", 1, 5, 0, nullptr},
        {"armed, a count that does not rise", 0, 5, 1, nullptr},
        {"armed, a raise by two", 0, 7, 1, "+2 TURNS"},
        {"the toast is spent", 0, 9, 1, nullptr},
        {"armed again by another level", 2, 10, 1, "+1 TURNS"},
    };
    // A known starting count of 0, set in the mode that shows no toast.
    db()->setPokeTurn(0, 0);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Winning three stars only arms the toast; the raise in setPokeTurn() below is what shows
        // it.
        if (step.threeStarLevel != 0) db()->setStar(step.threeStarLevel, 3);
        const std::size_t before = toasts().size();
        db()->setPokeTurn(step.credits, step.mode);
        EXPECT_EQ(db()->getPokeTurn(), step.credits);
        const std::vector<ItemPokeNotify*> now = toasts();
        ASSERT_EQ(now.size(), before + (step.toast != nullptr ? 1 : 0));
        if (step.toast == nullptr) continue;
        EXPECT_EQ(now.back()->textLabel->getString(), "TURNS");
        EXPECT_EQ(now.back()->subLabel->getString(), step.toast);
    }
}

}  // namespace
