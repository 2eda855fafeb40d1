#include "dialogs/BoxInviteSmall.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

BoxInviteSmall* BoxInviteSmall::create() {
    auto* box = new (std::nothrow) BoxInviteSmall();
    return engine::autoreleasedOrNull(box, box && box->init());
}

bool BoxInviteSmall::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::InviteSmall);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    title_ = DialogFrame::addTitle(background_, look);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    return true;
}
