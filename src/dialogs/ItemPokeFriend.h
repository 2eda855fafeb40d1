// A row of the poke list: a social friend to pick and poke, or, in its received-poke form, a
// poke the game server delivered (the poker's picture, name and poke time, nothing to tap).
#pragma once

#include "engine/scene/Node.h"
#include "state/StructPokeMyServer.h"

class AvatarObj;
class WLabel;
class WSprite;

class ItemPokeFriend : public engine::Node {
public:
    // ---- Received-poke form ------------------------------------------------------------
    // A row built for a received poke: its check box hidden, it takes no taps of its own.
    static ItemPokeFriend* createReceived();
    void setInformation(const StructPokeMyServer& poke);
    const StructPokeMyServer& getPoke() const { return poke_; }

    WSprite* getBackground() const { return background_; }
    WSprite* getCheckBox() const { return checkBox_; }
    AvatarObj* getAvatar() const { return avatar_; }
    WLabel* getNameLabel() const { return nameLabel_; }
    WLabel* getTimeLabel() const { return timeLabel_; }

protected:
    ItemPokeFriend() = default;

private:
    bool initReceived();

    StructPokeMyServer poke_;
    WSprite* background_ = nullptr;
    WSprite* checkBox_ = nullptr;
    AvatarObj* avatar_ = nullptr;
    WLabel* nameLabel_ = nullptr;
    WLabel* timeLabel_ = nullptr;
};
