/*
 * Makes a friend row with its own Look, or null when setup fails.
 */
#include "dialogs/ItemInviteTarget.h"

#include <new>

#include "engine/base/Creation.h"

ItemInviteTarget* ItemInviteTarget::create() {
    auto* row = new (std::nothrow) ItemInviteTarget();
    return engine::autoreleasedOrNull(row, row && row->initRow(Look{true, "", false, 0, 0}));
}
