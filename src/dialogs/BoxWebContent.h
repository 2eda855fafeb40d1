// A page of the web in an embedded web view under a close button.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

class WButtonSprite;
class WSprite;

class BoxWebContent : public engine::Node {
public:
    static BoxWebContent* create();

    std::function<void()> onClose;

    void setContent(const std::string& url);

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }

protected:
    BoxWebContent() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
};
