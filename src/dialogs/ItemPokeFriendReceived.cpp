// The received-poke form of the poke row.
#include <new>

#include "dialogs/DialogFrame.h"
#include "dialogs/ItemPokeFriend.h"
#include "engine/base/Creation.h"
#include "state/AvatarObj.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

// Shares the class with create() but sets up through initReceived(), so the row has a time label
// and no working check box.
ItemPokeFriend* ItemPokeFriend::createReceived() {
    auto* row = new (std::nothrow) ItemPokeFriend();
    return engine::autoreleasedOrNull(row, row && row->initReceived());
}

// initRow() comes first because it makes the parts that are then hidden or moved. Name and time
// stand 20 above and below the panel's middle: at height 200 they are at y 120 and 80.
bool ItemPokeFriend::initReceived() {
    if (!initRow(Look{false, "", true, 0, 0})) return false;
    checkBox_->unregisterTouch();
    checkBox_->setVisible(false);
    if (checkMark_) checkMark_->setVisible(false);
    const float h = DialogFrame::panelSize(background_).y;
    if (avatar_) avatar_->setPosition(Vec2(140, h / 2 + 3));
    if (nameLabel_) {
        nameLabel_->setPosition(Vec2(220, h / 2 + 20));
        nameLabel_->setColor(engine::Color3B::YELLOW);
    }
    timeLabel_ = DialogFrame::addLabel(background_, "", 30, Vec2(220, h / 2 - 20));
    if (timeLabel_) timeLabel_->setAnchorPoint(Vec2(0.0f, 0.5f));
    return true;
}

// Fills the received form only; timeLabel_ stays null in a row from create().
void ItemPokeFriend::setInformation(const StructPokeMyServer& poke) {
    poke_ = poke;
    if (checkBox_) checkBox_->setVisible(false);
    if (avatar_) avatar_->setAvatarFacebook(poke.id);
    if (nameLabel_) nameLabel_->setString(poke.name);
    if (timeLabel_) timeLabel_->setString(poke.pokedTime);
}
