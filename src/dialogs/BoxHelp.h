// The missions box: the list of missions with their progress and rewards.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class WButtonSprite;
class WSprite;

class BoxHelp : public engine::Node {
public:
    static BoxHelp* create();

    std::function<void()> onClose;

    // The node's visibility, then on show the refresh of its content.
    void setVisible(const bool& visible);
    void preloadListMission();

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }

protected:
    BoxHelp() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
};
