// A friend to invite, in the invite list; the picture comes from the address the host gave.
#pragma once

#include "dialogs/FriendRow.h"

class ItemInviteTarget : public FriendRow {
public:
    static ItemInviteTarget* create();

protected:
    ItemInviteTarget() = default;
};
