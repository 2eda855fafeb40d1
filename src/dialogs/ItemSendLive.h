// A friend to ask for a life, in the send-life list; the life icon shows while the row is selected.
#pragma once

#include "dialogs/FriendRow.h"

class ItemSendLive : public FriendRow {
public:
    static ItemSendLive* create();

protected:
    ItemSendLive() = default;
};
