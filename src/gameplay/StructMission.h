// One level task as the dialogs show it: the picture name, the progress, the count to reach,
// the task kind and the code or type it counts.
#pragma once

#include <string>

struct StructMission {
    std::string name;
    int done = 0;
    int target = 0;
    int kind = 0;
    int id = 0;
};
