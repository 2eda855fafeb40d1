// Fills the level's hook rows that stand for the intro, pause and result boxes and the booster
// shop. Each row reaches its box through the top bar's pointer and does nothing while that box
// does not exist.
#pragma once

struct GameSceneHooks;

void installDialogHooks(GameSceneHooks& hooks);
