/*
 * Builds a shop panel with three offer rows and sells what they list. init creates the pictures,
 * labels and buttons once; setTypeItemBuy then loads the offers of one item type, sorts them and
 * fills the rows, and can be called again for another type. Row i and entry i of listBooster_
 * belong together, so a tap passes just its index to onClick. A purchase checks the storage room,
 * takes the payment and then credits the goods. A refused bean payment leads back to
 * setTypeItemBuy for beans, a refused gold payment to the in-app box.
 */
#include "dialogs/BoxBoosterItems.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <utility>

#include "dialogs/DialogFrame.h"
#include "engine/actions/Actions.h"
#include "engine/base/Creation.h"
#include "engine/label/Label.h"
#include "scenes/NotificationLayer.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/PlayerRules.h"
#include "state/VideoController.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"
#include "toolkit/WXmlReader.h"

using engine::Vec2;

namespace {

constexpr const char* kCostFont = "font_costnumber.fnt";
// Indexed by offer: offer 0, the highest price, stands at 270 and each further one 190 higher.
constexpr float kOfferY[BoxBoosterItems::kOffers] = {270, 460, 650};

std::string text(const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }

// Relies on the shop's types being consecutive in ItemType. It is the guard for lookOf, which
// indexes its table unchecked.
bool isShopType(int type) { return type >= ITEM_BEAN && type <= ITEM_SUPPORT_5; }

// The icon of the item frame and whether the owned count is shown, per type 0..8; an empty
// picture clears the icon.
struct TypeLook {
    const char* icon;
    bool countShown;
    // A key for text(), not the words shown.
    const char* title;
};

// The row is picked by the type's numeric value, so the rows must stay in ItemType order and a new
// shop type needs its row here. Call it only after isShopType has accepted the type.
const TypeLook& lookOf(int type) {
    static const TypeLook looks[] = {
        {"img_map_top_item_2.png", false, "txt_buy_booster_item"},
        {"img_map_top_item_3.png", false, "txt_buy_booster_item"},
        {"img_map_top_item_1.png", true, "txt_buy_booster_item"},
        {"", true, "txt_buy_booster_item"},
        {"ig_item_suport1.png", true, "txt_buy_booster_item_1"},
        {"ig_item_suport2.png", true, "txt_buy_booster_item_2"},
        {"ig_item_suport3.png", true, "txt_buy_booster_item_3"},
        {"ig_item_suport4.png", true, "txt_buy_booster_item_4"},
        {"ig_item_suport5.png", true, "txt_buy_booster_item_5"},
    };
    return looks[type];
}

std::string numbered(const char* pattern, int number) { return WSupport::formatText(pattern, number); }

std::string plusAmount(int quantity) { return "+" + std::to_string(quantity); }

// The badge is the program's own fixed format; no text of the table reaches it.
std::string badgeText(float ratio) {
    // A ratio of 1.5 gives (1.5 - 1) * 100 = 50 and the text "-50%". Ratios of 1 or less give
    // "-0%", which showOffer keeps hidden.
    const double percent = ratio > 1.0f ? (static_cast<double>(ratio) - 1.0) * 100.0 : 0.0;
    char out[32];
    // The size bound matters for a huge ratio: its digits could outgrow the buffer, and snprintf
    // cuts them off instead.
    std::snprintf(out, sizeof out, "-%.0f%%", percent);
    return out;
}

// Whether the whole quantity can be stored: the store clamps beans, gold and counts at their
// ceilings and refuses lives and the plain type outright, and a price must never be taken for
// goods that would be lost.
bool wholeQuantityFits(ItemType type, int quantity) {
    if (quantity <= 0) return false;
    const DatabaseController* db = DatabaseController::getInstance();
    // Held in 64 bits so that the sum at the end cannot overflow an int before it is compared.
    const std::int64_t owned = db->getItemValue(type);
    std::int64_t ceiling = 0;
    switch (type) {
        case ITEM_BEAN: ceiling = rules::kMaxBean3 / 3; break;
        case ITEM_GOLD: ceiling = rules::kMaxGold3 / 3; break;
        case ITEM_HEALTH:
        case ITEM_NONE: return false;
        default:
            // Values outside the enum's range are refused before the general item ceiling is
            // applied to them.
            if (type < 0 || type >= kItemTypeCount) return false;
            ceiling = rules::kMaxItem3 / 3;
            break;
    }
    // Reaching the ceiling exactly is allowed: with room for 5 more, a quantity of 5 fits and 6
    // does not.
    return owned + quantity <= ceiling;
}

template <class Node>
void show(Node* node, bool visible) {
    // Parts of the panel may be null, because the build methods carry on when a picture or label
    // could not be made.
    if (node) node->setVisible(visible);
}

template <class Label>
void setText(Label* label, const std::string& value) {
    if (label) label->setString(value);
}

}  // namespace

