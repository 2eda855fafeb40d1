/*
 * Shows one offer of the purchase list: its picture, its price on the buy button and a countdown
 * plate. The row is built with the button dead; setInformation stores the offer, fixes the moment
 * it ends, wakes the button and starts the picture's download. updateTime then redraws the
 * countdown from that moment, and a tap hands the product code to the host. Leaving the scene
 * takes the picture off the downloader.
 */
#include "dialogs/ItemInappPurchase.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "engine/label/Label.h"
#include "scenes/PurchaseLayer.h"
#include "scenes/TopLayer.h"
#include "state/DownloadImageController.h"
#include "state/GameFunction.h"
#include "state/OfferTime.h"
#include "state/WHelper.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WClock.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace {
constexpr const char* kWaitingPicture = "img_purchase_item_failed.png";
// The purchase panel's gold icon.
constexpr int kGoldIcon = 1;
}  // namespace

ItemInappPurchase* ItemInappPurchase::create() {
    auto* row = new (std::nothrow) ItemInappPurchase();
    ItemInappPurchase* made = engine::autoreleasedOrNull(row, row && row->init());
    if (made) made->setVisible(true);
    return made;
}

bool ItemInappPurchase::init() {
    if (!engine::Node::init()) return false;
    background_ = DialogFrame::addPicture(this, "img_purchase_item_bg.png", Vec2(0, 0));
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    const Vec2 borderAt(size.x / 2, size.y / 2 + 60);
    border_ = DialogFrame::addPicture(background_, "img_purchase_item_borderbg.png", borderAt);
    // Shares the border's centre and lies at z -1, so the border frames whatever picture is
    // loaded.
    picture_ = DialogFrame::addPicture(background_, "img_purchase_item_loadbg_1.png", borderAt, -1);

    buyButton_ = DialogFrame::addButton(background_, "img_purchase_item_moneybg.png", Vec2(size.x / 2, 100), nullptr);
    if (buyButton_) {
        // The row clicks itself, before it asks the host.
        buyButton_->setOnTouchFunc([this] { onClick(); });
        buyButton_->enableSwallow(true);
        // There is no product to buy until setInformation has run, which turns touch on.
        buyButton_->enableTouch(false);
        const Vec2 button = DialogFrame::panelSize(buyButton_);
        usdPicture_ = WSprite::create("txt_money_usd.png");
        if (usdPicture_) {
            const Vec2 usd = DialogFrame::panelSize(usdPicture_);
            usdPicture_->setPosition(Vec2(button.x - usd.x / 2 - 40, button.y / 2));
            buyButton_->addChild(usdPicture_);
            priceLabel_ = engine::Label::createWithBitmapFont("font_1.fnt", "99.9");
            if (priceLabel_) {
                priceLabel_->setAnchorPoint(Vec2(1.0f, 0.5f));
                priceLabel_->setScale(0.9f);
                // Anchored at its right end, so a longer price grows leftwards, away from the
                // currency picture. On a button 400 wide with that picture 60 wide, the picture is
                // centred at 330 and the price ends at 295.
                priceLabel_->setPosition(Vec2(usdPicture_->getPositionX() - usd.x / 2 - 5, button.y / 2 + 8));
                buyButton_->addChild(priceLabel_);
            }
        }
    }

    if (border_) {
        timePlate_ = WSprite::create("img_purchase_item_timebg.png");
        if (timePlate_) {
            const float plateWidth = DialogFrame::panelSize(timePlate_).x;
            // Lets the plate stick out 20 past the border's right edge: a border 500 wide and a
            // plate 200 wide put its centre at 420 and its right edge at 520.
            timePlate_->setPosition(Vec2(DialogFrame::panelSize(border_).x - plateWidth / 2 + 20, 50));
            timePlate_->setVisible(false);
            border_->addChild(timePlate_);
            timeLabel_ = DialogFrame::addLabel(timePlate_, "00:00:00", 35, Vec2(84, 4));
            if (timeLabel_) {
                timeLabel_->setAnchorPoint(Vec2(0, 0));
                timeLabel_->setColor(engine::Color3B::BLACK);
            }
        }
    }
    return true;
}

void ItemInappPurchase::onExit() {
    // The downloader was given this sprite to fill, so it is told to drop it before the row leaves
    // the scene and may be destroyed.
    if (picture_) DownloadImageController::getInstance()->earseImage(picture_);
    engine::Node::onExit();
}

void ItemInappPurchase::setInformation(const StructInappPurchaseGift& gift) {
    StructInappPurchaseGift copy = gift;
    // The server's remaining time is bounded before it is stored, since both the end time and the
    // plate's visibility are taken from the stored value.
    copy.timeRemain = offer_time::bounded(gift.timeRemain);
    setStructInappPurchaseGift(std::move(copy));
    // An absolute time in milliseconds, so the countdown stays right however seldom it is redrawn:
    // 90000 left at clock 1000000 ends at 1090000.
    endTime_ = static_cast<double>(WClock::getNowTimeMilisecond()) + gift_.timeRemain;
    if (buyButton_) buyButton_->enableTouch(true);
    // A price text of the server is only ever shown.
    if (priceLabel_) priceLabel_->setString(gift_.price);
    if (picture_) {
        // Stands in until the download arrives, and also replaces the previous offer's picture
        // when a row is filled again.
        picture_->setFrame(kWaitingPicture, true);
        // Only http and https addresses are fetched, into a file name of the downloader's own.
        DownloadImageController::getInstance()->downloadImage(picture_, 1, gift_.imageShow);
    }
    updateTime(0);
}

void ItemInappPurchase::updateTime(float) {
    // Depends on the time left as it was when the row was filled, so an offer without a limit
    // never shows the plate; only the text moves with the clock.
    if (timePlate_) timePlate_->setVisible(gift_.timeRemain > 0);
    if (timeLabel_) timeLabel_->setString(GameFunction::countDownTime(endTime_, false));
}

void ItemInappPurchase::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    // Redraws at once, so a row shown again does not display the time from before it was hidden.
    updateTime(0);
}

void ItemInappPurchase::onClick() {
    DialogFrame::playClick();
    // A row with no code still clicks but asks the host for nothing.
    if (gift_.productCode.empty()) return;
    // Sets the panel's icon before the purchase is asked for; with no top layer or panel this step
    // is skipped and the purchase goes on.
    if (TopLayer* top = TopLayer::existingInstance())
        if (PurchaseLayer* panel = top->getPurchaseLayer()) panel->setTypeItem(kGoldIcon);
    // The code is the host's to read; it is handed on as it came.
    WHelper::getInstance()->purchase_buyItem(gift_.productCode);
}
