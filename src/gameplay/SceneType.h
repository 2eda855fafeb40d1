// Kind of screen held by the root node, also its tag there.
#pragma once

enum SceneType : int {
    SCENE_SPLASH = 0,
    SCENE_HOME = 1,
    SCENE_MAP = 2,
    SCENE_LEVEL = 3,
};
