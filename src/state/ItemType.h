// Kinds of booster and shop items shared by the shops, the boosters and the gift combinations.
#pragma once

enum ItemType : int {
    ITEM_BEAN = 0,        // the free currency
    ITEM_GOLD = 1,        // the bought currency
    ITEM_HEALTH = 2,      // lives
    ITEM_NONE = 3,        // no stored amount
    ITEM_SUPPORT_1 = 4,   // reshuffle
    ITEM_SUPPORT_2 = 5,   // collect a kind
    ITEM_SUPPORT_3 = 6,   // hammer
    ITEM_SUPPORT_4 = 7,   // row plough
    ITEM_SUPPORT_5 = 8,   // upgrade
};

// Stored counts exist for these item types.
constexpr int kItemTypeCount = 30;
