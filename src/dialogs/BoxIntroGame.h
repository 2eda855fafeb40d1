// The level intro: the level's collection targets as pictures with their counts, and continue.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/RefVector.h"
#include "engine/scene/Node.h"
#include "gameplay/StructMission.h"

class FruitSprite;
class WButtonSprite;
class WSprite;

class BoxIntroGame : public engine::Node {
public:
    static BoxIntroGame* create();
    ~BoxIntroGame() override;

    std::function<void()> onClose;  // continue

    void setMission(std::vector<StructMission> missions);
    // A copy: the caller's vector holds its own references.
    engine::RefVector<FruitSprite> getListObject() const;

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getContinueButton() const { return continueButton_; }
    engine::Node* getMissionNode() const { return missionNode_; }

protected:
    BoxIntroGame() = default;
    bool init() override;

private:
    engine::Node* missionNode_ = nullptr;
    engine::RefVector<FruitSprite> listObject_;
    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* continueButton_ = nullptr;
};
