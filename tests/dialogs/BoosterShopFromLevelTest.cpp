// The booster shop opened by a level's empty booster slot in a booted game: the level's shop
// rows fill the shop, a purchase refreshes the slot's count at once and the close once more, and
// nothing of the level is left in the shop once the level is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogs/BoxBoosterItems.h"
#include "dialogs/BoxInappPurchase.h"
#include "dialogs/BoxIntroGame.h"
#include "engine/label/Label.h"
#include "gameplay/GameScene.h"
#include "level_driver/PlayLoop.h"
#include "level_driver/TextGridLevel.h"
#include "scenes/BaseScene.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "support/dialogs/BootedTopBarFixture.h"
#include "support/scenes/BootHarness.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

namespace {

using testsupport::tapNode;

bool shown(const engine::Node* box) { return box != nullptr && box->isVisible(); }

class BoosterShopFromLevelTest : public BootedTopBarFixture {
protected:
    void SetUp() override {
        boot(testsupport::offlineSettings());
        if (HasFatalFailure()) return;
        // Twenty moves and a task the first swipes cannot finish, so the level keeps running.
        level_ = testsupport::rowLevel(12, 20, 500);
        ASSERT_TRUE(level_->install());
        db()->setNowTarget(30, true);
        db()->setPlayTarget(12);
        game_->root()->changeScene(SCENE_LEVEL);
        ASSERT_TRUE(game_->runUntilScreen(SCENE_LEVEL, 5.0));
        scene_ = dynamic_cast<GameScene*>(game_->screen());
        ASSERT_NE(scene_, nullptr);
        ASSERT_TRUE(game_->runUntil([&] { return shown(top_->boxIntroGame); }, 5.0));
        game_->runFor(0.5);
        tapNode(top_->boxIntroGame->getContinueButton());
        ASSERT_TRUE(game_->runUntil([&] { return leveldriver::PlayLoop::acceptsSwipe(*scene_); }, 10.0));
        game_->runFor(kSlide);  // the top bar's dim has faded
    }

    static void emptyStock(ItemType type) { db()->addItemValue(type, -db()->getItemValue(type)); }

    // The slot's tap as the player gives it; true when the shop came up for the slot's type.
    bool openShopFromSlot(int slot) {
        tapNode(scene_->boosterSlots_[static_cast<std::size_t>(slot)]);
        game_->runFor(kSlide);
        BoxBoosterItems* shop = top_->boxBoosterItems;
        return shown(shop) && shop->getItemType() == static_cast<ItemType>(slot + 4);
    }

    std::shared_ptr<leveldriver::TextGridLevel> level_;
    GameScene* scene_ = nullptr;
};

TEST_F(BoosterShopFromLevelTest, APurchaseRefreshesTheEmptySlotsCountAndTheCloseHandsTheBoardBack) {
    emptyStock(ITEM_SUPPORT_2);
    db()->setMoney(0, 100);
    engine::Label* count = scene_->boosterCountLabels_[1];
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "0");
    ASSERT_TRUE(openShopFromSlot(1));
    BoxBoosterItems* shop = top_->boxBoosterItems;
    EXPECT_EQ(top_->getTopBar()->getTag(), TopLayer::BAR_SHOWN) << "the money shows while the shop is up";

    tapNode(shop->getOfferButton(2));  // three for 22 gold
    EXPECT_EQ(db()->getNowMoneyPurchase(), 78);
    EXPECT_EQ(count->getString(), "3") << "the slot shows the purchase at once";
    db()->addItemValue(ITEM_SUPPORT_2, 1);  // a change the close picks up
    tapNode(shop->getCloseButton());
    game_->runFor(kSlide);
    EXPECT_FALSE(shop->isVisible());
    EXPECT_EQ(count->getString(), "4");
    game_->runFor(0.6);
    EXPECT_EQ(top_->getTopBar()->getTag(), TopLayer::BAR_HIDDEN);
    EXPECT_TRUE(game_->runUntil([&] { return leveldriver::PlayLoop::acceptsSwipe(*scene_); }, 10.0));
}

TEST_F(BoosterShopFromLevelTest, AfterTheLevelIsGoneTheShopRunsNothingOfIt) {
    emptyStock(ITEM_SUPPORT_4);
    db()->setMoney(0, 0);
    ASSERT_TRUE(openShopFromSlot(3));
    BoxBoosterItems* shop = top_->boxBoosterItems;
    ASSERT_TRUE(shop->onAfterBuy);
    // Gold short: every box goes without a close, so nothing of the level's is run or cleared.
    tapNode(shop->getOfferButton(2));
    game_->runFor(kSlide);
    ASSERT_TRUE(shown(top_->boxInappPurchase));
    top_->setVisibleAll(false);
    game_->runFor(kSlide);

    game_->root()->changeScene(SCENE_HOME);
    ASSERT_TRUE(game_->runUntilScreen(SCENE_HOME, 5.0));
    game_->runFor(0.1);  // the level is released
    db()->setMoney(0, 100);
    top_->setVisibleShowHealth(true, 0);
    game_->runFor(kSlide);
    tapNode(top_->getFreeMoneyPanel());
    game_->runFor(kSlide);
    ASSERT_TRUE(shown(shop));
    EXPECT_EQ(shop->getItemType(), ITEM_BEAN);
    EXPECT_FALSE(shop->onAfterBuy);
    tapNode(shop->getOfferButton(2));  // 1000 beans for 10 gold
    EXPECT_EQ(db()->getNowMoneyFree(), 1000);
    EXPECT_EQ(db()->getNowMoneyPurchase(), 90);
}

}  // namespace
