/*
 * Builds the confirmation shown before a level is left: a panel, a title, a yellow question and
 * two buttons placed 200 points either side of the centre. The buttons receive the addresses of
 * onOk and onClose, so the owner can assign those callbacks after create() has returned.
 */
#include "dialogs/BoxQuitLevel.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "engine/label/Label.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

BoxQuitLevel* BoxQuitLevel::create() {
    auto* box = new (std::nothrow) BoxQuitLevel();
    return engine::autoreleasedOrNull(box, box && box->init());
}

bool BoxQuitLevel::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::QuitLevel);
    background_ = DialogFrame::addPanel(this, look);
    // Everything else hangs on the panel, so its absence fails the whole box; a missing question
    // label is tolerated.
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    title_ = DialogFrame::addTitle(background_, look);
    if (WLabel* question = DialogFrame::addLabel(background_, "You will lose a life?", 60, size / 2))
        question->setColor(engine::Color3B(255, 255, 0));
    okButton_ = DialogFrame::addCallbackButton(background_, "btn_ok.png", Vec2(size.x / 2 - 200, 85), &onOk, false);
    cancelButton_ =
        DialogFrame::addCallbackButton(background_, "btn_cancel.png", Vec2(size.x / 2 + 200, 85), &onClose, true);
    return true;
}
