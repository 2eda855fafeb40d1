// One mission row: the mission's icon (which starts its help level), title, text, fruit, what is
// left to collect, the reward and the claim button. The missions box lists them (type 1); a help
// level shows one as its mission panel (type 2), with only the mission's texts.
#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"
#include "state/StructHelp.h"

class FruitSprite;
class WButtonSprite;
class WLabel;
class WSprite;

class ItemHelp : public engine::Node {
public:
    static constexpr int kInBox = 1;
    static constexpr int kInLevel = 2;
    // The slide-in's action tag and its travel from the right.
    static constexpr int kSlideTag = 2;
    static constexpr float kSlideDistance = 1000.0f;
    static constexpr float kSlideSeconds = 0.25f;

    static ItemHelp* create(const int& type);

    // Remembers the position as the row's place, then moves there.
    void setPosition(const engine::Vec2& position) override;
    using engine::Node::setPosition;
    virtual int getType() const { return type; }
    virtual void setType(int value) { type = value; }
    virtual engine::Vec2 getPosOrigin() const { return posOrigin; }

    // Fills the row; with `inGame` the progress part is left as it is (the level's use).
    void setMissionInformation(const StructHelp& help, const bool& inGame);
    // Slides the row in from the right to its place after `delay`.
    void playEffect(const float& delay);

    const StructHelp& getHelp() const { return help; }
    WSprite* getBackground() const { return background; }

    // Public: the level hides some of them on its mission panel.
    WButtonSprite* iconButton = nullptr;
    WLabel* titleLabel = nullptr;
    WLabel* leftLabel = nullptr;
    WLabel* contentLabel = nullptr;
    WLabel* rewardLabel = nullptr;
    FruitSprite* fruit = nullptr;
    WSprite* viewTaskPicture = nullptr;
    WLabel* giftLabel = nullptr;
    WSprite* beanIcon = nullptr;
    WSprite* completePicture = nullptr;
    WButtonSprite* rewardButton = nullptr;

protected:
    ItemHelp() = default;
    bool init() override;

private:
    void addFruit(int id);
    void onIcon();
    void onClaim();
    // Where the running slide ends, or the row's place when none runs.
    engine::Vec2 slideEnd() const;

    int type = kInBox;
    engine::Vec2 posOrigin;
    WSprite* background = nullptr;
    StructHelp help{-1, 0, 0, 0, 0};
    engine::Vec2 slideTarget_;
};
