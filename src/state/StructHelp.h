// One fruit-collection mission (a row of the fixed mission table).
#pragma once

struct StructHelp {
    int id = 0;          // 1..18
    int fruitType = 0;   // 1..6
    int target = 0;      // fruits to collect
    int reward = 0;      // beans paid when claimed
    int reserved = 0;    // always 0
};
