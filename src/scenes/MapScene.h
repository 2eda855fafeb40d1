// The world map screen: the level path, its nodes and the player marker.
#pragma once

#include "toolkit/WScene.h"

class MapScene : public WScene {
public:
    // New, constructed, initialised and autoreleased (the root node's screen swap calls it).
    static MapScene* scene();

    // Moves the marker and the path to the newest unlocked level.
    void updateCurrentMap();
    // Refreshes the counts behind the map's badges.
    void updateForNumberMap();
    // Reloads the map's content from the game state.
    void preloadContent();
};
