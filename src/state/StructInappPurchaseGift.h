// One shop offer from the game server.
#pragma once

#include <string>

struct StructInappPurchaseGift {
    std::string productCode;
    std::string price = "0.99";
    int coinGift = 0;  // gold given
    std::string imageShow;  // picture URL
    double timeRemain = 0;  // milliseconds
    std::string messagePurchaseSuccess;
    std::string moreGiftContent;  // gift combination, "key,value|key,value"
};
