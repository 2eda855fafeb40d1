// A friend to poke, in the poke list; the poke icon shows while the row is selected.
#pragma once

#include "dialogs/FriendRow.h"

class ItemPokeFriend : public FriendRow {
public:
    static ItemPokeFriend* create();

protected:
    ItemPokeFriend() = default;
};
