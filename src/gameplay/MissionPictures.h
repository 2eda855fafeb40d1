// Dresses the blank fruit bodies a box makes for a level's collection tasks (the level's intro,
// its lose page and the map's level information): fruit tasks show their fruit at its level,
// obstacle and bee tasks a picture.
#pragma once

#include <vector>

#include "gameplay/StructMission.h"

class FruitSprite;

// Tag of the picture an obstacle or bee task puts on its body.
constexpr int kMissionPictureTag = 333;

// Picture i dresses mission i (a null picture is skipped). With `lock`, a fruit whose kind is
// not in `unlockKinds` shows locked, as the level shows fruits it has not unlocked yet.
void dressMissionPictures(const std::vector<FruitSprite*>& pictures, const std::vector<StructMission>& missions,
                          bool lock, const std::vector<int>& unlockKinds);
