/*
 * Builds one friend's row and keeps its selection. A subclass calls initRow with its Look, which
 * hangs the parts on the background picture; setInformation then puts a friend into them. A tap on
 * the check box goes through setSelect, which turns the check mark and the icon on or off
 * together, and isSelect reads the answer back from the mark.
 */
#include "dialogs/FriendRow.h"

#include "dialogs/DialogFrame.h"
#include "state/AvatarObj.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

bool FriendRow::initRow(const Look& look) {
    if (!engine::Node::init()) return false;
    pictureFromUrl_ = look.pictureFromUrl;
    background_ = DialogFrame::addPicture(this, "img_itemobj_bg_1.png", Vec2());
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);

    checkBox_ = DialogFrame::addButton(background_, "img_sendlive_checkbg.png", Vec2(105, size.y / 2 + 2),
                                       [this] { setSelect(!isSelect()); }, 0);
    if (!checkBox_) return false;
    // Pooled buttons come back swallowing; say so anyway, a drag that starts on the box must
    // not scroll the list under it.
    checkBox_->enableSwallow(true);
    // A child of the background rather than of the check box, at z 1 over the box's 0, so the mark
    // draws on top.
    checkMark_ = DialogFrame::addPicture(background_, "img_sendlive_check.png",
                                         checkBox_->getPosition() + Vec2(2, -2), 1);

    avatar_ = AvatarObj::create();
    if (avatar_) {
        avatar_->setPosition(Vec2(220, size.y / 2 + 3));
        background_->addChild(avatar_);
    }
    nameLabel_ = DialogFrame::addLabel(background_, "", 40, Vec2(300, size.y / 2 - 3));
    if (nameLabel_) nameLabel_->setAnchorPoint(Vec2(0.0f, 0.5f));

    if (look.icon[0] != '\0') {
        icon_ = DialogFrame::addPicture(background_, look.icon, Vec2(look.iconX, size.y / 2 + look.iconDy));
        if (icon_ && look.iconAtRightEdge) {
            const Vec2 iconSize = DialogFrame::panelSize(icon_);
            // Needs the loaded picture's width: an icon 80 wide in a row 900 wide is centred at
            // 810, leaving 50 free at its right.
            icon_->setPosition(Vec2(size.x - iconSize.x / 2 - 50, size.y / 2));
        }
    }
    friend_ = StructFriendFacebook{};
    // Comes after the mark and icon are made, since it is what hides them.
    setSelect(false);
    return true;
}

void FriendRow::setInformation(const StructFriendFacebook& info) {
    friend_ = info;
    if (nameLabel_) nameLabel_->setString(info.name);
    if (!avatar_) return;
    if (pictureFromUrl_) {
        avatar_->setAvatarUrl(info.pictureUrl);
    } else {
        avatar_->setAvatarFacebook(info.id);
    }
}

void FriendRow::setSelect(const bool& selected) {
    if (checkMark_) checkMark_->setVisible(selected);
    if (icon_) icon_->setVisible(selected);
}

// A row whose mark could not be made counts as unselected whatever setSelect was told.
bool FriendRow::isSelect() const { return checkMark_ && checkMark_->isVisible(); }

StructFriendFacebook FriendRow::getInformation() const { return friend_; }
