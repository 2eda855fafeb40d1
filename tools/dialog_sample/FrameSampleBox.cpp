/*
 * Shows a dialog whose rows come from a supplied preload callback. init builds the fixed parts
 * once; each showing then empties the list, turns the spinner on and schedules the preload, whose
 * answer reaches fill. fill swaps the spinner for rows, and the frame update keeps culling them.
 */
#include "dialog_sample/FrameSampleBox.h"

#include <new>

#include "engine/base/Creation.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

FrameSampleBox* FrameSampleBox::create(const DialogListLook& list, Preload preload) {
    auto* box = new (std::nothrow) FrameSampleBox();
    return engine::autoreleasedOrNull(box, box && box->init(list, std::move(preload)));
}

FrameSampleBox::~FrameSampleBox() { list_.clear(); }

bool FrameSampleBox::init(const DialogListLook& list, Preload preload) {
    if (!engine::Node::init()) return false;
    preload_ = std::move(preload);
    const DialogLook& look = dialogLook(DialogBox::Mail);
    // The panel is the parent of the parts built below, so init gives up without it.
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    // The list is built before the spinner, which is placed at the list's centre.
    list_.build(this, background_, list);
    DialogFrame::addTitle(background_, look);
    offline_ = DialogFrame::addOfflinePicture(background_);
    spinner_ = DialogFrame::addSpinner(background_, list_.centre());
    const Vec2 labelAt(size.x / 2 - 70, size.y / 2 - 3);
    gate_ = DialogFrame::addLoginGate(background_, Vec2(size.x - 230, size.y / 2), &labelAt);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    scheduleFrameUpdate();
    return true;
}

void FrameSampleBox::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (!visible) {
        DialogFrame::cancelLoad(this);
        return;
    }
    // Showing an already visible box starts over, so the earlier load is cancelled before another
    // is scheduled.
    DialogFrame::cancelLoad(this);
    showProcess(true);
    DialogFrame::refreshOfflinePicture(offline_);
    list_.clear();
    DialogFrame::refreshLoginGate(gate_, true);
    DialogFrame::installLoginListener([this](const bool& loggedIn) {
        if (gate_.button) gate_.button->setVisible(!loggedIn);
        if (gate_.label) gate_.label->setVisible(!loggedIn);
    });
    DialogFrame::loadOnShow(this, [this] {
        // The callback given to the preload captures this box, so the box must still exist when it
        // is called.
        if (preload_) preload_([this](const std::vector<std::string>& names) { fill(names); });
    });
}

void FrameSampleBox::showProcess(const bool& show) {
    if (spinner_) spinner_->setVisible(show);
}

void FrameSampleBox::fill(const std::vector<std::string>& names) {
    if (!isVisible()) return;
    showProcess(false);
    // The preload may answer more than once; clearing makes the new names replace the old rows.
    list_.clear();
    for (const std::string& name : names) {
        engine::Node* row = engine::Node::create();
        // The name is captured by value because the row outlives the vector, while onRow is looked
        // up at the press and may be set later.
        DialogFrame::addButton(row, "btn_accept.png", Vec2(0, 0), [this, name] {
            if (onRow) onRow(name);
        });
        DialogFrame::addLabel(row, name, 30, Vec2(-300, 0));
        list_.add(row);
    }
    // Rows get their positions first, as culling depends on where they are.
    list_.layout();
    list_.cull();
}

void FrameSampleBox::update(float) { list_.cull(); }
