// Stored progress of one mission: fruit type and mission level, with the count held times 3.
#pragma once

struct StructMissionType {
    int level = 0;       // 0..3 (level 0 has no mission)
    int fruitType = 0;   // 1..6
    int counter = 0;     // collected fruits x 3
    int notified = 0;    // 1 once the banner was shown
    int status = 0;      // 0 running, 1 claimable, 2 claimed
};
