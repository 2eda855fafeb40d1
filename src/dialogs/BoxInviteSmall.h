// The small invite box that leads to the friend-invite list.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class WButtonSprite;
class WLabel;
class WSprite;

class BoxInviteSmall : public engine::Node {
public:
    static BoxInviteSmall* create();

    std::function<void()> onClose;
    // Set by the top bar when it makes the box: opens the friend-invite list.
    std::function<void()> onInvite;

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }
    WButtonSprite* getInviteButton() const { return inviteButton_; }
    WLabel* getNoticeLabel() const { return noticeLabel_; }

protected:
    BoxInviteSmall() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
    WButtonSprite* inviteButton_ = nullptr;
    WLabel* noticeLabel_ = nullptr;
};
