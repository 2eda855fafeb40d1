// A row of the poke list: a social friend to pick and poke (the poke icon shows while the row is
// selected), or, in its received-poke form, a poke the game server delivered (the poker's
// picture, name and poke time, nothing to tap).
#pragma once

#include "dialogs/FriendRow.h"
#include "state/StructPokeMyServer.h"

class ItemPokeFriend : public FriendRow {
public:
    static ItemPokeFriend* create();

    // ---- Received-poke form: the check box hidden and deaf, so the row takes no taps and a
    // drag through it scrolls the list.
    static ItemPokeFriend* createReceived();
    void setInformation(const StructPokeMyServer& poke);
    using FriendRow::setInformation;
    const StructPokeMyServer& getPoke() const { return poke_; }
    WLabel* getTimeLabel() const { return timeLabel_; }

protected:
    ItemPokeFriend() = default;

private:
    bool initReceived();

    StructPokeMyServer poke_;
    WLabel* timeLabel_ = nullptr;
};
