// The panel that tells the player how a store purchase ended: the title, the item bought with
// a cross over it when nothing was bought, and the message. A tap anywhere closes it once its
// fade-in has ended; it swallows every tap while it fades.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Size.h"
#include "engine/scene/Node.h"
#include "scenes/PurchaseStateType.h"

namespace engine {
class ColorLayer;
class Event;
class Touch;
}  // namespace engine
class WLabel;
class WSprite;

class PurchaseLayer : public engine::Node {
public:
    static constexpr std::uint8_t DIM_OPACITY = 150;
    static constexpr float DIM_SECONDS = 0.4f;
    static constexpr float SLIDE_SECONDS = 0.5f;
    static constexpr float FADE_SECONDS = 0.3f;

    // Invisible until a state is set.
    static PurchaseLayer* create();

    void setContentText(const std::string& text);
    // 1 gold, 2 lives; any other value keeps the icon.
    void setTypeItem(const int& type);
    // The frames of the state, then the panel slides in; an unknown state only shows it.
    void setPurchaseState(const PurchaseStateType& state);
    void setVisibleEffect(const bool& show);

    engine::ColorLayer* getPanelDim() const { return panelDim; }
    WSprite* getPanel() const { return panel; }
    WSprite* getStateTitle() const { return stateTitle; }
    WSprite* getBurstSprite() const { return burstSprite; }
    WSprite* getCrossSprite() const { return crossSprite; }
    WSprite* getItemIcon() const { return itemIcon; }
    WLabel* getMessageLabel() const { return messageLabel; }

protected:
    PurchaseLayer() = default;
    bool init() override;

private:
    bool onDimTouched(engine::Touch* touch, engine::Event* event);

    engine::ColorLayer* panelDim = nullptr;
    WSprite* panel = nullptr;
    WSprite* burstSprite = nullptr;
    WSprite* stateTitle = nullptr;
    WLabel* messageLabel = nullptr;
    WSprite* crossSprite = nullptr;
    WSprite* itemIcon = nullptr;
    engine::Size visibleSize;
};