// If the allocation fails, init is skipped and the null box goes on to autoreleasedOrNull with a
// false result.
BoxBoosterItems* BoxBoosterItems::create() {
    auto* box = new (std::nothrow) BoxBoosterItems();
    return engine::autoreleasedOrNull(box, box && box->init());
}

BoxBoosterItems::~BoxBoosterItems() {
    // The listener holds this box; nothing else sets the bean video's listener.
    if (listening_) VideoController::getInstance()->beanVideoListener = nullptr;
}

// Only a failed base init or a missing background fails the box. Every other part may stay null,
// so code that uses one has to test it first.
bool BoxBoosterItems::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::BoosterItems);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    title_ = DialogFrame::addTitle(background_, look);
    titleLabel_ = DialogFrame::addLabel(background_, text("txt_buy_booster_item"), 40, Vec2(size.x / 2, 800), 700);
    if (titleLabel_) {
        titleLabel_->setColor(engine::Color3B::YELLOW);
        titleLabel_->setLocalZOrder(1);
    }
    buildItemFrame();
    for (int i = 0; i < kOffers; ++i) buildOffer(i);
    // Set before the button is made and kept in a member, because the button receives its address
    // rather than a copy.
    closeSequence_ = [this] { close(); };
    closeButton_ = DialogFrame::addCloseButton(background_, look, &closeSequence_);
    freeBeanButton_ = DialogFrame::addButton(background_, "btn_freebean.png", Vec2(size.x / 2, 85),
                                             [this] { onFreeBean(); });
    // Dimmed from the start; onBeanVideoReady is what brings it to full opacity.
    if (freeBeanButton_) freeBeanButton_->setOpacity(kDimmedOpacity);
    return true;
}

void BoxBoosterItems::buildItemFrame() {
    const Vec2 size = DialogFrame::panelSize(background_);
    itemFrame_ = DialogFrame::addPicture(background_, "img_support_item_bg.png", Vec2(size.x / 2, 1000));
    // Without the frame the icon, plate and count label stay null, and setTypeItemBuy and
    // refreshCount pass over them.
    if (!itemFrame_) return;
    const Vec2 frame = DialogFrame::panelSize(itemFrame_);
    DialogFrame::addPicture(itemFrame_, "img_booster_bg.png", frame / 2, -1);
    itemIcon_ = DialogFrame::addPicture(itemFrame_, "", frame / 2);
    countPlate_ = DialogFrame::addPicture(itemFrame_, "img_support_item_number_bg.png", Vec2(28.5f, frame.y - 149.5f));
    if (countPlate_)
        countLabel_ = DialogFrame::addLabel(countPlate_, "0", 40, DialogFrame::panelSize(countPlate_) / 2 - Vec2(5, 8));
}

// Creates row i without any offer data. Both the bean and the non-bean parts are made here, and
// showOffer later switches between them.
void BoxBoosterItems::buildOffer(int i) {
    const auto k = static_cast<std::size_t>(i);
    const Vec2 size = DialogFrame::panelSize(background_);
    WButtonSprite* button = DialogFrame::addButton(background_, "img_booster_buy_bg2.png", Vec2(size.x / 2, kOfferY[k]),
                                                   nullptr);
    offerButtons_[k] = button;
    if (!button) return;
    // The handler clicks itself, and only for an offer that is listed.
    button->setOnTouchFunc([this, i] { onClick(i); });
    const Vec2 b = DialogFrame::panelSize(button);
    // The most expensive offer sits lowest and carries the pictures numbered 3.
    pilePictures_[k] = DialogFrame::addPicture(button, numbered("img_booster_coin_%d.png", kOffers - i),
                                               Vec2(b.x - 137.5f, 20));
    // Anchored at the bottom centre, so piles of different heights stand on the same line when
    // showOffer changes the picture.
    if (pilePictures_[k]) pilePictures_[k]->setAnchorPoint(Vec2(0.5f, 0.0f));
    const Vec2 lightAt(137.5f, b.y / 2 + 15);
    lights_[k] = DialogFrame::addPicture(button, "img_booster_heartlight.png", lightAt);
    if (lights_[k]) {
        amountLabels_[k] = engine::Label::createWithBitmapFont(kCostFont, "+0");
        if (amountLabels_[k]) {
            amountLabels_[k]->setPosition(DialogFrame::panelSize(lights_[k]) / 2);
            // As a child of the light, the amount is shown and hidden with it; showOffer therefore
            // switches only the light. The bean amount hangs on the button itself and needs its
            // own switch.
            lights_[k]->addChild(amountLabels_[k]);
        }
    }
    beanPictures_[k] =
        DialogFrame::addPicture(button, numbered("img_booster_bean_%d.png", kOffers - i), lightAt - Vec2(0, 15));
    beanAmountLabels_[k] = engine::Label::createWithBitmapFont(kCostFont, "");
    if (beanAmountLabels_[k]) {
        beanAmountLabels_[k]->setScale(0.6f);
        beanAmountLabels_[k]->setAnchorPoint(Vec2(0, 0));
        beanAmountLabels_[k]->setPosition(Vec2(150, 100));
        button->addChild(beanAmountLabels_[k]);
    }
    priceLabels_[k] = DialogFrame::addLabel(button, "", 40, Vec2(600, 20));
    if (priceLabels_[k]) {
        priceLabels_[k]->setColor(engine::Color3B(180, 1, 243));
        // Anchored at the right edge, so a longer price grows to the left and its end stays at x
        // 600. The badge does the same.
        priceLabels_[k]->setAnchorPoint(Vec2(1, 0));
    }
    badgeLabels_[k] = DialogFrame::addLabel(button, "", 65, Vec2(600, 70));
    if (badgeLabels_[k]) {
        badgeLabels_[k]->setColor(engine::Color3B::RED);
        badgeLabels_[k]->setAnchorPoint(Vec2(1, 0));
    }
}

