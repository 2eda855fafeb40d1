// The theme chooser of the map: five themes, the locked ones greyed.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class WButtonSprite;
class WSprite;

class BoxThemeSelect : public engine::Node {
public:
    static BoxThemeSelect* create();

    std::function<void()> onClose;

    // The node's visibility, then on show the refresh of its content.
    void setVisible(const bool& visible);
    void selectTheme(const int& theme);

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }

protected:
    BoxThemeSelect() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
};
