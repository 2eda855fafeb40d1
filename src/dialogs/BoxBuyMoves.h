// The out-of-moves offer: a sample task list with marks and counts and a buy button.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Node.h"
#include "gameplay/StructMission.h"

class WButtonSprite;
class WSprite;

class BoxBuyMoves : public engine::Node {
public:
    static BoxBuyMoves* create();

    std::function<void()> onClose;

    // Pictures, marks and "done/target" counts of the tasks, side by side on a 600-point row.
    void setMission(std::vector<StructMission> missions);

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }
    WButtonSprite* getBuyButton() const { return buyButton_; }
    engine::Node* getMissionNode() const { return missionNode_; }

protected:
    BoxBuyMoves() = default;
    bool init() override;

private:
    engine::Node* missionNode_ = nullptr;
    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
    WButtonSprite* buyButton_ = nullptr;
};
