// The map's side panel: it slides in from the left edge with the player's picture, name, level
// and pokes left and four menu buttons. Not a pop-up box: the map owns and places it.
//
// Usage (as the map does):
//   BoxSettingSlide* panel = BoxSettingSlide::create();
//   TopLayer::getInstance()->addChild(panel, TopLayer::Z_MAP_PANEL);
//   panel->showContent(false, false);  // starts closed, its handle showing at the left edge
//   panel->onSlideTheme = [] { TopLayer::getInstance()->setVisibleThemeSelect(true, false); };
//   panel->reloadContent();
#pragma once

#include <array>
#include <functional>

#include "engine/math/Size.h"
#include "engine/scene/Node.h"

class AvatarObj;
class WButtonSprite;
class WLabel;
class WSprite;

class BoxSettingSlide : public engine::Node {
public:
    // The panel's x when closed; open it stands at 0.
    static constexpr float kClosedX = -570.0f;
    static constexpr float kSlideSeconds = 0.3f;
    // Menu buttons from the bottom: home, page, theme and the hidden first one.
    enum MenuButton { kHome, kPage, kTheme, kFirst, kMenuButtons };

    static BoxSettingSlide* create();

    void showContent(const bool& show, const bool& animate);
    virtual bool getContentShow() const;
    void reloadContent();

    std::function<void()> onSlideTheme;
    std::function<void()> onSlideFirst;
    std::function<void()> onSlideHome;
    std::function<void()> onSlidePage;

    WSprite* getPanel() const { return panel_; }
    WButtonSprite* getHandle() const { return handle_; }
    WButtonSprite* getMenuButton(MenuButton which) const { return buttons_.at(static_cast<std::size_t>(which)); }
    WSprite* getCard() const { return card_; }
    WSprite* getTitle() const { return title_; }
    AvatarObj* getPicture() const { return picture_; }
    WLabel* getNameLabel() const { return nameLabel_; }
    WLabel* getPokesLabel() const { return pokesLabel_; }
    WLabel* getLevelLabel() const { return levelLabel_; }
    WLabel* getPokesCaption() const { return pokesCaption_; }
    WLabel* getLevelCaption() const { return levelCaption_; }
    // The panel sprite still runs its slide.
    bool isMoving() const;

protected:
    BoxSettingSlide() = default;
    bool init() override;

private:
    void addCard(float tallDrop);
    void addMenuButton(MenuButton which, const char* image, float y, std::function<void()>* callback);
    // Every touch that reaches the panel node itself: none of its parts took it.
    bool takesTouch();

    WSprite* panel_ = nullptr;
    engine::Size visibleSize_;
    AvatarObj* picture_ = nullptr;
    WLabel* nameLabel_ = nullptr;
    WLabel* pokesLabel_ = nullptr;
    WLabel* levelLabel_ = nullptr;
    bool contentShow = true;

    WButtonSprite* handle_ = nullptr;
    WSprite* card_ = nullptr;
    WSprite* title_ = nullptr;
    WLabel* pokesCaption_ = nullptr;
    WLabel* levelCaption_ = nullptr;
    std::array<WButtonSprite*, kMenuButtons> buttons_{};
};
