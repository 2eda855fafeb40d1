/*
 * Runs the store box: each showing empties the list, turns the spinner on and asks
 * DatabaseController for offers after a delay. The answer comes back to preloadListenser, which
 * makes one row per offer and decides whether the scroll pointers are wanted at all. While the box
 * is shown, update fades those pointers near the list's ends and hides rows outside the view. The
 * list and the plain row vector describe the same rows, so they are filled and emptied together.
 */
#include "dialogs/BoxInappPurchase.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "dialogs/ItemInappPurchase.h"
#include "engine/actions/Actions.h"
#include "engine/base/Creation.h"
#include "engine/ui/ScrollView.h"
#include "gameplay/SceneType.h"
#include "scenes/BaseScene.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/WHelper.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace {
constexpr std::uint8_t kOpaque = 255;
constexpr std::uint8_t kClear = 0;
// Lifts the spinner this far above the list's centre.
constexpr float kSpinnerRaise = 40.0f;
// Offers from this many on do not fit the view; the pointers say there is more.
constexpr std::size_t kPointerOffers = 3;
}  // namespace

BoxInappPurchase* BoxInappPurchase::create() {
    auto* box = new (std::nothrow) BoxInappPurchase();
    BoxInappPurchase* made = engine::autoreleasedOrNull(box, box && box->init());
    // Frame updates run from creation on, even before the first setVisible; hiding the box stops
    // them.
    if (made) made->scheduleFrameUpdate();
    return made;
}

BoxInappPurchase::~BoxInappPurchase() {
    list_.clear();
}

bool BoxInappPurchase::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::InappPurchase);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    // The list first: the buttons added after it are asked for touches before it.
    list_.build(this, background_, look.list);
    title_ = DialogFrame::addTitle(background_, look);
    spinner_ = DialogFrame::addSpinner(background_, list_.centre() + Vec2(0, kSpinnerRaise));
    leftPointer_ = addPointer("img_purchase_arrow_1.png", -1.0f);
    rightPointer_ = addPointer("img_purchase_arrow_2.png", 1.0f);
    offlinePicture_ = DialogFrame::addOfflinePicture(background_);

    restoreButton_ = DialogFrame::addButton(background_, "btn_restore.png", Vec2(size.x / 2, 85),
                                            [] { WHelper::getInstance()->onRestore(); });
    if (restoreButton_) {
        // Placed left of the panel's middle by half its own width and a gap of 40: in a panel 1000
        // wide, a button 200 wide goes to x = 360. It starts hidden, and refreshButtons keeps it
        // so.
        restoreButton_->setPositionX(size.x / 2 - DialogFrame::panelSize(restoreButton_).x / 2 - 40);
        restoreButton_->setLocalZOrder(kButtonZ);
        restoreButton_->setVisible(false);
    }
    feedbackButton_ = DialogFrame::addButton(background_, "btn_feedback.png", Vec2(size.x / 2, 85),
                                             [] { WHelper::getInstance()->onFeedback(); });
    if (feedbackButton_) feedbackButton_->setLocalZOrder(kButtonZ);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    if (closeButton_) {
        closeButton_->setLocalZOrder(kButtonZ);
        // The box sets its own handler here, because closing must also deal with the health
        // display on the level screen. The click sound is therefore played here as well.
        closeButton_->setOnTouchFunc([this] {
            onCloseButton();
            DialogFrame::playClick();
        });
    }
    return true;
}

// Returns the inner pointer, not the arrow around it. Later visibility and opacity changes thus
// touch only the pointer, and the arrow stays in place to take touches.
WSprite* BoxInappPurchase::addPointer(const char* arrowImage, float side) {
    const Vec2 size = DialogFrame::panelSize(background_);
    WSprite* arrow = DialogFrame::addPicture(background_, arrowImage, Vec2(0, size.y / 2 - 10));
    if (!arrow) return nullptr;
    const Vec2 a = DialogFrame::panelSize(arrow);
    // Half the arrow's width plus 5 from the panel's edge: with an arrow 100 wide in a panel 900
    // wide, x is 55 on the left and 845 on the right.
    arrow->setPositionX(side < 0 ? a.x / 2 + 5 : size.x - a.x / 2 - 5);
    // The arrows only keep taps off the list below them.
    arrow->registerTouch();
    WSprite* pointer =
        DialogFrame::addPicture(arrow, "img_purchase_arrow_3.png", Vec2(a.x / 2 + 3 * side, a.y / 2 + 10));
    if (!pointer) return nullptr;
    if (side > 0) pointer->setFlippedX(true);
    // The sign of side sends each pointer outwards first, 20 to the left or 20 to the right, and
    // the second move brings it back.
    const Vec2 step(kPointerStep * side, 0);
    pointer->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(kPointerSeconds, step), engine::MoveBy::create(kPointerSeconds, -step))));
    pointer->setVisible(false);
    return pointer;
}

