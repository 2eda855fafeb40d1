// The cross-promotion box: another game of the studio with a link to it, filled from the game
// server's promotion record. Only a plain web address is offered as a link.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "state/StructNewGame.h"

class WButtonSprite;
class WLabel;
class WSprite;

class BoxNewGame : public engine::Node {
public:
    static constexpr float kContentFade = 0.3f;

    static BoxNewGame* create();

    std::function<void()> onClose;

    // The node's visibility, then on show the refresh of its content.
    void setVisible(const bool& visible);
    void setInformation(const StructNewGame& game);

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }
    WSprite* getPicture() const { return picture_; }
    WLabel* getContentLabel() const { return contentLabel_; }
    WButtonSprite* getPlayButton() const { return playButton_; }
    WSprite* getOfflinePicture() const { return offlinePicture_; }

protected:
    BoxNewGame() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;

private:
    void openLink() const;

    WSprite* picture_ = nullptr;
    WLabel* contentLabel_ = nullptr;
    WButtonSprite* playButton_ = nullptr;
    WSprite* offlinePicture_ = nullptr;
    std::string link_;
};
