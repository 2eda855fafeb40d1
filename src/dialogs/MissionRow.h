// Where the dialogs put the i-th of n task pictures: a 600-point row centred on the panel.
#pragma once

#include <string>

namespace engine {
class Node;
}
class WLabel;

// (600 / n) x (i + 0.5) - 300, in floating point; 0 for an empty row.
float missionX(int i, int n);
// The "img_check_ok.png" or "img_check_fail.png" mark at (x, 130) and the "done/target" label
// (TrueType 40) at (x, 50) of one task.
WLabel* addMissionCount(engine::Node* parent, float x, int done, int target);
// Every label scaled by the smallest maxWidth / width when any is wider, else scale 1.
void fitLabels(WLabel* const* labels, int count, float maxWidth);
