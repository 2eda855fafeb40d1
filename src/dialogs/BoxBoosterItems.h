// The booster shop: up to three offers of one item type, paid in beans or gold, each with its
// discount badge, and a button that plays a rewarded video for free beans. It has no setVisible
// of its own: every opener shows it through the top bar and then calls setTypeItemBuy.
//
// Usage (the after-close is set after the showing, which clears it):
//   top->setVisibleBoosterItem(true, false);
//   top->boxBoosterItems->setTypeItemBuy(ITEM_SUPPORT_3);
//   top->boxBoosterItems->onAfterClose = [] { ... };  // run once, by the close button
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/scene/Node.h"
#include "state/ItemType.h"
#include "state/StructBuyItemBooster.h"

namespace engine {
class Label;
}
class WButtonSprite;
class WLabel;
class WSprite;

class BoxBoosterItems : public engine::Node {
public:
    static constexpr int kOffers = 3;
    // The running shake carries this tag, so taps during it start no other.
    static constexpr int kShakeTag = 2;
    // The free-bean button's fade in carries this tag.
    static constexpr int kFadeTag = 1;
    // The free-bean button's opacity while no video is known to be ready (it takes no touch).
    static constexpr int kDimmedOpacity = 150;
    static constexpr float kFadeSeconds = 0.15f;

    static BoxBoosterItems* create();
    ~BoxBoosterItems() override;

    std::function<void()> onClose;
    // Taken out of the member by the close button before it runs, so it runs once per setting.
    std::function<void()> onAfterClose;
    std::function<void()> onAfterBuy;

    // Fills the shop for `type`; also the box's refresh after every showing.
    void setTypeItemBuy(const ItemType& type);
    // Buys offer `index` of the list (highest price first); beyond the list only the owned
    // count is refreshed.
    void onClick(const int& index);
    virtual ItemType getItemType() const;
    virtual std::vector<StructBuyItemBooster> getListBooster() const;

    WSprite* getBackground() const { return background_; }
    WSprite* getTitle() const { return title_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }
    WLabel* getTitleLabel() const { return titleLabel_; }
    WSprite* getItemFrame() const { return itemFrame_; }
    WSprite* getItemIcon() const { return itemIcon_; }
    WSprite* getCountPlate() const { return countPlate_; }
    WLabel* getCountLabel() const { return countLabel_; }
    WButtonSprite* getFreeBeanButton() const { return freeBeanButton_; }
    WButtonSprite* getOfferButton(int i) const { return offerButtons_.at(static_cast<std::size_t>(i)); }
    WSprite* getPilePicture(int i) const { return pilePictures_.at(static_cast<std::size_t>(i)); }
    WSprite* getLight(int i) const { return lights_.at(static_cast<std::size_t>(i)); }
    engine::Label* getAmountLabel(int i) const { return amountLabels_.at(static_cast<std::size_t>(i)); }
    WSprite* getBeanPicture(int i) const { return beanPictures_.at(static_cast<std::size_t>(i)); }
    engine::Label* getBeanAmountLabel(int i) const { return beanAmountLabels_.at(static_cast<std::size_t>(i)); }
    WLabel* getPriceLabel(int i) const { return priceLabels_.at(static_cast<std::size_t>(i)); }
    WLabel* getBadgeLabel(int i) const { return badgeLabels_.at(static_cast<std::size_t>(i)); }

protected:
    BoxBoosterItems() = default;
    bool init() override;

private:
    void buildItemFrame();
    void buildOffer(int i);
    void showOffer(int i, const StructBuyItemBooster& offer);
    void refreshCount();
    void close();
    void onFreeBean();
    void onBeanVideoReady();
    void shake();

    ItemType itemType_ = ITEM_BEAN;
    std::vector<StructBuyItemBooster> listBooster_;
    bool listening_ = false;
    // What the close button runs: onClose, then the after-close it takes out.
    std::function<void()> closeSequence_;

    WSprite* background_ = nullptr;
    WSprite* title_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
    WSprite* itemIcon_ = nullptr;
    std::array<WButtonSprite*, kOffers> offerButtons_{};
    WButtonSprite* freeBeanButton_ = nullptr;
    std::array<WLabel*, kOffers> priceLabels_{};
    std::array<WLabel*, kOffers> badgeLabels_{};
    std::array<engine::Label*, kOffers> amountLabels_{};
    std::array<WSprite*, kOffers> lights_{};
    std::array<engine::Label*, kOffers> beanAmountLabels_{};
    std::array<WSprite*, kOffers> beanPictures_{};
    WLabel* countLabel_ = nullptr;
    WSprite* countPlate_ = nullptr;
    WSprite* itemFrame_ = nullptr;
    std::array<WSprite*, kOffers> pilePictures_{};
    WLabel* titleLabel_ = nullptr;
};
