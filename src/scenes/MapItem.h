// One level node of the world map: the frame button that takes taps, the level number and up to
// three star slots.
#pragma once

#include <array>
#include <functional>

#include "engine/scene/Node.h"

class WButtonSprite;
class WLabel;
class WSprite;

class MapItem : public engine::Node {
public:
    static MapItem* create();

    // big 1 picks the big frames and font, unlocked the open or the locked frame.
    void setType(const int& big, const bool& unlocked);
    void setNumberTarget(const int& level);
    void setNumberStar(const int& stars);
    void setShowStar(const bool& show);
    // The shown stars fly in from scale 0, each 0.2 s after the one before.
    void showEffectStar(const float& delay);

    virtual int getNumberStar() const { return numberStar; }
    virtual int getNumberTarget() const { return numberTarget; }
    virtual bool getShowStar() const { return showStar; }
    virtual int getType() const { return type; }

    WButtonSprite* getButton() const { return button_; }
    WLabel* getLabel() const { return label_; }
    WSprite* getStar(int i) const { return stars_[static_cast<std::size_t>(i)]; }

    // The node's own tap callback (empty unless set).
    std::function<void()> onTouch;

protected:
    MapItem() = default;
    bool init() override;

    WButtonSprite* button_ = nullptr;
    std::array<WSprite*, 3> stars_{};
    WLabel* label_ = nullptr;
    int numberStar = 0;
    int numberTarget = 0;
    bool showStar = false;
    int type = 0;  // 1 big unlocked, 2 normal unlocked, 3 big locked, 4 normal locked
};
