/*
 * Builds a fixed invite panel once, in init(): the notice, pictures and buttons all hang on one
 * background node, and no later method here updates them. A missing panel fails the whole
 * creation.
 */
#include "dialogs/BoxInviteSmall.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"
#include "toolkit/WXmlReader.h"

using engine::Vec2;

BoxInviteSmall* BoxInviteSmall::create() {
    // A failed nothrow allocation gives null, and the short-circuit then keeps init() from being
    // called through it.
    auto* box = new (std::nothrow) BoxInviteSmall();
    return engine::autoreleasedOrNull(box, box && box->init());
}

bool BoxInviteSmall::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::InviteSmall);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    title_ = DialogFrame::addTitle(background_, look);
    const Vec2 size = DialogFrame::panelSize(background_);
    noticeLabel_ = DialogFrame::addLabel(background_,
                                         WXmlReader::getInstance()->getNodeTextByTagName("txt_box_invite_small_notice"),
                                         30, Vec2(size.x / 2, size.y - 300), 750);
    DialogFrame::addPicture(background_, "img_invite_small_listplayer.png", Vec2(300, size.y / 2 - 100));
    DialogFrame::addPicture(background_, "img_invite_arrow.png", Vec2(size.x / 2, size.y / 2 - 100));
    DialogFrame::addPicture(background_, "img_invite_small_gift.png", Vec2(size.x - 300, size.y / 2 - 100));
    // The button gets the address of onInvite, not its content: the member is still empty here,
    // since create() takes no callbacks and the owner can assign one only afterwards.
    inviteButton_ =
        DialogFrame::addCallbackButton(background_, "btn_invite.png", Vec2(size.x / 2, 85), &onInvite, false);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    return true;
}
