// The heads-up bar over every screen: money, lives, the sync indicator, the gift-video button,
// and the owner of every dialog box. One instance for the whole run, held by the root node.
#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

class BoxBoosterItems;
class BoxIntroGame;
class BoxMissionMap;
class BoxPauseGame;
class BoxResult;
class BoxWebContent;

class TopLayer : public engine::Node {
public:
    // Created on first use (constructed, initialised, autoreleased); the root node holds it.
    static TopLayer* getInstance();
    // Clears the singleton pointer, so a later getInstance() builds a new layer.
    ~TopLayer() override;

    // Slides the bar in after `delay` or out at once.
    void setVisibleShowHealth(const bool& show, const float& delay);
    // Fades the gift-video button in (when a video is ready) or out.
    void updateStateGiftVideo(const bool& show);
    // Slides the sync indicator in or out.
    void setSyncWifi(const bool& on);
    // Refreshes the money and lives shown.
    void updateInformation();
    void setVisibleBoxWebContent(const bool& visible, const bool& keepOthers);
    void setVisibleInformationMap(const bool& visible, const bool& keepOthers);
    void setVisibleBoosterItem(const bool& visible, const bool& keepOthers);
    void setVisibleResult(const bool& visible, const bool& keepOthers);
    void setVisibleBuyHeath(const bool& visible, const bool& keepOthers);
    // Shows `skeleton` playing `animation` (looping) at `position` (unless it is (0, 0)), or hides it.
    void setSkeletonState(const bool& visible, const std::string& skeleton, const std::string& animation,
                          const engine::Vec2& position);

    // The web-page box while it is shown; null otherwise.
    BoxWebContent* boxWebContent = nullptr;
    BoxMissionMap* boxMissionMap = nullptr;
    BoxBoosterItems* boxBoosterItems = nullptr;
    BoxResult* boxResult = nullptr;
    BoxPauseGame* boxPauseGame = nullptr;
    BoxIntroGame* boxIntroGame = nullptr;
};
