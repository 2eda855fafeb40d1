// The booster shop in the real top bar and notification layer: the offers of a type in price
// order with their pictures and badges, what a purchase takes and gives in either currency, the
// shake of a bean shortage, the store of a gold shortage, the round trip from the
// level-information box, and the free-bean video through the host stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/BoxBoosterItems.h"
#include "dialogs/BoxInappPurchase.h"
#include "dialogs/BoxMissionMap.h"
#include "dialogs/DialogFrame.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameSceneHooks.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/VideoController.h"
#include "support/dialogs/TopBarFixture.h"
#include "support/engine/EngineFixture.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"
#include "toolkit/WXmlReader.h"

namespace {

using engine::Vec2;
using testsupport::tapNode;

// Titles are compared with the loaded text table instead of literals, so rewording a text does not
// break a test.
std::string tableText(const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }

// Helpers shared by the shop's tests. The layers, the clock and the scripted host come from the
// base fixture; this class adds the opening sequence, the place where the box rests and a count of
// host calls.
class BoosterShopTest : public TopBarFixture {
protected:
    // What every opener does: the showing, then the refresh for its type.
    BoxBoosterItems* openShop(ItemType type) {
        // The showing has to come first, because it is what creates the box; before the first
        // showing boxBoosterItems is null. The wait then lets the slide-in end, so later taps and
        // position checks meet a box at rest.
        top_->setVisibleBoosterItem(true, false);
        BoxBoosterItems* shop = top_->boxBoosterItems;
        if (shop) shop->setTypeItemBuy(type);
        wait(kSlide);
        return shop;
    }
    engine::Size visible() const { return engine::Director::getInstance()->getVisibleSize(); }
    // The box rests a twentieth of the visible height below the centre: with a height of 1000 that
    // is 500 - 50 = 450.
    Vec2 shopPlace() const { return Vec2(visible().width / 2, visible().height / 2 - visible().height / 20); }
    // Host calls of `method` whose first argument is `arg`.
    int hostCalls(const std::string& method, const std::string& arg) const {
        int n = 0;
        // Calls without arguments are passed over before args[0] is read.
        for (const auto& call : host.shared()->calls())
            if (call.method == method && !call.args.empty() && call.args[0] == arg) ++n;
        return n;
    }
};

// What one offer button is expected to show. The texts are complete, with sign and unit, because
// they are compared whole with the labels.
struct OfferLook {
    const char* price;
    const char* pile;
    const char* amount;  // on the light, or on the bean line for the bean shop
    const char* badge;   // "" for none
};

TEST_F(BoosterShopTest, OffersStandByPriceHighestLowestWithTheirPicturesAndBadges) {
    struct Case {
        ItemType type;
        const char* icon;
        bool countPlate;
        const char* titleKey;
        // 255 where the item's frame is seen, 0 in the bean shop, where it is fully transparent.
        int frameOpacity;
        OfferLook offers[3];  // button 0 (lowest) to 2 (top)
    };
    // The badges agree with the saving per piece against the cheapest offer, rounded to a whole
    // percent. 36 gold for 9 is 4 each against 22 / 3 = 7.33, which is 45% less; 1000 beans for 6
    // is 166.67 each against 200, which is 16.7% and shows as -17%. The cheapest offer is its own
    // measure and has no badge.
    const Case cases[] = {
        {ITEM_SUPPORT_2, "ig_item_suport2.png", true, "txt_buy_booster_item_2", 255,
         {{"-36 gold", "img_booster_coin_3.png", "+9", "-45%"},
          {"-32 gold", "img_booster_coin_2.png", "+6", "-27%"},
          {"-22 gold", "img_booster_coin_1.png", "+3", ""}}},
        {ITEM_SUPPORT_1, "ig_item_suport1.png", true, "txt_buy_booster_item_1", 255,
         {{"-1000 beans", "img_booster_bean_3.png", "+6", "-17%"},
          {"-550 beans", "img_booster_bean_2.png", "+3", "-8%"},
          {"-200 beans", "img_booster_bean_1.png", "+1", ""}}},
        {ITEM_BEAN, "img_map_top_item_2.png", false, "txt_buy_booster_item", 0,
         {{"-109 gold", "img_booster_coin_3.png", "+12000", "-9%"},
          {"-48 gold", "img_booster_coin_2.png", "+5000", "-4%"},
          {"-10 gold", "img_booster_coin_1.png", "+1000", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titleKey);
        BoxBoosterItems* shop = openShop(c.type);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getItemType(), c.type);
        EXPECT_EQ(shop->getItemIcon()->getimageNameNow(), c.icon);
        EXPECT_EQ(shop->getCountPlate()->isVisible(), c.countPlate);
        EXPECT_EQ(shop->getTitleLabel()->getString(), tableText(c.titleKey));
        EXPECT_EQ(shop->getItemFrame()->getOpacity(), c.frameOpacity);
        // The count is compared with the database, so the case does not depend on what stock the
        // fixture starts with.
        EXPECT_EQ(shop->getCountLabel()->getString(), std::to_string(db()->getItemValue(c.type)));
        const std::vector<StructBuyItemBooster> list = shop->getListBooster();
        ASSERT_EQ(list.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("button " + std::to_string(i));
            const OfferLook& want = c.offers[i];
            EXPECT_TRUE(shop->getOfferButton(i)->isVisible());
            EXPECT_EQ(shop->getPriceLabel(i)->getString(), want.price);
            EXPECT_EQ(shop->getPilePicture(i)->getimageNameNow(), want.pile);
            // The bean shop shows its amounts on a line with a bean picture, the booster shops on
            // the light. One of the two sets must be hidden, or both would show at once.
            const bool beanShop = c.type == ITEM_BEAN;
            EXPECT_EQ(shop->getLight(i)->isVisible(), !beanShop);
            EXPECT_EQ(shop->getBeanPicture(i)->isVisible(), beanShop);
            EXPECT_EQ(shop->getBeanAmountLabel(i)->isVisible(), beanShop);
            EXPECT_EQ((beanShop ? shop->getBeanAmountLabel(i) : shop->getAmountLabel(i))->getString(), want.amount);
            // For an offer without a badge only the hiding is checked, so a text left in the
            // hidden label does not matter.
            EXPECT_EQ(shop->getBadgeLabel(i)->isVisible(), want.badge[0] != '\0');
            if (want.badge[0] != '\0') {
                EXPECT_EQ(shop->getBadgeLabel(i)->getString(), want.badge);
            }
        }
        // Each button sits where its offer says: the most expensive lowest.
        EXPECT_LT(shop->getOfferButton(0)->getPositionY(), shop->getOfferButton(1)->getPositionY());
        EXPECT_LT(shop->getOfferButton(1)->getPositionY(), shop->getOfferButton(2)->getPositionY());
        // Closing between cases makes the next openShop a real opening with its own slide-in.
        top_->setVisibleAll(false);
        wait(kSlide);
    }
}

// Only the %d gives way to the price, while %s and %n must come through as written. Used as a
// printf format, the text would make the call read arguments that were never passed. The label and
// the toast are both checked, since both carry the price text.
TEST_F(BoosterShopTest, TheTablesPriceTextsAreDataNotFormats) {
    setText("txt_sub_gold", "%s %n -%d gold");
    db()->setMoney(0, 100);
    BoxBoosterItems* shop = openShop(ITEM_SUPPORT_2);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getPriceLabel(0)->getString(), "%s %n -36 gold");
    tapNode(shop->getOfferButton(0));
    const std::vector<std::string> toasts = eventsOf("toast");
    ASSERT_EQ(toasts.size(), 1u);
    // rfind with position 0 matches at the start alone, so this is a prefix test; the part after
    // the bar is left open.
    EXPECT_EQ(toasts[0].rfind("%s %n -36 gold | ", 0), 0u) << toasts[0];
}

// What a tap on an offer leads to. Bought pays, adds the goods and shows a toast; NothingPaid
// leaves everything as it was with the shop still open; Shakes answers a shortage of beans; Store
// answers a shortage of gold by putting the in-app purchase box in the shop's place.
enum class Outcome { Bought, NothingPaid, Shakes, Store };

TEST_F(BoosterShopTest, APurchasePaysOnlyForGoodsThatCanBeStoredWhole) {
    struct Case {
        const char* name;
        ItemType type;
        int beans;
        int gold;
        // For the bean type the stock is the bean balance itself, which is why its rows repeat the
        // same number in both columns.
        int stock;   // of `type` before the tap (boosters only)
        int button;  // 0 lowest (dearest) to 2 top (cheapest)
        Outcome outcome;
        int beansAfter;
        int goldAfter;
        int stockAfter;
        const char* toast;  // "" for none
    };
    // Several rows sit right beside a limit. 199 beans miss a price of 200 and 21 gold miss 22. A
    // stock of 996 + 3 = 999 is accepted while 998 + 3 = 1001 is not, and 999500 + 1000 beans
    // would make 1000500, so that purchase is refused too. A refused purchase must leave the gold
    // untouched as well; a partial delivery is not an accepted result.
    const Case cases[] = {
        {"boosters for gold", ITEM_SUPPORT_2, 0, 100, 0, 0, Outcome::Bought, 0, 64, 9,
         "-36 gold | You received 9 boosters"},
        {"one booster for beans", ITEM_SUPPORT_1, 1000, 0, 0, 2, Outcome::Bought, 800, 0, 1,
         "-200 beans | You received 1 boosters"},
        {"beans for gold", ITEM_BEAN, 500, 100, 500, 2, Outcome::Bought, 1500, 90, 1500,
         "-10 gold | You received 1000 beans"},
        {"beans short", ITEM_SUPPORT_1, 199, 50, 0, 2, Outcome::Shakes, 199, 50, 0, ""},
        {"gold short", ITEM_SUPPORT_2, 500, 21, 0, 2, Outcome::Store, 500, 21, 0, ""},
        {"a stock of 998 takes no 3 more", ITEM_SUPPORT_4, 0, 100, 998, 2, Outcome::NothingPaid, 0, 100, 998, ""},
        {"a stock of 996 takes 3 more", ITEM_SUPPORT_4, 0, 100, 996, 2, Outcome::Bought, 0, 85, 999,
         "-15 gold | You received 3 boosters"},
        {"beans near their ceiling", ITEM_BEAN, 999500, 100, 999500, 2, Outcome::NothingPaid, 999500, 100, 999500,
         ""},
        {"lives are never sold here", ITEM_HEALTH, 0, 100, 0, 2, Outcome::NothingPaid, 0, 100, 0, ""},
        {"nor the plain type", ITEM_NONE, 0, 100, 0, 2, Outcome::NothingPaid, 0, 100, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db()->setMoney(c.beans, c.gold);
        // Adding the difference sets the stock exactly, whatever the case before left. After the
        // row with 998 the next one adds 996 - 998 = -2.
        if (c.type >= ITEM_SUPPORT_1) db()->addItemValue(c.type, c.stock - db()->getItemValue(c.type));
        forgetEvents("toast");
        BoxBoosterItems* shop = openShop(c.type);
        ASSERT_NE(shop, nullptr);
        int afterBuys = 0;
        int closes = 0;
        // Set again in each case, because an after-buy does not outlast its showing. Both close
        // callbacks raise the same counter, so either of them running during a purchase fails the
        // check below.
        shop->onAfterBuy = [&] { ++afterBuys; };
        shop->onClose = [&] { ++closes; };
        shop->onAfterClose = [&] { ++closes; };
        tapNode(shop->getOfferButton(c.button));

        // These checks run before any frame passes, so paying, delivering, the toast and the new
        // count must all be done within the tap itself.
        EXPECT_EQ(db()->getNowMoneyFree(), c.beansAfter);
        EXPECT_EQ(db()->getNowMoneyPurchase(), c.goldAfter);
        if (c.type != ITEM_HEALTH && c.type != ITEM_NONE) {
            EXPECT_EQ(db()->getItemValue(c.type), c.stockAfter);
        }
        EXPECT_EQ(afterBuys, c.outcome == Outcome::Bought ? 1 : 0);
        EXPECT_EQ(eventsOf("toast"), c.toast[0] ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        EXPECT_EQ(shop->getCountLabel()->getString(), std::to_string(db()->getItemValue(c.type)));
        // Looked up before the wait, since the action is gone once the shake has run out.
        EXPECT_EQ(shop->getActionByTag(BoxBoosterItems::kShakeTag) != nullptr, c.outcome == Outcome::Shakes);
        wait(kSlide);
        EXPECT_EQ(closes, 0) << "no close runs by a purchase";
        // The shop steps aside only for the store, and it does so without running its close
        // callbacks. Otherwise the opener's way back would start while the store is showing.
        EXPECT_EQ(shop->isVisible(), c.outcome != Outcome::Store);
        const bool store = top_->boxInappPurchase != nullptr && top_->boxInappPurchase->isVisible();
        EXPECT_EQ(store, c.outcome == Outcome::Store);
        top_->setVisibleAll(false);
        wait(kSlide);
    }
}

TEST_F(BoosterShopTest, BeansShortShakesTheBoxOnceAndTurnsItIntoTheBeanShop) {
    db()->setMoney(100, 0);
    BoxBoosterItems* shop = openShop(ITEM_SUPPORT_3);
    ASSERT_NE(shop, nullptr);
    // Confirms that the slide-in is over and the box is centred, because the marks below are
    // measured from w2.
    ASSERT_NEAR(shop->getPositionX(), shopPlace().x, 0.01);
    const float w2 = visible().width / 2;
    const float y = shop->getPositionY();

    tapNode(shop->getOfferButton(2));
    std::vector<float> xs;  // after frame k + 1
    // At 60 frames a second 24 frames are 0.4 s, longer than the 0.3 s shake, so the last entry of
    // xs is the box at rest. The second tap falls in the middle of the shake; were it to start
    // another one, the later marks and the final place would be off.
    for (int k = 0; k < 24; ++k) {
        if (k == 6) tapNode(shop->getOfferButton(2));  // 0.1 s in: no second shake
        testsupport::runFrames(1);
        xs.push_back(shop->getPositionX());
        EXPECT_FLOAT_EQ(shop->getPositionY(), y) << "the shake is across only";
    }
    // The shake's moves start on the frame after the tap: 0.05, 0.15, 0.25 and 0.3 s are the
    // ends of frames 4, 10, 16 and 19.
    const struct {
        // Counted from 1 as seconds times 60 plus one, since the first frame only starts the
        // moves: 0.15 s gives frame 10, which is xs[9].
        int frame;
        float x;
    } marks[] = {{4, w2 - 40}, {10, w2 + 80}, {16, w2 - 40}, {19, w2}};
    for (const auto& mark : marks) EXPECT_NEAR(xs[static_cast<std::size_t>(mark.frame - 1)], mark.x, 0.5f) << mark.frame;
    // The extremes catch an overshoot between the marks, such as two shakes adding up.
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), w2 + 80, 0.5f);
    EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), w2 - 40, 0.5f);
    EXPECT_NEAR(xs.back(), w2, 0.01f);
    // The failed purchase costs nothing: the 100 beans are still there, and the box now offers
    // beans for gold.
    EXPECT_EQ(db()->getNowMoneyFree(), 100);
    EXPECT_EQ(shop->getItemType(), ITEM_BEAN);
    EXPECT_EQ(shop->getTitleLabel()->getString(), tableText("txt_buy_booster_item"));
    EXPECT_FALSE(shop->getCountPlate()->isVisible());
    EXPECT_EQ(shop->getPriceLabel(2)->getString(), "-10 gold");
}

