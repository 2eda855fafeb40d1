// The settings box: the sound and music switches and a home button, with the chicken.
#pragma once

#include <functional>

#include "dialogs/VolumeSwitches.h"
#include "engine/scene/Node.h"

class SkeletonAnimationCustom;
class WButtonSprite;
class WLabel;
class WSprite;

class BoxSetting : public engine::Node {
public:
    static BoxSetting* create();

    std::function<void()> onClose;
    std::function<void()> onHome;

    // The node's visibility, then on show both switches from the stored volumes.
    void setVisible(const bool& visible);
    void updateState(WButtonSprite* button, const int& which);

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }
    WButtonSprite* getHomeButton() const { return homeButton_; }
    SkeletonAnimationCustom* getChicken() const { return chicken_; }
    WButtonSprite* getSoundButton() const { return switches_.soundButton; }
    WButtonSprite* getMusicButton() const { return switches_.musicButton; }
    WLabel* getSoundLabel() const { return switches_.soundLabel; }
    WLabel* getMusicLabel() const { return switches_.musicLabel; }

protected:
    BoxSetting() = default;
    bool init() override;

private:
    VolumeSwitches switches_;
    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
    WButtonSprite* homeButton_ = nullptr;
    SkeletonAnimationCustom* chicken_ = nullptr;
};
