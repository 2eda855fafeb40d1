// The lives box: refill the lives or ask friends for one.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class WButtonSprite;
class WSprite;

class BoxBuyHeath : public engine::Node {
public:
    static BoxBuyHeath* create();

    std::function<void()> onClose;

    // The node's visibility, then on show the refresh of its content.
    void setVisible(const bool& visible);

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }

protected:
    BoxBuyHeath() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
};
