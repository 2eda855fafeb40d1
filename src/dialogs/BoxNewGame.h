// The cross-promotion box: another game of the studio with a link to it.
#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "state/StructNewGame.h"

class WButtonSprite;
class WSprite;

class BoxNewGame : public engine::Node {
public:
    static BoxNewGame* create();

    std::function<void()> onClose;

    // The node's visibility, then on show the refresh of its content.
    void setVisible(const bool& visible);
    void setInformation(const StructNewGame& game);

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }

protected:
    BoxNewGame() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
};
