// The heads-up bar over every screen: money, lives, the sync indicator, the gift-video button,
// and the owner of every dialog box. One instance for the whole run, held by the root node.
#pragma once

#include "engine/scene/Node.h"

class BoxWebContent;

class TopLayer : public engine::Node {
public:
    // Created on first use (constructed, initialised, autoreleased); the root node holds it.
    static TopLayer* getInstance();

    // Slides the bar in after `delay` or out at once.
    void setVisibleShowHealth(const bool& show, const float& delay);
    // Fades the gift-video button in (when a video is ready) or out.
    void updateStateGiftVideo(const bool& show);
    // Slides the sync indicator in or out.
    void setSyncWifi(const bool& on);
    // Refreshes the money and lives shown.
    void updateInformation();
    void setVisibleBoxWebContent(const bool& visible, const bool& keepOthers);

    // The web-page box while it is shown; null otherwise.
    BoxWebContent* boxWebContent = nullptr;
};
