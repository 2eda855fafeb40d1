// The host bridge: one typed wrapper per host method with the start-up and help-mode guards,
// the listener slots that screens fill for social results, and the dispatch of the host's
// callbacks, which arrive on any thread and are handled on the GL thread in posting order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "state/StructFriendFacebook.h"
#include "state/StructInappPurchaseGift.h"

// Analytics actions reported to the host.
enum ActionType : int {
    ACTION_LEVEL_FAILED = 0,
    ACTION_LEVEL_WON = 1,
    ACTION_PAUSE = 2,
    ACTION_GAME_READY = 3,
};

// Which host friend request the next result (code 5) answers.
enum RequestType : int {
    REQUEST_NONE = 0,
    REQUEST_INVITE = 1,
    REQUEST_SEND_LIVE = 6,
};

// Sent to the host as "%d".
enum FacebookRequestMailType : int {
    MAIL_ACCEPT = 0,
    MAIL_DISMISS = 3,
};

class WHelper {
public:
    static WHelper* getInstance();
    virtual ~WHelper() = default;

    virtual RequestType getRequestType() const { return requestType; }
    virtual void setRequestType(RequestType type) { requestType = type; }

    // Host methods.
    void loginFacebook();
    std::string getDevicesId();
    void actionType(const ActionType& action);
    void sendActionForGaming(const std::string& a, const std::string& b);
    void sendActionForPurchase(const std::string& text);
    void sendActionForTutorial(const std::string& text);
    void preloadAdmob();
    void preloadVideo(const std::string& id);
    void playVideo(const std::string& id);
    bool canPlayVideo(const std::string& id);
    void startLoadFriendInvite();
    void startLoadFriendPoke();
    void startLoadSendLive();
    void startLoadMail();
    void startLoadAllFriend();
    void purchase_buyItem(const std::string& productCode);
    void execute_mail(const std::string& a, const std::string& b, const FacebookRequestMailType& type);
    void buyFullHealth();
    void enableAdmob(const bool& enable);
    void onRestore();
    void onFeedback();
    void openFanpage();
    // The fan-page address handed to the host (a setting; "" until set).
    void setFanpageAddress(const std::string& address) { fanpageAddress = address; }
    void formatUrl(std::string& url);
    bool isNetworked();
    bool isFacebookLogined();

    // Invitations and life requests go to the host; other kinds are poke actions on the game server.
    void actionFriendInviteFacebook(const std::vector<StructFriendFacebook>& friends, const std::string& kind);
    // The product codes of every offer list; the host preloads nothing, so nothing happens.
    void setPreloadInappPurchase(std::vector<std::string> productCodes);

    // One host callback, on the GL thread.
    void callbackRequest(int code, std::string s1, std::string s2, std::string s3, std::string s4, std::string s5);

    // Listener slots; the last assignment wins.
    std::function<void(const bool& loggedIn)> loginListener;
    std::function<void()> secondListener;  // assigned and called by nothing
    std::function<void(const std::string& result)> inviteResultListener;
    std::function<void(const std::string& result)> sendLiveResultListener;
    std::function<void(const bool& result, const std::string& fbWasPoke)> pokeSetListener;
    std::function<void(const std::string& mailId, const bool& ok, const int& sign)> mailActionListener;
    std::function<void(const bool& ok)> newGameListener;
    std::function<void(const bool& ok, const StructInappPurchaseGift& offer)> timedOfferListener;
    std::function<void(const bool&)> pokeReplyOnce;
    std::function<void(const bool&)> clearPokeOnce;
    std::function<void()> splashListener;  // called by the splash hand-over when set

    // Test builds: back to the construction state (slots empty, logged in, no request type).
    static void resetForTests();

private:
    WHelper() = default;

    bool loggedIn = true;
    RequestType requestType = REQUEST_NONE;
    std::string fanpageAddress;
};

// The game's side of the host's native callback: copies the code and the five texts (a null
// text arrives as "") and posts WHelper::callbackRequest to the GL thread. Any thread.
void callbackRequestClient(int code, const std::string& s1, const std::string& s2, const std::string& s3,
                           const std::string& s4, const std::string& s5);
// Makes callbackRequestClient the handler of the host's callbacks.
void installHostCallback();
