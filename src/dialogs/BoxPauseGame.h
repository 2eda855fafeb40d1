// The in-level pause box: the home screen's picture group, the sound and music switches,
// resume and quit.
#pragma once

#include <functional>

#include "dialogs/VolumeSwitches.h"
#include "engine/scene/Node.h"

class WButtonSprite;
class WLabel;
class WSprite;

class BoxPauseGame : public engine::Node {
public:
    static BoxPauseGame* create();

    std::function<void()> onClose;  // resume
    std::function<void()> onQuit;

    // The node's visibility, then on show both switches from the stored volumes.
    void setVisible(const bool& visible);
    void updateState(WButtonSprite* button, const int& which);

    WSprite* getBackground() const { return background_; }
    WButtonSprite* getResumeButton() const { return resumeButton_; }
    WButtonSprite* getQuitButton() const { return quitButton_; }
    WButtonSprite* getSoundButton() const { return switches_.soundButton; }
    WButtonSprite* getMusicButton() const { return switches_.musicButton; }
    WLabel* getSoundLabel() const { return switches_.soundLabel; }
    WLabel* getMusicLabel() const { return switches_.musicLabel; }

protected:
    BoxPauseGame() = default;
    bool init() override;

private:
    VolumeSwitches switches_;
    WSprite* background_ = nullptr;
    WButtonSprite* resumeButton_ = nullptr;
    WButtonSprite* quitButton_ = nullptr;
};
