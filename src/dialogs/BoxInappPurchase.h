// The in-app store: a horizontal list of gold offers.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Node.h"
#include "state/StructInappPurchaseGift.h"

class WButtonSprite;
class WSprite;

class BoxInappPurchase : public engine::Node {
public:
    static BoxInappPurchase* create();

    std::function<void()> onClose;

    // The node's visibility, then on show the refresh of its content.
    void setVisible(const bool& visible);
    void showProcess(const bool& show);
    void preloadListenser(const bool& ok, const std::vector<StructInappPurchaseGift>& offers);

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }

protected:
    BoxInappPurchase() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
};
