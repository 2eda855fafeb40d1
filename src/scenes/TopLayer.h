// The heads-up bar over every screen: money, lives, the sync indicator, the gift-video button,
// and the owner of every dialog box. One instance for the whole run, held by the root node.
//
// Usage (boxes are made on their first showing and kept; a close hides every box):
//   TopLayer* top = TopLayer::getInstance();
//   top->setVisibleInapp(true, false);    // hides whatever else is up, slides the store in
//   top->boxInappPurchase->onClose = ...; // a caller may take the close over for a while
//   top->setVisibleAll(false);            // every box out, the dim faded to 0
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"
#include "scenes/PurchaseStateType.h"

namespace engine {
class ColorLayer;
class Label;
class Touch;
class Event;
}  // namespace engine
class BoxBoosterItems;
class BoxBuyHeath;
class BoxBuyMoves;
class BoxHelp;
class BoxInappPurchase;
class BoxIntroGame;
class BoxInviteBig;
class BoxInviteSmall;
class BoxMail;
class BoxMissionMap;
class BoxNewGame;
class BoxPauseGame;
class BoxPokeFriend;
class BoxPokeList;
class BoxQuitLevel;
class BoxResult;
class BoxSendLive;
class BoxThemeSelect;
class BoxWebContent;
class PurchaseLayer;
class SkeletonAnimationCustom;
class WButtonSprite;
class WLabel;
class WSprite;

class TopLayer : public engine::Node {
public:
    // The bar's tag while it is in or out; any other value means it has not been placed yet.
    static constexpr int BAR_SHOWN = 1;
    static constexpr int BAR_HIDDEN = 2;
    static constexpr int Z_BAR = 0;
    static constexpr int Z_MAP_PANEL = 100;
    static constexpr int Z_DIM = 150;
    static constexpr int Z_BOX = 200;
    static constexpr int Z_PURCHASE = 200;
    static constexpr int Z_PURCHASE_RAISED = 250;
    static constexpr int Z_GIFT_VIDEO = 201;
    static constexpr int Z_SKELETON = 999;
    static constexpr std::uint8_t DIM_OPACITY = 150;
    static constexpr float SLIDE_SECONDS = 0.3f;
    // Action tag of the sync indicator's move and of the gift button's fade.
    static constexpr int MOTION_TAG = 1;
    static constexpr const char* REFRESH_KEY = "updateInformation";

    // Created on first use (constructed, initialised, autoreleased); the root node holds it.
    static TopLayer* getInstance();
    // The layer when it exists; never creates it.
    static TopLayer* existingInstance();
    ~TopLayer() override;

    // Slides the bar in after `delay` or out at once.
    void setVisibleShowHealth(const bool& show, const float& delay);
    // Fades the gift-video button in (when a video is ready) or out.
    void updateStateGiftVideo(const bool& show);
    // Slides the sync indicator in or out.
    void setSyncWifi(const bool& on);
    // Refreshes the money and lives shown.
    void updateInformation();
    void setSkeletonState(const bool& visible, const std::string& skeleton, const std::string& animation,
                          const engine::Vec2& position);
    void setContentPurchase(const std::string& text);
    void setPurchaseState(const PurchaseStateType& state);

    // One setter per box: show it (hiding every other first unless `keepOthers`) or hide it.
    void setVisibleInapp(const bool& visible, const bool& keepOthers);
    void setVisibleInformationMap(const bool& visible, const bool& keepOthers);
    void setVisibleSendLive(const bool& visible, const bool& keepOthers);
    void setVisiblePokeFriend(const bool& visible, const bool& keepOthers);
    void setVisibleInviteSmall(const bool& visible, const bool& keepOthers);
    // The settings box is never shown from here.
    void setVisibleSetting(const bool& visible, const bool& keepOthers);
    void setVisibleNewGame(const bool& visible, const bool& keepOthers);
    void setVisibleMail(const bool& visible, const bool& keepOthers);
    void setVisibleInviteBig(const bool& visible, const bool& keepOthers);
    void setVisibleResult(const bool& visible, const bool& keepOthers);
    void setVisibleBoosterItem(const bool& visible, const bool& keepOthers);
    void setVisibleBuyMoves(const bool& visible, const bool& keepOthers);
    void setVisibleQuitLevel(const bool& visible, const bool& keepOthers);
    void setVisiblePauseGame(const bool& visible, const bool& keepOthers);
    void setVisibleIntroGame(const bool& visible, const bool& keepOthers);
    void setVisibleHelp(const bool& visible, const bool& keepOthers);
    void setVisibleBuyHeath(const bool& visible, const bool& keepOthers);
    void setVisiblePokeList(const bool& visible, const bool& keepOthers);
    void setVisibleThemeSelect(const bool& visible, const bool& keepOthers);
    void setVisibleBoxWebContent(const bool& visible, const bool& keepOthers);
    // Every setter above in turn, keeping the others; used with false to clear the screen.
    void setVisibleAll(const bool& visible);

    // The level-information box's play and the small invite box's invite.
    void onPlayMissionMap();
    void openInviteBig();
    // The panels' and the gift button's taps.
    void onLivesPanel();
    void onFreeMoneyPanel();
    void onPaidMoneyPanel();
    void onGiftVideo();

