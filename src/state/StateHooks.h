// Calls from the game state into the screens and services built over it. Each slot is filled
// by its owner (the root node, the notification layer, the top bar, the server client, the host
// bridge, the audio facade); an empty slot does nothing, which is also what the game does when
// the root node is not on the running scene.
//
// Usage: the owner fills its slots when it comes up and empties them when it goes; the state
// calls through callHook(), which does nothing for an empty slot.
//   StateHooks& hooks = StateHooks::get();
//   hooks.updateMoney = [this] { refreshMoney(); };          // the root node, in its init()
//   hooks.setSyncWifi = [this](bool on) { showSync(on); };   // the top bar
//   callHook(hooks.updateMoney);                             // the state, after a purchase
//   hooks.updateMoney = nullptr;                             // the root node, on its exit
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "state/StructMail.h"
#include "state/StructPokeMyServer.h"

struct StateHooks {
    // Root node.
    std::function<void()> updateMoney;
    std::function<void()> updateMap;
    std::function<void()> updateMail;
    std::function<void()> updatePoke;
    std::function<void(const std::string& digits)> setListStar;
    std::function<void()> reloadContent;
    std::function<void()> updateForNumberMap;
    std::function<void(const std::string& friends)> setListFriend;

    // Top bar's sync indicator.
    std::function<void(bool on)> setSyncWifi;

    // Notification layer.
    std::function<void(int added)> notificationAddPokeServer;
    std::function<void(int missionId)> actionMissionSuccess;
    std::function<void(int amount)> notificationAddVideoMoney;
    std::function<void(const std::vector<StructPokeMyServer>& pokes)> processShowPoke;
    std::function<void(const std::vector<StructMail>& mails)> processShowMail;
    std::function<void(const std::string& kind)> notificationGetCombo;

    // Top bar's purchase panel.
    std::function<void(int state)> setPurchaseState;
    std::function<void(const std::string& text)> setContentPurchase;

    // Server client and data hub.
    std::function<void(bool silent)> getAllInformation;
    std::function<void()> preloadFriendPokeFacebook;

    // Host bridge, rewarded videos (by host video id). An empty canPlayVideo reads false.
    std::function<void(const std::string& id)> preloadVideo;
    std::function<void(const std::string& id)> playVideo;
    std::function<bool(const std::string& id)> canPlayVideo;

    static StateHooks& get();
    // Empties every slot.
    void clear();
};

// Runs a slot when it is filled.
template <typename Fn, typename... Args>
inline void callHook(const Fn& fn, Args&&... args) {
    if (fn) fn(std::forward<Args>(args)...);
}
