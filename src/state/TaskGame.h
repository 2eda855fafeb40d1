// One task of a level: kind 1 star threshold, 2 fruit code, 3 cover type, 5 bee.
#pragma once

struct TaskGame {
    int kind = 0;
    int quantity = 0;
    int progress = 0;   // counted during play
    int type = 0;
};
