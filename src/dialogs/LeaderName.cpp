#include "dialogs/LeaderName.h"

#include "state/GameFunction.h"

std::string shortLeaderName(std::string name, int characters) {
    if (GameFunction::utf8_strlen(name) <= characters) return name;
    // The count treats a cut-off last sequence as one character, so the loop ends on a boundary.
    while (!name.empty() && GameFunction::utf8_strlen(name) > characters) name.pop_back();
    return name + "..";
}