    engine::ColorLayer* getDimLayer() const { return dimLayer; }
    WSprite* getTopBar() const { return topBar; }
    WSprite* getSyncIndicator() const { return syncIndicator; }
    PurchaseLayer* getPurchaseLayer() const { return purchaseLayer; }
    WSprite* getLivesPanel() const { return livesPanel; }
    WSprite* getFreeMoneyPanel() const { return freeMoneyPanel; }
    WSprite* getPaidMoneyPanel() const { return paidMoneyPanel; }
    WSprite* getCloudCover() const { return cloudCover; }
    WButtonSprite* getLivesPlusButton() const { return livesPlusButton; }
    WButtonSprite* getGiftVideoButton() const { return giftVideoButton; }
    WLabel* getLivesText() const { return livesText; }
    WLabel* getFreeMoneyLabel() const { return freeMoneyLabel; }
    WLabel* getPaidMoneyLabel() const { return paidMoneyLabel; }
    engine::Label* getLivesCountLabel() const { return livesCountLabel; }
    SkeletonAnimationCustom* getResultSkeleton() const { return resultSkeleton; }
    const std::string& getPurchaseMessage() const { return purchaseMessage; }
    bool isTall() const;

    // The boxes, each null until first shown (the web-page box: while it is shown).
    BoxInappPurchase* boxInappPurchase = nullptr;
    BoxMissionMap* boxMissionMap = nullptr;
    BoxSendLive* boxSendLive = nullptr;
    BoxPokeFriend* boxPokeFriend = nullptr;
    BoxInviteSmall* boxInviteSmall = nullptr;
    BoxBoosterItems* boxBoosterItems = nullptr;
    BoxInviteBig* boxInviteBig = nullptr;
    BoxNewGame* boxNewGame = nullptr;
    BoxResult* boxResult = nullptr;
    BoxMail* boxMail = nullptr;
    BoxBuyMoves* boxBuyMoves = nullptr;
    BoxQuitLevel* boxQuitLevel = nullptr;
    BoxPauseGame* boxPauseGame = nullptr;
    BoxIntroGame* boxIntroGame = nullptr;
    BoxBuyHeath* boxBuyHeath = nullptr;
    BoxPokeList* boxPokeList = nullptr;
    BoxHelp* boxHelp = nullptr;
    BoxThemeSelect* boxThemeSelect = nullptr;
    // The web-page box while it is shown; null otherwise.
    BoxWebContent* boxWebContent = nullptr;

protected:
    TopLayer();
    bool init() override;

private:
    // Where a box stands when shown and how it is made; one row per setter.
    struct BoxPlace {
        bool lowered;   // centre - H/20 instead of the centre
        bool scaled;    // by the settings' scale
        bool giveBack;  // given back to the pools after its slide-out, so rebuilt for every showing
    };
    static constexpr BoxPlace LOWERED{true, true, false};
    static constexpr BoxPlace CENTRED{false, true, false};
    static constexpr BoxPlace WEB_PAGE{false, false, true};
    // The one show-and-hide of every box; `close` (the box's own setter hiding everything) is
    // bound as the box's onClose when the box is made.
    template <class Box>
    void showOrHide(Box*& member, const BoxPlace& place, const bool& visible, const bool& keepOthers,
                    const std::function<void()>& close);
    template <class Box>
    Box* createBox(Box*& member, const BoxPlace& place, const std::function<void()>& close);
    engine::Vec2 hiddenPosition() const;
    engine::Vec2 shownPosition(const BoxPlace& place) const;
    void fadeDim(std::uint8_t opacity);
    bool onDimTouchBegan(engine::Touch* touch, engine::Event* event);
    WSprite* addPanel(float x, const std::function<void()>& handler, WSprite*& icon, const char* iconImage,
                      WButtonSprite** plus, WLabel*& label, const std::string& text);
    void rollMoney(WLabel* label, int balance);
    void registerHooks();

    engine::ColorLayer* dimLayer = nullptr;
    engine::Size visibleSize;
    WSprite* syncIndicator = nullptr;
    PurchaseLayer* purchaseLayer = nullptr;
    WSprite* topBar = nullptr;
    WSprite* cloudCover = nullptr;
    WSprite* livesPanel = nullptr;
    WSprite* freeMoneyPanel = nullptr;
    WSprite* paidMoneyPanel = nullptr;
    WLabel* livesText = nullptr;
    WLabel* freeMoneyLabel = nullptr;
    WLabel* paidMoneyLabel = nullptr;
    engine::Label* livesCountLabel = nullptr;
    WSprite* livesIcon = nullptr;
    WSprite* freeMoneyIcon = nullptr;
    WSprite* paidMoneyIcon = nullptr;
    int initialFreeMoney = 0;
    int initialPaidMoney = 0;
    WButtonSprite* livesPlusButton = nullptr;
    WButtonSprite* giftVideoButton = nullptr;
    SkeletonAnimationCustom* resultSkeleton = nullptr;
    std::string purchaseMessage;
};
