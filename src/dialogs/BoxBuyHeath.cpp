/*
 * Builds a panel with a fixed price, a buy button and a free heart button, and connects them to
 * the purchase helper and the video hub. Creation builds the whole tree once, and showing the box
 * then dims the free heart and asks for the lives video. The hub answers through a listener slot
 * that holds a callback into this box, and that answer fades the heart to full opacity. Either
 * button closes the box in its own way: buying through onClose, the free heart through TopLayer.
 */
#include "dialogs/BoxBuyHeath.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/actions/Actions.h"
#include "engine/base/Creation.h"
#include "scenes/PurchaseLayer.h"
#include "scenes/TopLayer.h"
#include "state/VideoController.h"
#include "state/WHelper.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSkeleton.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace {
// The refill's price is a fixed text; the host's store shows and charges its own.
constexpr const char* kPrice = "3.99";
constexpr const char* kCurrency = "USD";
// The purchase panel's lives icon.
constexpr int kLivesIcon = 2;
}  // namespace

BoxBuyHeath* BoxBuyHeath::create() {
    auto* box = new (std::nothrow) BoxBuyHeath();
    // The null test comes first, so init is never called on a failed allocation.
    return engine::autoreleasedOrNull(box, box && box->init());
}

BoxBuyHeath::~BoxBuyHeath() {
    // The slot's callback captures this box, so it must be emptied before the box is gone, or a
    // later video report would call into freed memory.
    VideoController::getInstance()->healthVideoListener = nullptr;
}

bool BoxBuyHeath::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::BuyHeath);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);

    const Vec2 flashAt(size.x / 2, size.y / 2 - 30);
    DialogFrame::addPicture(background_, "img_buy_heath_flash.png", flashAt);
    DialogFrame::addPicture(background_, "img_buy_heath_ico.png", flashAt);
    title_ = DialogFrame::addPicture(background_, look.titleImage, Vec2(0, size.y - 300));
    // The x needs the picture's own width, so it is set only after the picture exists: half the
    // width plus 100, so a picture 400 wide goes to x = 300.
    if (title_) title_->setPositionX(DialogFrame::panelSize(title_).x / 2 + 100);
    buildPrice(size);

    okButton_ = DialogFrame::addButton(
        background_, "btn_ok.png", Vec2(size.x - 280, 250), [this] { onOk(); }, 2);
    if (okButton_) okButton_->setScale(0.8f);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);

    cat_ = SkeletonAnimationCustom::createWithName("ske/animal_cat");
    if (cat_) {
        cat_->setPosition(Vec2(170, 70));
        cat_->addAnimation("vui", true);
        background_->addChild(cat_);
    }

    freeHeartButton_ =
        DialogFrame::addButton(background_, "img_free_heart1.png", Vec2(size.x / 2, -160), [this] { onFreeHeart(); });
    if (freeHeartButton_) freeHeartButton_->setOpacity(kDimmedOpacity);
    return true;
}

void BoxBuyHeath::buildPrice(const Vec2& size) {
    priceBox_ = DialogFrame::addPicture(background_, "img_pricebox.png", Vec2(size.x / 2 + 300, size.y / 2 - 20));
    if (!priceBox_) return;
    const Vec2 box = DialogFrame::panelSize(priceBox_);
    priceLabel_ = DialogFrame::addLabel(priceBox_, kPrice, 80, Vec2(box.x / 2 - 20, box.y / 2));
    if (priceLabel_) priceLabel_->setColor(engine::Color3B::YELLOW);
    currencyLabel_ = DialogFrame::addLabel(priceBox_, kCurrency, 40, Vec2(box.x / 2 + 40, box.y / 2 - 55));
}

void BoxBuyHeath::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (!visible) return;
    if (freeHeartButton_) freeHeartButton_->setOpacity(kDimmedOpacity);
    VideoController* videos = VideoController::getInstance();
    // Set before the preload is asked for, so an answer that comes during that call already finds
    // its listener. Hiding the box leaves the listener in place, and the next showing dims the
    // heart again.
    videos->healthVideoListener = [this](const bool&) { videoReady(); };
    videos->preloadVideo(VIDEO_HEALTH);
}

void BoxBuyHeath::videoReady() {
    if (!freeHeartButton_) return;
    freeHeartButton_->setOpacity(kDimmedOpacity);
    // A running fade is stopped by its tag first, so a repeated report restarts one fade from the
    // dimmed value instead of running two on the same opacity.
    freeHeartButton_->stopActionByTag(kFadeTag);
    engine::Action* fade = engine::FadeTo::create(kFadeSeconds, 255);
    fade->setTag(kFadeTag);
    freeHeartButton_->runAction(fade);
}

// The icon is set before the purchase starts, so the panel already has it when the purchase
// begins. The box closes right after the request, without waiting for the store's result.
void BoxBuyHeath::onOk() {
    TopLayer* top = TopLayer::existingInstance();
    if (top && top->getPurchaseLayer()) top->getPurchaseLayer()->setTypeItem(kLivesIcon);
    WHelper::getInstance()->buyFullHealth();
    DialogFrame::runCallback(onClose);
}

void BoxBuyHeath::onFreeHeart() {
    // Dimmed again at once, so a second tap before the box is gone starts nothing.
    if (freeHeartButton_) freeHeartButton_->setOpacity(kDimmedOpacity);
    // The box is hidden before the video is asked for. This path goes through TopLayer and does
    // not run onClose.
    if (TopLayer* top = TopLayer::existingInstance()) top->setVisibleBuyHeath(false, false);
    VideoController::getInstance()->playVideo(VIDEO_HEALTH);
}