void BoxBoosterItems::setTypeItemBuy(const ItemType& type) {
    // Stored first, because refreshCount and showOffer below read the member and not the
    // parameter.
    itemType_ = type;
    const bool known = isShopType(type);
    if (known) {
        const TypeLook& look = lookOf(type);
        if (itemIcon_) {
            if (look.icon[0] == '\0') itemIcon_->clearTexture();
            else itemIcon_->setFrame(look.icon, true);
        }
        show(countPlate_, look.countShown);
        setText(titleLabel_, text(look.title));
    } else {
        setText(titleLabel_, text("txt_buy_booster_item"));
    }
    refreshCount();

    // A type outside the shop's table lists nothing, so no button goes on offering the goods
    // of the type shown before.
    listBooster_.clear();
    if (known) listBooster_ = DatabaseController::getInstance()->getBoosterItemByItemType(type);
    // Sorts by falling price, and equal prices keep the database's order. Prices 10, 50, 30 become
    // 50, 30, 10, so button 0 sells the one for 50. onClick indexes the same sorted list, so any
    // change to the order must happen before the rows are filled.
    std::stable_sort(listBooster_.begin(), listBooster_.end(),
                     [](const StructBuyItemBooster& a, const StructBuyItemBooster& b) { return a.price > b.price; });
    for (int i = 0; i < kOffers; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool listed = k < listBooster_.size();
        // Rows beyond the list are hidden and keep their old texts; with two offers, row 2
        // disappears.
        show(offerButtons_[k], listed);
        if (listed) showOffer(i, listBooster_[k]);
    }

    // The box is reused from type to type, so the opacity has to be restored after beans as well
    // as removed for them.
    if (itemFrame_) itemFrame_->setOpacity(type == ITEM_BEAN ? 0 : 255);
    if (freeBeanButton_) freeBeanButton_->setOpacity(kDimmedOpacity);
    // The button is dimmed and the listener set before the preload starts, so a video reported
    // ready at once still reaches onBeanVideoReady and its fade is not undone by the dimming.
    VideoController* videos = VideoController::getInstance();
    videos->beanVideoListener = [this](const bool&) { onBeanVideoReady(); };
    // Tells the destructor to remove the listener, which captures this box and must not outlive
    // it.
    listening_ = true;
    videos->preloadVideo(VIDEO_BEAN);
}

// Sets the visibility of both variants each time, since the row may last have shown the other one.
// Needs itemType_ to be the type of the offer list already.
void BoxBoosterItems::showOffer(int i, const StructBuyItemBooster& offer) {
    const auto k = static_cast<std::size_t>(i);
    // Pictures are numbered against the row order: row 0 gets 3, row 2 gets 1.
    const int picture = kOffers - i;
    const bool beans = itemType_ == ITEM_BEAN;
    if (beans) {
        setText(beanAmountLabels_[k], plusAmount(offer.quantity));
        show(beanAmountLabels_[k], true);
        show(lights_[k], false);
        show(beanPictures_[k], true);
        setText(priceLabels_[k], WSupport::formatText(text("txt_sub_gold"), offer.price));
    } else {
        setText(amountLabels_[k], plusAmount(offer.quantity));
        show(lights_[k], true);
        show(beanAmountLabels_[k], false);
        show(beanPictures_[k], false);
        setText(priceLabels_[k],
                WSupport::formatText(text(offer.payWithBean ? "txt_sub_bean" : "txt_sub_gold"), offer.price));
    }
    if (pilePictures_[k]) {
        // The pile shows the currency paid. Row 2 of an item priced in beans gets
        // "img_booster_bean_1.png"; bean offers and gold prices get coins.
        const bool beanPile = !beans && offer.payWithBean;
        pilePictures_[k]->setFrame(numbered(beanPile ? "img_booster_bean_%d.png" : "img_booster_coin_%d.png", picture),
                                   true);
    }
    setText(badgeLabels_[k], badgeText(offer.discountRatio));
    show(badgeLabels_[k], offer.discountRatio > 1.0f);
}

