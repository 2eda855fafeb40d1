/*
 * Shows the current missions as a scrolling list and keeps two arrows in step with the scroll
 * position. Showing the box rebuilds the rows from MissionController and starts the frame updates;
 * hiding it clears the rows and stops them. The arrows are moved by endless actions, while update
 * only switches their visibility.
 */
#include "dialogs/BoxHelp.h"

#include <new>
#include <vector>

#include "dialogs/DialogFrame.h"
#include "dialogs/ItemHelp.h"
#include "engine/actions/Actions.h"
#include "engine/base/Creation.h"
#include "engine/ui/ScrollView.h"
#include "state/MissionController.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace {

// How near the list's ends the arrows change: the up arrow goes once the first row is this far
// from the top, and the down arrow comes back this far from the bottom.
constexpr float kNearEnd = 210.0f;
constexpr float kNearStart = 142.0f;

}  // namespace

BoxHelp* BoxHelp::create() {
    auto* box = new (std::nothrow) BoxHelp();
    return engine::autoreleasedOrNull(box, box && box->init());
}

bool BoxHelp::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::Help);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    title_ = DialogFrame::addTitle(background_, look);
    list_.build(this, background_, look.list);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    // The two bobs have opposite signs, so both arrows first move towards the panel's middle: the
    // upper one 20 down, the lower one 20 up.
    upArrow_ = addArrow(Vec2(size.x / 2, size.y - 200), 90, -20);
    downArrow_ = addArrow(Vec2(size.x / 2, 100), -90, 20);
    return true;
}

WSprite* BoxHelp::addArrow(const Vec2& position, float rotation, float bob) {
    WSprite* arrow = DialogFrame::addPicture(background_, "img_purchase_arrow_3.png", position);
    if (!arrow) return nullptr;
    arrow->setRotation(rotation);
    // The second move undoes the first, so the arrow does not drift however long the action
    // repeats.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.3f, Vec2(0, bob)), engine::MoveBy::create(0.3f, Vec2(0, -bob)))));
    return arrow;
}

void BoxHelp::setVisible(const bool& visible) {
    // The node's flag must change first, because preloadListMission returns at once while the box
    // is hidden.
    engine::Node::setVisible(visible);
    if (visible) {
        preloadListMission();
        scheduleFrameUpdate();
        return;
    }
    list_.clear();
    unscheduleFrameUpdate();
}

void BoxHelp::preloadListMission() {
    if (!isVisible()) return;
    // Old rows go first, so a repeated call while the box is shown replaces the list instead of
    // doubling it.
    list_.clear();
    const std::vector<StructHelp> missions = MissionController::getInstance()->getNowMission();
    std::vector<ItemHelp*> rows;
    for (const StructHelp& mission : missions) {
        ItemHelp* row = ItemHelp::create(ItemHelp::kInBox);
        if (!row) continue;
        list_.add(row);
        row->setMissionInformation(mission, false);
        rows.push_back(row);
    }
    // Through each row's own setter, which keeps the place its slide returns to.
    list_.layout();
    // The slide starts after the layout, since it needs each row's final place. Row 0 starts at
    // once, row 1 after 0.15 s and row 2 after 0.3 s.
    if (firstFill_) {
        for (std::size_t k = 0; k < rows.size(); ++k) rows[k]->playEffect(kSlideStagger * static_cast<float>(k));
    }
    // Cleared after the first fill even if it made no rows, so later fills of this box appear
    // without the slide.
    firstFill_ = false;
}

void BoxHelp::update(float) {
    engine::ScrollView* scroll = list_.scrollView();
    if (!scroll || !upArrow_ || !downArrow_) return;
    const float y = scroll->getInnerContainerPosition().y;
    // The inner container's y is 0 at the list's bottom and this negative value at its top. With a
    // view 800 high and content 2000 high it is -1200: above -210 only the up arrow shows, below
    // -1058 only the down arrow, and between them both.
    const float top = scroll->getContentSize().height - scroll->getInnerContainerSize().height;
    if (y > -kNearEnd) {
        upArrow_->setVisible(true);
        downArrow_->setVisible(false);
    } else if (y < top + kNearStart) {
        upArrow_->setVisible(false);
        downArrow_->setVisible(true);
    } else {
        upArrow_->setVisible(true);
        downArrow_->setVisible(true);
    }
}
