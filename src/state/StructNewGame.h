// The cross-promotion record.
#pragma once

#include <string>

struct StructNewGame {
    std::string name;
    std::string content;
    std::string link;
    std::string image;  // picture URL
};
