// The missions box: the eighteen fruit missions as rows with their progress, rewards and claim
// buttons, and two bobbing arrows that say there is more above or below. The rows are made for
// every showing and given back on hiding; they slide in only on the first showing of the run.
#pragma once

#include <functional>

#include "dialogs/DialogList.h"
#include "engine/scene/Node.h"

class WButtonSprite;
class WSprite;

class BoxHelp : public engine::Node {
public:
    static constexpr float kSlideStagger = 0.15f;

    static BoxHelp* create();

    std::function<void()> onClose;

    // The node's visibility; on show the rows are made, on hide given back.
    void setVisible(const bool& visible);
    void preloadListMission();
    // The arrows follow the list's scroll position while the box is shown.
    void update(float dt) override;

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }
    const DialogList& getList() const { return list_; }
    WSprite* getUpArrow() const { return upArrow_; }
    WSprite* getDownArrow() const { return downArrow_; }

protected:
    BoxHelp() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;

private:
    WSprite* addArrow(const engine::Vec2& position, float rotation, float bob);

    DialogList list_;
    WSprite* upArrow_ = nullptr;
    WSprite* downArrow_ = nullptr;
    bool firstFill_ = true;
};