// The slide moves the box down while the shake moves it sideways, and the two overlap here. A
// shake that set the height as well, or went back to the place where it began, would leave the box
// stuck above its resting place.
TEST_F(BoosterShopTest, AShakeDuringTheSlideInLeavesTheBoxAtItsPlace) {
    db()->setMoney(0, 0);
    // Opened by hand, because openShop would wait until the slide is over.
    top_->setVisibleBoosterItem(true, false);
    BoxBoosterItems* shop = top_->boxBoosterItems;
    ASSERT_NE(shop, nullptr);
    shop->setTypeItemBuy(ITEM_SUPPORT_1);
    wait(0.05);
    ASSERT_GT(shop->getPositionY(), shopPlace().y + 1) << "still sliding";
    // The handler is called directly, so the result does not depend on hitting a button that is
    // still moving.
    shop->onClick(2);
    ASSERT_NE(shop->getActionByTag(BoxBoosterItems::kShakeTag), nullptr);
    // Long enough for both the rest of the slide and the 0.3 s shake to finish.
    wait(0.6);
    EXPECT_NEAR(shop->getPositionX(), shopPlace().x, 0.01);
    EXPECT_NEAR(shop->getPositionY(), shopPlace().y, 0.01);
}

TEST_F(BoosterShopTest, ATypeOutsideTheTableShowsZeroAndOffersNothing) {
    db()->setMoney(1000, 100);
    BoxBoosterItems* shop = openShop(ITEM_SUPPORT_2);
    ASSERT_NE(shop, nullptr);
    // Values on both sides of the range the shop has offers for. The box must fall back to a zero
    // count, the general title and an empty offer list, without reading a table beyond its ends.
    for (const int type : {12, 9, -1}) {
        SCOPED_TRACE(type);
        shop->setTypeItemBuy(static_cast<ItemType>(type));
        EXPECT_EQ(shop->getCountLabel()->getString(), "0");
        EXPECT_EQ(shop->getTitleLabel()->getString(), tableText("txt_buy_booster_item"));
        EXPECT_TRUE(shop->getListBooster().empty());
        for (int i = 0; i < BoxBoosterItems::kOffers; ++i) EXPECT_FALSE(shop->getOfferButton(i)->isVisible()) << i;
        // The taps go to hidden buttons, and the direct call then reaches the handler even if
        // those taps are ignored. With no offers, index 0 is already out of range, so the handler
        // has to check the list before it pays. The money would be enough for many listed offers,
        // so a shortage cannot hide a wrong purchase.
        for (int i = 0; i < BoxBoosterItems::kOffers; ++i) tapNode(shop->getOfferButton(i));
        shop->onClick(0);
        EXPECT_EQ(db()->getNowMoneyFree(), 1000);
        EXPECT_EQ(db()->getNowMoneyPurchase(), 100);
        EXPECT_TRUE(eventsOf("toast").empty());
    }
    // A listed type brings the buttons back.
    shop->setTypeItemBuy(ITEM_SUPPORT_5);
    for (int i = 0; i < BoxBoosterItems::kOffers; ++i) EXPECT_TRUE(shop->getOfferButton(i)->isVisible()) << i;
}

