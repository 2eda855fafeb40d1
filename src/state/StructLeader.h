// One leaderboard row as the level-information and result dialogs show it.
#pragma once

#include <string>

struct StructLeader {
    std::string fbAvatar;  // avatar key: the player's social id
    std::string score;     // as text
    std::string name;      // decoded
};
