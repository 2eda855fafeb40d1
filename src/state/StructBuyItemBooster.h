// One offer of the booster shop.
#pragma once

#include "state/ItemType.h"

struct StructBuyItemBooster {
    ItemType type = ITEM_BEAN;   // what is bought
    int quantity = 0;            // amount given
    int price = 0;               // amount paid
    float discountRatio = 1.0f;  // shown as a badge when above 1.0
    bool payWithBean = false;    // price in bean, otherwise in gold
};
