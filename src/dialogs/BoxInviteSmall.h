// The small invite box that leads to the friend-invite list.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class WButtonSprite;
class WSprite;

class BoxInviteSmall : public engine::Node {
public:
    static BoxInviteSmall* create();

    std::function<void()> onClose;
    std::function<void()> onInvite;


    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }

protected:
    BoxInviteSmall() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
};
