/*
 * Makes a poke row that shows the poke icon, or null when setup fails.
 */
#include "dialogs/ItemPokeFriend.h"

#include <new>

#include "engine/base/Creation.h"

ItemPokeFriend* ItemPokeFriend::create() {
    auto* row = new (std::nothrow) ItemPokeFriend();
    return engine::autoreleasedOrNull(row, row && row->initRow(Look{false, "img_poke_friend_ico.png", true, 0, 0}));
}