void BoxBoosterItems::refreshCount() {
    // The database is asked only for shop types; for others the count reads 0.
    const int owned = isShopType(itemType_) ? DatabaseController::getInstance()->getItemValue(itemType_) : 0;
    setText(countLabel_, std::to_string(owned));
}

// An index outside the list, negative ones included, skips the purchase. onAfterBuy must leave
// this box alive, because refreshCount still runs on it afterwards.
void BoxBoosterItems::onClick(const int& index) {
    if (index >= 0 && static_cast<std::size_t>(index) < listBooster_.size()) {
        DialogFrame::playClick();
        // A copy, so that price, quantity and type stay the same through the purchase even if a
        // call made on the way refills listBooster_.
        const StructBuyItemBooster offer = listBooster_[static_cast<std::size_t>(index)];
        // Tested before any payment: when the goods do not fit, nothing is charged.
        if (wholeQuantityFits(offer.type, offer.quantity)) {
            DatabaseController* db = DatabaseController::getInstance();
            // Paying is adding a negative amount, and false means that the payment was refused.
            // The goods are credited only in the paid branch.
            const bool paid = offer.payWithBean ? db->addMoneyFree(-offer.price) : db->addMoneyPurchase(-offer.price);
            if (paid) {
                NotificationLayer::getInstance()->action_buy_item_success(offer.price, offer.quantity,
                                                                          offer.payWithBean, offer.type);
                db->addItemValue(offer.type, offer.quantity);
                // Runs after the goods are credited, so the callback finds the new count in the
                // database.
                DialogFrame::runCallback(onAfterBuy);
            } else if (offer.payWithBean) {
                shake();
            } else {
                // Hiding every box this way runs neither this box's close nor its after-close.
                TopLayer* top = TopLayer::getInstance();
                // Hide first, then show: the other way round, the in-app box would be hidden along
                // with the rest.
                top->setVisibleAll(false);
                top->setVisibleInapp(true, false);
            }
        }
    }
    refreshCount();
}

// Answers a refused bean payment. The offsets -40, +120, -120 and +40 add up to 0, so the box ends
// where it began after 0.3 seconds. Only then does the last step switch the shop to beans.
void BoxBoosterItems::shake() {
    if (getActionByTag(kShakeTag)) return;
    // Moves by offsets, not to points: the engine's moves add up, so a shake during the slide-in
    // leaves the slide's own progress, and its end point, as they are.
    engine::Action* moves = engine::Sequence::create(
        engine::MoveBy::create(0.05f, Vec2(-40, 0)), engine::MoveBy::create(0.1f, Vec2(120, 0)),
        engine::MoveBy::create(0.1f, Vec2(-120, 0)), engine::MoveBy::create(0.05f, Vec2(40, 0)),
        engine::CallFunc::create([this] { setTypeItemBuy(ITEM_BEAN); }));
    if (!moves) return;
    // Without the tag the test at the top would not find the running shake, and a second tap would
    // start another.
    moves->setTag(kShakeTag);
    runAction(moves);
}

void BoxBoosterItems::close() {
    // Called in place and left set, so unlike the after-close it runs at each closing.
    DialogFrame::runCallback(onClose);
    // Out of the member first: the callback may set the next one, and this one runs only once.
    std::function<void()> after = std::move(onAfterClose);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This has
    // to come before the call, or it would erase a callback set from inside it.
    onAfterClose = nullptr;
    if (after) after();
}

void BoxBoosterItems::onFreeBean() {
    // Stays dimmed after the tap until the listener next reports a video ready.
    if (freeBeanButton_) freeBeanButton_->setOpacity(kDimmedOpacity);
    VideoController::getInstance()->playVideo(VIDEO_BEAN);
}

void BoxBoosterItems::onBeanVideoReady() {
    if (!freeBeanButton_) return;
    freeBeanButton_->setOpacity(kDimmedOpacity);
    // A second report during a fade would otherwise leave two fades running on the button. Each
    // report starts again from the dimmed value.
    freeBeanButton_->stopActionByTag(kFadeTag);
    engine::Action* fade = engine::FadeTo::create(kFadeSeconds, 255);
    fade->setTag(kFadeTag);
    freeBeanButton_->runAction(fade);
}

ItemType BoxBoosterItems::getItemType() const { return itemType_; }

// Returns a copy, so a caller cannot disturb the match between rows and offers.
std::vector<StructBuyItemBooster> BoxBoosterItems::getListBooster() const { return listBooster_; }
