// The confirmation that leaving a level costs a life: OK and Cancel.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class WButtonSprite;
class WSprite;

class BoxQuitLevel : public engine::Node {
public:
    static BoxQuitLevel* create();

    // The buttons are given the addresses of these two members in init(), while both are still
    // empty, so assign to them in place.
    std::function<void()> onClose;  // cancel
    std::function<void()> onOk;

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getOkButton() const { return okButton_; }
    WButtonSprite* getCancelButton() const { return cancelButton_; }

protected:
    BoxQuitLevel() = default;
    bool init() override;

private:
    // Plain pointers that this class never deletes; they stay null until init() fills them in.
    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* okButton_ = nullptr;
    WButtonSprite* cancelButton_ = nullptr;
};
