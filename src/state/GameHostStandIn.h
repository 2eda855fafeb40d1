// The host activity's game-level behaviour played on the engine's in-process host stand-in, for
// the tests and the desktop host: default answers, and scripted replies to the login, friend
// list, mail, purchase and video calls. Replies enter the game through the host's one callback,
// on the calling thread or, when asked, from a thread of their own.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/InProcessHost.h"

class GameHostStandIn {
public:
    struct Friend {
        std::string id;
        std::string name;
        std::string pictureUrl;
    };
    struct Mail {
        std::string senderId;
        std::string senderName;
        std::string message;
        std::string kind;
        std::string requestId;
        int code = 11;  // 11 or 12
    };

    // Builds the stand-in with the default answers: networked, not logged in, device "dev-1",
    // URLs unformatted, no video ready.
    GameHostStandIn();
    // Makes this stand-in the host transport.
    void install();

    engine::host::InProcessHost& host() { return *host_; }
    std::shared_ptr<engine::host::InProcessHost> shared() const { return host_; }

    void setNetworked(bool networked);
    void setLoggedIn(bool loggedIn);
    void setDeviceId(const std::string& id);
    void setFormatUrl(std::function<std::string(const std::string&)> format);
    void setVideoReady(bool ready);
    // Replies from a new thread (joined before the call returns) instead of the calling one.
    void setReplyFromThread(bool fromThread) { state_->fromThread = fromThread; }

    // loginFacebook: code 0 with the id, then code 16 with the name.
    void scriptLogin(const std::string& id, const std::string& name);
    // startLoadAllFriend: code 20 with the list.
    void scriptAllFriends(const std::string& list);
    // startLoadMail: one code 11/12 per mail, then 13.
    void scriptMails(std::vector<Mail> mails);
    // startLoadFriendInvite (1…, 2), startLoadFriendPoke (3…, 4), startLoadSendLive (6…, 7).
    // `close` false leaves the fetch open (no closing code).
    void scriptInviteFriends(std::vector<Friend> friends, bool close = true);
    void scriptPokeFriends(std::vector<Friend> friends, bool close = true);
    void scriptSendLiveFriends(std::vector<Friend> friends, bool close = true);
    // inviteFriendByListID(ids, kind, ""): code 5 with the sent ids that `keeps` (index in the
    // list sent, id) keeps, joined by ","; a null rule keeps every id.
    void scriptInviteByListID(std::function<bool(std::size_t index, const std::string& id)> keeps = nullptr);
    // executeMail(requestId, senderId, action): code 14 with the request id and "1", or "0"
    // where `succeeds` (null: always) turns that call down.
    void scriptMailActions(std::function<bool(const std::vector<std::string>& args)> succeeds = nullptr);
    // buyItemPurchase: code 8 with the product code, or code 9 / 10 with `text`.
    void scriptPurchase(int code, const std::string& text = "");
    // buyFullHealth: code 17.
    void scriptFullHealth();
    // playVideo(id): code 18 with `amount` and the video type of that id ("2" 0, "1" 1, "3" 2).
    void scriptVideoReward(const std::string& amount);
    // preloadVideo(id): code 21 with the video type of that id.
    void scriptVideoPreload();

    // One host callback, through the same route as the scripted ones.
    void callback(int code, const std::string& s1 = "", const std::string& s2 = "", const std::string& s3 = "",
                  const std::string& s4 = "", const std::string& s5 = "");

    // The game's video type of a host video id, "" for an unknown id.
    static std::string videoTypeOf(const std::string& hostVideoId);

private:
    struct Reply {
        int code;
        std::string s[5];
    };
    // What the scripts share; they hold no pointer to this object, which may go first.
    struct Shared {
        std::weak_ptr<engine::host::InProcessHost> host;
        std::atomic<bool> fromThread{false};
    };
    static void deliver(const std::shared_ptr<Shared>& shared, const std::vector<Reply>& replies);
    void scriptList(const std::string& method, int itemCode, int closeCode, std::vector<Friend> friends,
                    bool close);

    std::shared_ptr<engine::host::InProcessHost> host_;
    std::shared_ptr<Shared> state_;
};
