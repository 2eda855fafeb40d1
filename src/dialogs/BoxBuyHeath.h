// The lives box: one fixed real-money refill of every life, bought through the host's store,
// and a free heart for watching the lives video once the host reports one ready.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class SkeletonAnimationCustom;
class WButtonSprite;
class WLabel;
class WSprite;

class BoxBuyHeath : public engine::Node {
public:
    // The free heart takes taps only from this opacity on; below it stays dimmed.
    static constexpr int kDimmedOpacity = 150;
    // Action tag of the free heart's fade.
    static constexpr int kFadeTag = 1;
    static constexpr float kFadeSeconds = 0.15f;

    static BoxBuyHeath* create();
    ~BoxBuyHeath() override;

    std::function<void()> onClose;

    // The node's visibility; on show the free heart is dimmed until the lives video is ready.
    void setVisible(const bool& visible);

    WSprite* getBackground() const { return background_; }
    // The text picture over the heart.
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }
    WButtonSprite* getOkButton() const { return okButton_; }
    WButtonSprite* getFreeHeartButton() const { return freeHeartButton_; }
    WSprite* getPriceBox() const { return priceBox_; }
    WLabel* getPriceLabel() const { return priceLabel_; }
    WLabel* getCurrencyLabel() const { return currencyLabel_; }
    SkeletonAnimationCustom* getCat() const { return cat_; }

protected:
    BoxBuyHeath() = default;
    bool init() override;

private:
    void buildPrice(const engine::Vec2& size);
    void onOk();
    void onFreeHeart();
    void videoReady();

    WSprite* background_ = nullptr;
    WButtonSprite* freeHeartButton_ = nullptr;
    WSprite* title_ = nullptr;
    WSprite* priceBox_ = nullptr;
    WLabel* priceLabel_ = nullptr;
    WLabel* currencyLabel_ = nullptr;
    WButtonSprite* okButton_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
    SkeletonAnimationCustom* cat_ = nullptr;
};
