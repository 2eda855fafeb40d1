/*
 * Builds one mail row and turns a tap on either button into a single answer to the host. create()
 * makes the parts, setInformation() stores the mail and dresses the row for its kind, and a tap
 * goes through answer(), which reads the stored mail. The answered_ flag blocks further answers
 * until reopen() clears it.
 */
#include "dialogs/ItemMail.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "scenes/HeadsUpEvents.h"
#include "state/AvatarObj.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace {
constexpr const char* kAccept = "btn_accept.png";
constexpr const char* kKindIcon = "img_map_top_item_1.png";
}  // namespace

ItemMail* ItemMail::create() {
    auto* row = new (std::nothrow) ItemMail();
    return engine::autoreleasedOrNull(row, row && row->init());
}

// Only a missing background fails the row; the other parts may be null, so later code tests each
// before use.
bool ItemMail::init() {
    if (!engine::Node::init()) return false;
    background_ = DialogFrame::addPicture(this, "img_mail_item_bg.png", Vec2());
    if (!background_) return false;
    // Heights are taken down from the panel's top edge: with h at 300 the name sits at y 230.
    const float h = DialogFrame::panelSize(background_).y;
    avatar_ = AvatarObj::create();
    if (avatar_) {
        avatar_->setPosition(Vec2(119.5f, h - 181.5f));
        background_->addChild(avatar_);
    }
    kindIcon_ = DialogFrame::addPicture(background_, kKindIcon, Vec2(695, h - 119));
    nameLabel_ = DialogFrame::addLabel(background_, "", 35, Vec2(66.5f, h - 70));
    if (nameLabel_) {
        nameLabel_->setColor(engine::Color3B(83, 33, 152));
        nameLabel_->setAnchorPoint(Vec2(0.0f, 0.5f));
    }
    messageLabel_ = DialogFrame::addLabel(background_, "", 25, Vec2(200, h - 130), 300);
    // Anchored at its top left, so a message that wraps at 300 grows downwards.
    if (messageLabel_) messageLabel_->setAnchorPoint(Vec2(0.0f, 1.0f));
    acceptButton_ = DialogFrame::addButton(background_, kAccept, Vec2(678.5f, h - 221.5f),
                                           [this] { answer(MAIL_ACCEPT); });
    dismissButton_ = DialogFrame::addButton(background_, "btn_close_2.png", Vec2(800, h - 25),
                                            [this] { answer(MAIL_DISMISS); });
    // List rows let touches through, so a drag that starts on a button scrolls the list.
    for (WButtonSprite* button : {acceptButton_, dismissButton_})
        if (button) button->enableSwallow(false);
    return true;
}

void ItemMail::setInformation(const StructMail& mail) {
    mail_ = mail;
    if (messageLabel_) messageLabel_->setString(mail.message);
    if (nameLabel_) nameLabel_->setString(mail.senderName);
    if (avatar_) avatar_->setAvatarFacebook(mail.senderId);
    if (!acceptButton_) return;
    // Defaults come back first, so a row refilled after a poke regains its button and icon.
    acceptButton_->setFrame(kAccept, "", true);
    acceptButton_->setVisible(true);
    if (kindIcon_) kindIcon_->setVisible(true);
    if (mail.kind == "send_live_to_friend") {
        acceptButton_->setFrame("btn_send.png", "", true);
    } else if (mail.kind == "poke_from_friend") {
        acceptButton_->setVisible(false);
        if (kindIcon_) kindIcon_->setVisible(false);
    }
}

void ItemMail::answer(FacebookRequestMailType type) {
    if (answered_) return;
    // The flag and the buttons change before the host call, so a reopen() made during that call is
    // not overwritten.
    answered_ = true;
    accepted_ = type == MAIL_ACCEPT;
    enableButtons(false);
    headsup::report("mail", std::string(accepted_ ? "accept " : "dismiss ") + mail_.requestId);
    WHelper::getInstance()->execute_mail(mail_.requestId, mail_.senderId, type);
}

// Leaves accepted_ alone; the caller resets it through setAccepted().
void ItemMail::reopen() {
    answered_ = false;
    enableButtons(true);
}

void ItemMail::enableButtons(bool on) {
    for (WButtonSprite* button : {acceptButton_, dismissButton_})
        if (button) button->enableTouch(on);
}