TEST_F(BoosterShopTest, TheLevelInformationSlotsRoundTripEndsBackThereOnceWithTheNewCount) {
    db()->setMoney(1000, 0);
    db()->setPlayTarget(1);
    top_->setVisibleInformationMap(true, false);
    wait(kSlide);
    BoxMissionMap* info = top_->boxMissionMap;
    ASSERT_NE(info, nullptr);
    // The starting stock is read instead of assumed, and the later checks are relative to it.
    const int before = db()->getItemValue(ITEM_SUPPORT_3);
    // Slots count from 0, so button 2 belongs to ITEM_SUPPORT_3. The tap swaps the boxes: the
    // information box hides while the shop is up.
    tapNode(info->getBoosterButton(2));
    wait(kSlide);
    BoxBoosterItems* shop = top_->boxBoosterItems;
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->isVisible());
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(shop->getItemType(), ITEM_SUPPORT_3);
    EXPECT_EQ(shop->getTitleLabel()->getString(), tableText("txt_buy_booster_item_3"));

    tapNode(shop->getOfferButton(2));  // one hammer for 250 beans
    ASSERT_EQ(db()->getItemValue(ITEM_SUPPORT_3), before + 1);
    // Forgets the first showing of the information box, so that the count below covers the way
    // back alone.
    forgetEvents("dialog");
    tapNode(shop->getCloseButton());
    wait(kSlide);
    EXPECT_EQ(timesShown("BoxMissionMap"), 1);
    EXPECT_FALSE(shop->isVisible());
    ASSERT_TRUE(info->isVisible());
    // Checks that the box has come fully back to the centre, not merely been made visible
    // somewhere along its slide.
    EXPECT_NEAR(info->getPositionX(), visible().width / 2, 0.01);
    EXPECT_NEAR(info->getPositionY(), visible().height / 2, 0.01);
    EXPECT_EQ(info->getBoosterCount(2)->getString(), std::to_string(before + 1));
    EXPECT_FALSE(shop->onAfterClose) << "the way back is not left for the next showing";

    // Two taps on the close in one frame bring the box back once, not twice.
    tapNode(info->getBoosterButton(2));
    wait(kSlide);
    forgetEvents("dialog");
    // No frame runs between the two taps, so the second one arrives before a slide-out could have
    // moved the button away.
    tapNode(shop->getCloseButton());
    tapNode(shop->getCloseButton());
    wait(kSlide);
    EXPECT_EQ(timesShown("BoxMissionMap"), 1);

    // Hidden with every box, the shop sends nobody back.
    top_->setVisibleInformationMap(true, false);
    wait(kSlide);
    tapNode(info->getBoosterButton(2));
    wait(kSlide);
    ASSERT_TRUE(shop->isVisible());
    forgetEvents("dialog");
    // This hides the boxes without a close, so the shop's way back must not run. Otherwise the
    // information box would reappear over a screen that was just cleared.
    top_->setVisibleAll(false);
    wait(kSlide);
    EXPECT_EQ(timesShown("BoxMissionMap"), 0);
    EXPECT_FALSE(info->isVisible());
}

