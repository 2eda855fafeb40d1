// The map's side panel: it slides in from the left edge with the player's picture, name, level
// and pokes left and four menu buttons. Not a pop-up box: the map owns and places it.
#pragma once

#include <functional>

#include "engine/math/Size.h"
#include "engine/scene/Node.h"

class AvatarObj;
class WLabel;
class WSprite;

class BoxSettingSlide : public engine::Node {
public:
    // The panel's x when closed; open it stands at 0.
    static constexpr float kClosedX = -570.0f;

    static BoxSettingSlide* create();

    void showContent(const bool& show, const bool& animate);
    virtual bool getContentShow() const;
    void reloadContent();

    std::function<void()> onSlideTheme;
    std::function<void()> onSlideFirst;
    std::function<void()> onSlideHome;
    std::function<void()> onSlidePage;

    WSprite* getPanel() const { return panel_; }

protected:
    BoxSettingSlide() = default;
    bool init() override;

    WSprite* panel_ = nullptr;
    engine::Size visibleSize_;
    AvatarObj* picture_ = nullptr;
    WLabel* nameLabel_ = nullptr;
    WLabel* pokesLabel_ = nullptr;
    WLabel* levelLabel_ = nullptr;
    bool contentShow = true;
};
