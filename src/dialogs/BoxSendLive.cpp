/*
 * Puts the friend picker for sending lives into a dialog panel and hands the real work to picker_.
 * init() builds the picker on the panel, connects it to the helper's result listener and starts
 * the frame updates, in which update() lets the picker cull. setVisible() shows or hides the
 * picker together with the node.
 */
#include "dialogs/BoxSendLive.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "state/WHelper.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

BoxSendLive* BoxSendLive::create() {
    auto* box = new (std::nothrow) BoxSendLive();
    return engine::autoreleasedOrNull(box, box && box->init());
}

// The listener captures `this`, so it must not stay behind once the box is gone.
BoxSendLive::~BoxSendLive() { WHelper::getInstance()->sendLiveResultListener = nullptr; }

bool BoxSendLive::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::SendLive);
    background_ = DialogFrame::addPanel(this, look);
    // Checked before the picker, which is built onto this panel.
    if (!background_) return false;
    // The list first: the buttons added after it are asked for touches before it.
    if (!picker_.build(this, background_, friendPickLook(FriendPick::SendLive))) return false;
    title_ = DialogFrame::addTitle(background_, look);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    // Results are handled while the box is hidden too; the destructor empties the slot.
    WHelper* helper = WHelper::getInstance();
    helper->sendLiveResultListener = [this](const std::string& ids) { sendLiveSuccess(ids); };
    scheduleFrameUpdate();
    return true;
}

void BoxSendLive::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) {
        picker_.show();
    } else {
        picker_.hide();
    }
}

void BoxSendLive::update(float) { picker_.cull(); }

void BoxSendLive::showProcess(const bool& show) { picker_.showProcess(show); }

void BoxSendLive::preloadListFriendSendLive(const std::vector<StructFriendFacebook>& friends) {
    picker_.fill(friends);
}

void BoxSendLive::selectAllClick() { picker_.selectAll(); }

void BoxSendLive::sending() { picker_.send(); }

// Reached through the helper's listener; the ids are passed on to the picker unread.
void BoxSendLive::sendLiveSuccess(const std::string& ids) { picker_.hostResult(ids); }
