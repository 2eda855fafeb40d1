// Fills the level's hook rows that stand for the intro, pause and result boxes, the booster shop
// and the mission panel of a help level. Each box row reaches its box through the top bar's
// pointer and does nothing while that box does not exist; the mission panel is a row made for
// the level.
#pragma once

struct GameSceneHooks;

void installDialogHooks(GameSceneHooks& hooks);
