/*
 * Wraps a friend picker set up for invitations in a dialog panel and passes nearly every call on
 * to it. Showing and hiding start and stop the picker, and each frame lets it cull its rows.
 * Invite results arrive through a listener slot in WHelper, which this box fills on creation and
 * empties on destruction.
 */
#include "dialogs/BoxInviteBig.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "state/WHelper.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

BoxInviteBig* BoxInviteBig::create() {
    auto* box = new (std::nothrow) BoxInviteBig();
    return engine::autoreleasedOrNull(box, box && box->init());
}

// The callback in the slot captures this box, so it must not outlive it.
BoxInviteBig::~BoxInviteBig() { WHelper::getInstance()->inviteResultListener = nullptr; }

bool BoxInviteBig::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::InviteBig);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    // The list first: the buttons added after it are asked for touches before it.
    if (!picker_.build(this, background_, friendPickLook(FriendPick::Invite))) return false;
    title_ = DialogFrame::addTitle(background_, look);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    // Results are handled while the box is hidden too; the destructor empties the slot.
    WHelper* helper = WHelper::getInstance();
    helper->inviteResultListener = [this](const std::string& ids) { inviteSuccess(ids); };
    // Scheduled once and not stopped by setVisible, so hiding the box does not itself end the
    // culling calls.
    scheduleFrameUpdate();
    return true;
}

void BoxInviteBig::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) {
        picker_.show();
    } else {
        picker_.hide();
    }
}

void BoxInviteBig::update(float) { picker_.cull(); }

void BoxInviteBig::showProcess(const bool& show) { picker_.showProcess(show); }

void BoxInviteBig::preloadListFriendSendLive(const std::vector<StructFriendFacebook>& friends) {
    picker_.fill(friends);
}

void BoxInviteBig::selectAllClick() { picker_.selectAll(); }

void BoxInviteBig::sending() { picker_.send(); }

// Called from the WHelper slot with the ids as one string, which goes to the picker unread.
void BoxInviteBig::inviteSuccess(const std::string& ids) { picker_.hostResult(ids); }
