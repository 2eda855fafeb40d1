// The received pokes, each with a poke back.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Node.h"
#include "state/StructPokeMyServer.h"

class WButtonSprite;
class WSprite;

class BoxPokeList : public engine::Node {
public:
    static BoxPokeList* create();

    std::function<void()> onClose;

    // The node's visibility, then on show the refresh of its content.
    void setVisible(const bool& visible);
    void preloadContent();
    void changeContent(const std::vector<StructPokeMyServer>& newPokes);

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }

protected:
    BoxPokeList() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
};
