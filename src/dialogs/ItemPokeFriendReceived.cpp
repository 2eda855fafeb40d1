// The received-poke form of the poke row.
#include <new>

#include "dialogs/DialogFrame.h"
#include "dialogs/ItemPokeFriend.h"
#include "engine/base/Creation.h"
#include "state/AvatarObj.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

ItemPokeFriend* ItemPokeFriend::createReceived() {
    auto* row = new (std::nothrow) ItemPokeFriend();
    return engine::autoreleasedOrNull(row, row && row->initReceived());
}

bool ItemPokeFriend::initReceived() {
    if (!engine::Node::init()) return false;
    background_ = DialogFrame::addPicture(this, "img_itemobj_bg_1.png", Vec2());
    if (!background_) return false;
    const float h = DialogFrame::panelSize(background_).y;
    // Never registered for touches: the row lets every touch through to the list.
    checkBox_ = DialogFrame::addPicture(background_, "img_sendlive_checkbg.png", Vec2(105, h / 2 + 2));
    if (checkBox_) checkBox_->setVisible(false);
    avatar_ = AvatarObj::create();
    if (avatar_) {
        avatar_->setPosition(Vec2(140, h / 2 + 3));
        background_->addChild(avatar_);
    }
    nameLabel_ = DialogFrame::addLabel(background_, "", 40, Vec2(220, h / 2 + 20));
    timeLabel_ = DialogFrame::addLabel(background_, "", 30, Vec2(220, h / 2 - 20));
    for (WLabel* label : {nameLabel_, timeLabel_})
        if (label) label->setAnchorPoint(Vec2(0.0f, 0.5f));
    if (nameLabel_) nameLabel_->setColor(engine::Color3B::YELLOW);
    return true;
}

void ItemPokeFriend::setInformation(const StructPokeMyServer& poke) {
    poke_ = poke;
    if (checkBox_) checkBox_->setVisible(false);
    if (avatar_) avatar_->setAvatarFacebook(poke.id);
    if (nameLabel_) nameLabel_->setString(poke.name);
    if (timeLabel_) timeLabel_->setString(poke.pokedTime);
}
