// The received pokes, newest on top; pokes that arrive while the box exists slide in from the
// top, shown or not.
#pragma once

#include <functional>
#include <vector>

#include "dialogs/DialogFrame.h"
#include "dialogs/DialogList.h"
#include "engine/scene/Node.h"
#include "state/StructPokeMyServer.h"

class ItemPokeFriend;
class WButtonSprite;
class WSprite;

class BoxPokeList : public engine::Node {
public:
    // Each new poke's slide takes this long per slot it travels past the newest.
    static constexpr float kSlideStep = 0.1f;

    static BoxPokeList* create();
    ~BoxPokeList() override;

    std::function<void()> onClose;

    // The node's visibility, then on show the refresh of its content.
    void setVisible(const bool& visible);
    void preloadContent();
    void changeContent(const std::vector<StructPokeMyServer>& newPokes);

    // The listed rows, newest first.
    std::vector<ItemPokeFriend*> rows() const;
    engine::ScrollView* getScrollView() const { return list_.scrollView(); }
    WSprite* getOfflinePicture() const { return offlinePicture_; }
    WButtonSprite* getLoginButton() const { return gate_.button; }
    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }

protected:
    BoxPokeList() = default;
    bool init() override;

private:
    ItemPokeFriend* makeRow(const StructPokeMyServer& poke, std::size_t index);

    DialogList list_;
    LoginGate gate_;
    WSprite* offlinePicture_ = nullptr;
    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
};
