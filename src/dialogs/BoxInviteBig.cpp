#include "dialogs/BoxInviteBig.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

BoxInviteBig* BoxInviteBig::create() {
    auto* box = new (std::nothrow) BoxInviteBig();
    return engine::autoreleasedOrNull(box, box && box->init());
}

bool BoxInviteBig::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::InviteBig);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    title_ = DialogFrame::addTitle(background_, look);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    return true;
}
