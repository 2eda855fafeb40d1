// One offer of the in-app store: the offer's picture from the server, its price text, the
// countdown of a timed offer and the buy button that hands the product code to the host.
// A plain node made for each fill of the store; its pooled parts go back with the list.
#pragma once

#include <utility>

#include "engine/scene/Node.h"
#include "state/StructInappPurchaseGift.h"

namespace engine {
class Label;
}
class WButtonSprite;
class WLabel;
class WSprite;

class ItemInappPurchase : public engine::Node {
public:
    // Built, shown, autoreleased; null when a part could not be made.
    static ItemInappPurchase* create();

    // Forgets the picture's pending download before the node leaves the scene.
    void onExit() override;
    virtual StructInappPurchaseGift getStructInappPurchaseGift() const { return gift_; }
    virtual void setStructInappPurchaseGift(StructInappPurchaseGift gift) { gift_ = std::move(gift); }

    // Fills the row from an offer; the offer's time left is bounded before the end time is set.
    void setInformation(const StructInappPurchaseGift& gift);
    // The time plate and the countdown text.
    void updateTime(float dt);
    // The node's visibility, then the countdown.
    void setVisible(const bool& visible);
    void onClick();
    void startEffect() {}

    // Milliseconds since the epoch at which the countdown reaches zero.
    double getEndTime() const { return endTime_; }
    WSprite* getBackground() const { return background_; }
    WSprite* getPicture() const { return picture_; }
    WSprite* getTimePlate() const { return timePlate_; }
    engine::Label* getPriceLabel() const { return priceLabel_; }
    WSprite* getBorder() const { return border_; }
    WButtonSprite* getBuyButton() const { return buyButton_; }
    WSprite* getUsdPicture() const { return usdPicture_; }
    WLabel* getTimeLabel() const { return timeLabel_; }

protected:
    ItemInappPurchase() = default;
    bool init() override;

private:
    StructInappPurchaseGift gift_;
    WSprite* background_ = nullptr;
    WSprite* picture_ = nullptr;
    WSprite* timePlate_ = nullptr;
    engine::Label* priceLabel_ = nullptr;
    WSprite* border_ = nullptr;
    WButtonSprite* buyButton_ = nullptr;
    WSprite* usdPicture_ = nullptr;
    WLabel* timeLabel_ = nullptr;
    double endTime_ = 0;
};