TEST_F(BoosterShopTest, TheLevelsRowsFillTheShopAndAnAfterBuyLastsOneShowing) {
    GameSceneHooks& hooks = GameSceneHooks::get();
    // Checked first, since the calls below use these rows without testing them.
    ASSERT_TRUE(hooks.boosterShopSetType && hooks.boosterShopSetCallbacks && hooks.setVisibleBoosterItem);
    int buys = 0;
    int afterCloses = 0;
    // Before the shop exists the rows do nothing.
    hooks.boosterShopSetType(ITEM_SUPPORT_4);
    hooks.boosterShopSetCallbacks([&] { ++buys; }, [&] { ++afterCloses; });
    EXPECT_EQ(top_->boxBoosterItems, nullptr);

    db()->setMoney(0, 100);
    // The order matters: the showing creates the shop, and the type and callback rows have no
    // effect until it exists.
    hooks.setVisibleBoosterItem(true, false);
    hooks.boosterShopSetType(ITEM_SUPPORT_4);
    hooks.boosterShopSetCallbacks([&] { ++buys; }, [&] { ++afterCloses; });
    wait(kSlide);
    BoxBoosterItems* shop = top_->boxBoosterItems;
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getItemType(), ITEM_SUPPORT_4);
    tapNode(shop->getOfferButton(2));
    EXPECT_EQ(buys, 1);
    tapNode(shop->getCloseButton());
    wait(kSlide);
    EXPECT_EQ(afterCloses, 1);

    // The level's after-buy is not left for whoever opens the shop next (the level may be gone).
    hooks.setVisibleBoosterItem(true, false);
    hooks.boosterShopSetType(ITEM_SUPPORT_4);
    // This after-buy is set but not used before the boxes are hidden, which makes it the one that
    // could leak into the next showing. It captures locals here, as a level's would capture the
    // level.
    hooks.boosterShopSetCallbacks([&] { ++buys; }, nullptr);
    top_->setVisibleAll(false);
    top_->setVisibleShowHealth(true, 0);
    wait(kSlide);
    testsupport::tapNode(top_->getFreeMoneyPanel());
    wait(kSlide);
    ASSERT_TRUE(shop->isVisible());
    EXPECT_EQ(shop->getItemType(), ITEM_BEAN);
    EXPECT_FALSE(shop->onAfterBuy);
    tapNode(shop->getOfferButton(2));
    // 15 gold went on the boosters and 10 on the 1000 beans, which leaves 75. The count of buys
    // stays at 1, because the second purchase must not run the level's callback.
    EXPECT_EQ(db()->getNowMoneyPurchase(), 100 - 15 - 10);
    EXPECT_EQ(buys, 1);
}

