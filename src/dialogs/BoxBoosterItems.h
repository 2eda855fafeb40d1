// The booster shop: three offers of one booster type, paid in beans or gold.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Node.h"
#include "state/ItemType.h"
#include "state/StructBuyItemBooster.h"

class WButtonSprite;
class WSprite;

class BoxBoosterItems : public engine::Node {
public:
    static BoxBoosterItems* create();

    std::function<void()> onClose;
    std::function<void()> onAfterClose;
    std::function<void()> onAfterBuy;

    void setTypeItemBuy(const ItemType& type);
    void onClick(const int& index);
    virtual ItemType getItemType() const;
    virtual std::vector<StructBuyItemBooster> getListBooster() const;

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }

protected:
    BoxBoosterItems() = default;
    bool init() override;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
};
