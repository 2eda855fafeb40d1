// A social friend as the friend lists and the map show it.
#pragma once

#include <string>

struct StructFriendFacebook {
    std::string id;          // social id
    std::string name;
    std::string pictureUrl;
    std::string target;      // the friend's reached level, as text
    bool selected = false;   // used by the list rows
};
