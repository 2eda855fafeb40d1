// The layer of toasts and notices above the top bar: reward and poke toasts, the mission
// banner, the paint splashes of pokes received, and the gate in front of a won frontier level
// (a level that is a multiple of 30 and the newest one counts only when the player is online,
// logged in and has no unanswered pokes, or pays to clear them). One instance for the whole
// run, held by the root node.
//
// Usage (the level hands its result over once per level and goes on from one of the two):
//   NotificationLayer::getInstance()->processShowResult(true, onWin, onLose, true);
// Exactly one of the two closures runs, once; until then the gate's notice takes every tap.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"
#include "state/StructMail.h"
#include "state/StructPokeMyServer.h"

namespace engine {
class ColorLayer;
class Event;
class Touch;
}  // namespace engine
class WButtonSprite;
class ItemPokeNotify;
class WLabel;

class NotificationLayer : public engine::Node {
public:
    static constexpr int MAX_PAINTS = 10;
    // The gold a clear of the pokes costs, and the level spacing of the frontier gate.
    static constexpr int CLEAR_PRICE = 20;
    static constexpr int GATE_SPACING = 30;
    // A child of the dim with this tag is on its way out.
    static constexpr int DISMISSED_TAG = 1;
    // Action tags on the layer of the gate's two reply time-outs.
    static constexpr int POKE_TIMEOUT_TAG = 301;
    static constexpr int CLEAR_TIMEOUT_TAG = 302;
    static constexpr std::uint8_t DIM_OPACITY = 150;

    // Created on first use (constructed, initialised, autoreleased); the root node holds it.
    static NotificationLayer* getInstance();
    ~NotificationLayer() override;

    // Toasts.
    void notificationAddVideoMoney(const int& n);
    void notificationAddMissionMoney(const int& n);
    void notificationAddPokeServer(const int& n);
    void notificationGetCombo(const std::string& kind);
    void action_buy_item_success(const int& price, const int& amount, const bool& byBean, const int& itemType);
    void action_poke_total(const int& count);
    void action_poke_me(float delay, const std::string& socialId, const std::string& text);
    void action_mission_success(const int& missionId);

    // New pokes of a poke reply: a summary toast on the first reply of the run, else splashes.
    void processShowPoke(const std::vector<StructPokeMyServer>& pokes);
    // Mails need no notice.
    void processShowPoke(const std::vector<StructMail>& mails);
    // The gate in front of a level's result (see the class comment).
    void processShowResult(bool show, std::function<void()> onContinue, std::function<void()> onCancel,
                           const bool& keepTap);

    void setVisiblePokeLayer(bool visible);
    // The mails, walked from the last, that are not held already.
    std::vector<StructMail> _filterMail(const std::vector<StructMail>& mails) const;
    void _setLayerColorVisible(const bool& visible);
    void _showBuyResetPoke(const bool& show);
    void _addPaint(const engine::Vec2& position, const std::string& id, const std::string& name);

    engine::ColorLayer* getOverlayDim() const { return overlayDim; }
    int getPaintCount() const { return paintCount; }
    WButtonSprite* getResetOkButton() const { return resetOkButton; }
    WButtonSprite* getResetCancelButton() const { return resetCancelButton; }
    WLabel* getWaitLabel() const { return waitLabel; }
    bool isGateWaiting() const { return static_cast<bool>(onContinue) || static_cast<bool>(onCancel); }

    std::vector<StructMail> heldMails;

protected:
    NotificationLayer();
    bool init() override;

private:
    bool onDimTouchBegan(engine::Touch* touch, engine::Event* event);
    // The gate again with the stored closures, not keeping the tap.
    void rerunGate();
    // `fn` wrapped so that it does nothing once a later gate run has started.
    std::function<void()> forThisRun(std::function<void()> fn) const;
    bool isCurrentRun(int run) const { return run == gateRun; }
    void endGate(bool won);
    void dismissNotices();
    // Stops the "connecting" wave and forgets the label (its owner gives it back).
    void stopConnecting();
    void slideInNotices();
    void addNoticeText(const std::string& key);
    void showCannotConnect();
    void onGateLoginTap();
    void onGatePokeReply(int run, bool ok);
    void onResetOk(int run);
    void onResetCancel(int run);
    void onInappClosedDuringGate(int run);
    void _clearPokeMe(bool okPressed, int run);
    void onClearPokeReply(int run, bool okPressed, bool replied);
    void setResetButtonsEnabled(bool enabled);
    void armTimeout(int tag, std::function<void()> onTimeout);
    void addLeftToast(const std::string& icon, const std::string& first, const std::string& second);
    ItemPokeNotify* makeToast(const std::string& socialId, const std::string& first, const std::string& second,
                              const std::string& icon);
    std::string text(const std::string& key) const;
    std::string formatted(const std::string& key, int n) const;

    engine::Size visibleSize;
    engine::ColorLayer* overlayDim = nullptr;
    int paintCount = 0;
    bool gateShow = false;
    std::function<void()> onContinue;
    std::function<void()> onCancel;
    std::function<void()> tapAction;
    // Counts the gate's runs; a closure made for an earlier run finds it changed.
    int gateRun = 0;
    WLabel* waitLabel = nullptr;
    WLabel* connectingLabel = nullptr;
    WButtonSprite* resetOkButton = nullptr;
    WButtonSprite* resetCancelButton = nullptr;
    // The store's own close while the gate has taken it over for its detour.
    std::function<void()> storeClose;
    bool storeCloseTaken = false;
};
