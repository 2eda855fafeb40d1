// The poke list: pick social friends and poke them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogs/FriendPickList.h"
#include "engine/scene/Node.h"
#include "state/StructFriendFacebook.h"

class WButtonSprite;
class WSprite;

class BoxPokeFriend : public engine::Node {
public:
    static BoxPokeFriend* create();
    ~BoxPokeFriend() override;

    std::function<void()> onClose;

    // The node's visibility, then on show the refresh of its content.
    void setVisible(const bool& visible);
    void showProcess(const bool& show);
    void preloadListFriendSendLive(const std::vector<StructFriendFacebook>& friends);
    void selectAllClick();
    void sending();
    void pokeSuccess(const bool& ok, const std::string& ids);

    // Updates the rows' culling every frame.
    void update(float dt) override;

    // The list, its buttons and labels, for the screens' and tests' reading.
    const FriendPickList& picker() const { return picker_; }
    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }

protected:
    BoxPokeFriend() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
    FriendPickList picker_;
};