void BoxInappPurchase::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    // Cancelled on showing and on hiding alike: a quick hide leaves no delayed request behind, and
    // a second showing does not add another to the first.
    DialogFrame::cancelLoad(this);
    if (!visible) {
        unscheduleFrameUpdate();
        return;
    }
    refreshButtons();
    showProcess(true);
    scheduleFrameUpdate();
    // Rows of the last showing are dropped at once, so old offers are not on view beside the
    // spinner while the new ones load.
    emptyList();
    DialogFrame::loadOnShow(this, [this] {
        DatabaseController::getInstance()->preloadInappPurchase(
            [this](const bool& ok, const std::vector<StructInappPurchaseGift>& offers) {
                preloadListenser(ok, offers);
            });
    });
}

void BoxInappPurchase::showProcess(const bool& show) {
    if (spinner_) spinner_->setVisible(show);
}

void BoxInappPurchase::refreshButtons() {
    DialogFrame::refreshOfflinePicture(offlinePicture_);
    // Reads the offline picture's visibility, so the refresh above has to come first. If the
    // picture could not be made, the feedback button is shown.
    if (feedbackButton_) feedbackButton_->setVisible(!offlinePicture_ || !offlinePicture_->isVisible());
    if (restoreButton_) restoreButton_->setVisible(false);
}

// rows_ holds plain pointers that the list keeps alive, so both are cleared in one place; a row
// left only in rows_ would be used by update after its release.
void BoxInappPurchase::emptyList() {
    list_.clear();
    rows_.clear();
}

void BoxInappPurchase::preloadListenser(const bool& ok, const std::vector<StructInappPurchaseGift>& offers) {
    if (!isVisible()) return;
    // Emptied again here, so a second answer during the same showing replaces the rows. A failed
    // answer goes on with an empty list, and the spinner is turned off either way.
    emptyList();
    showProcess(false);
    if (ok) {
        for (const StructInappPurchaseGift& offer : offers) {
            ItemInappPurchase* row = ItemInappPurchase::create();
            // An offer whose row could not be made is skipped and does not enter rows_ as null, so
            // the loops over rows_ need no test.
            if (!row) continue;
            list_.add(row);
            row->setInformation(offer);
            row->startEffect();
            rows_.push_back(row);
        }
    }
    // Two rows and more from the left edge; the view never gets narrower than itself.
    list_.layout();
    // Must follow the layout, which places the rows itself and would overwrite this position.
    if (rows_.size() == 1) rows_.front()->setPositionX(kSingleRowX);
    // Counts the offers received, not the rows made: two offers leave both pointers hidden, three
    // show them.
    const bool more = ok && offers.size() >= kPointerOffers;
    if (leftPointer_) leftPointer_->setVisible(more);
    if (rightPointer_) rightPointer_->setVisible(more);
    refreshButtons();
}

void BoxInappPurchase::update(float) {
    engine::ScrollView* scroll = list_.scrollView();
    if (!scroll) return;
    // The container's offset turns a row's place in the list into a place in the view: with x =
    // -600, a row at 700 is tested against the culling area at 100.
    const Vec2 inner = scroll->getInnerContainerPosition();
    const DialogListLook& look = list_.look();
    // The offset at which the list's right end comes near the view's edge. With a view 900 wide
    // and five rows of 300, it is 900 - 1500 + 40 = -560: below that the right pointer clears,
    // above -370 the left one does, and between them both are opaque.
    const float listEnd = look.viewWidth - look.rowSize * static_cast<float>(rows_.size()) + kRightPointerMargin;
    std::uint8_t left = kOpaque;
    std::uint8_t right = kOpaque;
    if (inner.x > kLeftPointerEdge) {
        left = kClear;
    } else if (inner.x < listEnd) {
        right = kClear;
    }
    // Only the opacity changes here; whether the pointers are visible at all was settled when the
    // offers arrived.
    if (leftPointer_) leftPointer_->setOpacity(left);
    if (rightPointer_) rightPointer_->setOpacity(right);
    // Every row's countdown text is refreshed with its visibility.
    for (ItemInappPurchase* row : rows_) row->setVisible(look.culling.containsPoint(row->getPosition() + inner));
}

void BoxInappPurchase::onCloseButton() {
    // The owner's callback runs first, and only then is the current screen looked up. The health
    // display is hidden only on the level screen, and a missing scene, screen or TopLayer just
    // ends the work.
    DialogFrame::runCallback(onClose);
    BaseScene* root = BaseScene::onRunningScene();
    engine::Node* screen = root ? root->getCurrentScreen() : nullptr;
    if (screen && screen->getTag() == SCENE_LEVEL)
        if (TopLayer* top = TopLayer::existingInstance()) top->setVisibleShowHealth(false, 0);
}

// The box lives for the whole run: the hub's slot is cleared without asking whether it is still ours.
void BoxInappPurchase::onExit() {
    DatabaseController::getInstance()->listenerInappPurchase = nullptr;
    engine::Node::onExit();
}
