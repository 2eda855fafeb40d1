// How a store purchase ended, as the host bridge reports it (its results 8, 9 and 10).
#pragma once

enum PurchaseStateType : int {
    PURCHASE_SUCCESS = 0,
    PURCHASE_FAILED = 1,
    PURCHASE_CANCELLED = 2,
};
