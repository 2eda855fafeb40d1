/*
 * Makes a life-request row with its icon placement, or null when setup fails.
 */
#include "dialogs/ItemSendLive.h"

#include <new>

#include "engine/base/Creation.h"

ItemSendLive* ItemSendLive::create() {
    auto* row = new (std::nothrow) ItemSendLive();
    return engine::autoreleasedOrNull(row, row && row->initRow(Look{false, "img_map_top_item_1.png", false, 720, -3}));
}
