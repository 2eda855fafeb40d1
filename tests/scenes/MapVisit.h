// One visit of the world map as a player makes it: the store preset before the launch (newest
// level, marker level, stars, friend list), the boot, the home screen, the change to the map
// through the curtain. The map's tests read and touch it through the real root and dispatcher.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "state/StructFriendFacebook.h"
#include "support/scenes/BootHarness.h"

class MapItem;
class MapScene;

struct MapPreset {
    int unlocked = 1;
    int marker = -1;         // the stored marker level; below 0 stores none
    std::map<int, int> stars;  // level -> stars
    std::vector<StructFriendFacebook> friends;
    bool offline = true;
    int width = 1080;
    int height = 1920;

    // Levels up to `unlocked` open and the stored marker on `marker`; the rest as above.
    static MapPreset upTo(int unlocked, int marker);
};

class MapVisit {
public:
    explicit MapVisit(const MapPreset& preset = MapPreset());

    // Boots, waits for the home screen, asks the root for the map.
    bool bootToHome();
    // bootToHome, then the change to the map until the curtain is at rest; online, once the
    // promotion replies are in, the box a reply opened by itself is closed, as a player would.
    bool enter();
    MapScene* map() const;
    MapItem* node(int level) const;
    // A tap on a level node's frame, at its world position.
    void tapLevel(int level) const;
    // The node nearest the middle of the screen, clear of the map's fixed interface.
    int levelNearTheMiddle() const;
    // The level-information box is up.
    bool boxShown() const;
    // Effect sounds played since the audio log was last cleared.
    std::vector<std::string> effects() const;

    testsupport::BootHarness game;

private:
    bool offline_;
};

// The frame a node shows.
std::string frameOf(const MapItem* item);