TEST_F(BoosterShopTest, TheFreeBeanButtonWaitsForAReadyVideoAndTakesOneTap) {
    db()->setMoney(10, 0);
    BoxBoosterItems* shop = openShop(ITEM_SUPPORT_1);
    ASSERT_NE(shop, nullptr);
    WButtonSprite* button = shop->getFreeBeanButton();
    EXPECT_EQ(button->getOpacity(), BoxBoosterItems::kDimmedOpacity);
    EXPECT_EQ(hostCalls("preloadVideo", "1"), 1) << "the refresh asks for the bean video";
    clearSounds();
    // While dimmed the button ignores the tap altogether: no video starts and no click sounds.
    tapNode(button);
    EXPECT_EQ(hostCalls("playVideo", "1"), 0);
    EXPECT_EQ(soundsPlayed(DialogFrame::kClickSound), 0);

    host.callback(21, "2");  // the lives video is none of the shop's
    wait(0.3);
    EXPECT_EQ(button->getOpacity(), BoxBoosterItems::kDimmedOpacity);
    host.callback(21, "1");
    testsupport::runFrames(1);  // the host's report arrives on the next frame
    // One frame more than the fade, so the fade has surely reached full opacity.
    wait(BoxBoosterItems::kFadeSeconds + testsupport::kFrameTime);
    EXPECT_EQ(button->getOpacity(), 255);

    host.scriptVideoReward("50");
    // The first tap starts the video and dims the button at once, so the second tap in the same
    // frame finds it disabled. The reward comes with the host's report a frame later: the balance
    // is still 10 right after the taps, then 10 + 50 = 60.
    tapNode(button);
    tapNode(button);
    EXPECT_EQ(hostCalls("playVideo", "1"), 1);
    EXPECT_EQ(button->getOpacity(), BoxBoosterItems::kDimmedOpacity);
    EXPECT_EQ(soundsPlayed(DialogFrame::kClickSound), 1);
    EXPECT_EQ(db()->getNowMoneyFree(), 10);
    testsupport::runFrames(1);
    EXPECT_EQ(db()->getNowMoneyFree(), 60);
}

TEST_F(BoosterShopTest, TheHostsVideoScriptLightsTheButtonOnEveryRefresh) {
    host.scriptVideoPreload();
    BoxBoosterItems* shop = openShop(ITEM_BEAN);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getFreeBeanButton()->getOpacity(), 255);
    // A refresh dims the button again even though a video was ready before, and it lights up only
    // after the host has answered the new request.
    shop->setTypeItemBuy(ITEM_SUPPORT_2);
    EXPECT_EQ(shop->getFreeBeanButton()->getOpacity(), BoxBoosterItems::kDimmedOpacity);
    wait(0.2 + testsupport::kFrameTime);
    EXPECT_EQ(shop->getFreeBeanButton()->getOpacity(), 255);
}

// The listener lives in a controller that outlasts the shop. Unless it is emptied when the layers
// go, a late report would call into a destroyed box; the three frames give the report time to
// arrive.
TEST_F(BoosterShopTest, ABeanVideoReportedAfterTheShopIsGoneReachesNothing) {
    ASSERT_NE(openShop(ITEM_BEAN), nullptr);
    removeLayers();
    host.callback(21, "1");
    testsupport::runFrames(3);
    EXPECT_FALSE(VideoController::getInstance()->beanVideoListener);
}

}  // namespace
