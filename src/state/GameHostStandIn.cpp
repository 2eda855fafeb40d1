/*
 * Plays the host's side of the game's calls. The set methods register immediate answers, while the
 * script methods register handlers that build numbered replies and pass them to deliver, which
 * sends them through the host callback. Those handlers return an empty string, since their result
 * travels in the callback. They hold the shared state instead of this object, so a change of the
 * reply thread also reaches handlers registered earlier. The game reaches this host only after
 * install.
 */
#include "state/GameHostStandIn.h"

#include <thread>

#include "toolkit/WSupport.h"

// The handlers stored in the host keep the shared state alive, so that state refers back to the
// host weakly. A strong pointer would close a cycle and neither would be freed.
GameHostStandIn::GameHostStandIn()
    : host_(std::make_shared<engine::host::InProcessHost>()), state_(std::make_shared<Shared>()) {
    state_->host = host_;
    setNetworked(true);
    setLoggedIn(false);
    setDeviceId("dev-1");
    setFormatUrl(nullptr);
    setVideoReady(false);
}

void GameHostStandIn::install() { engine::host::setTransport(host_); }

void GameHostStandIn::setNetworked(bool networked) { host_->answer("isNetworked", networked ? "1" : "0"); }

void GameHostStandIn::setLoggedIn(bool loggedIn) { host_->answer("isFacebookLogined", loggedIn ? "1" : "0"); }

void GameHostStandIn::setDeviceId(const std::string& id) { host_->answer("getDeviceID", id); }

// A null function hands the URL back unchanged, and a call without arguments is treated as an
// empty URL.
void GameHostStandIn::setFormatUrl(std::function<std::string(const std::string&)> format) {
    host_->on("formatUrl", [format](const std::vector<std::string>& args) {
        const std::string url = args.empty() ? std::string() : args[0];
        return format ? format(url) : url;
    });
}

void GameHostStandIn::setVideoReady(bool ready) { host_->answer("canPlayVideo", ready ? "1" : "0"); }

std::string GameHostStandIn::videoTypeOf(const std::string& hostVideoId) {
    if (hostVideoId == "2") return "0";
    if (hostVideoId == "1") return "1";
    if (hostVideoId == "3") return "2";
    return "";
}

void GameHostStandIn::deliver(const std::shared_ptr<Shared>& shared, const std::vector<Reply>& replies) {
    // Once the host is gone the replies are dropped. Otherwise the lambda's own pointer keeps the
    // host alive until the last reply is delivered.
    const auto host = shared->host.lock();
    if (!host) return;
    auto send = [host, replies] {
        // The replies of one list go out in order and on one thread. Texts a script does not fill
        // in are sent as empty strings.
        for (const Reply& r : replies) host->deliverCallback(r.code, r.s[0], r.s[1], r.s[2], r.s[3], r.s[4]);
    };
    if (shared->fromThread) {
        // Joining at once keeps the order of events the same in both modes: all replies have
        // arrived before the host call returns. The caller must not hold a lock that the game's
        // callback needs, or the join would never end.
        std::thread(send).join();
    } else {
        send();
    }
}

void GameHostStandIn::callback(int code, const std::string& s1, const std::string& s2, const std::string& s3,
                               const std::string& s4, const std::string& s5) {
    deliver(state_, {Reply{code, {s1, s2, s3, s4, s5}}});
}

void GameHostStandIn::scriptLogin(const std::string& id, const std::string& name) {
    host_->on("loginFacebook", [shared = state_, id, name](const std::vector<std::string>&) {
        deliver(shared, {Reply{0, {id}}, Reply{16, {name}}});
        return std::string();
    });
}

void GameHostStandIn::scriptAllFriends(const std::string& list) {
    host_->on("startLoadAllFriend", [shared = state_, list](const std::vector<std::string>&) {
        deliver(shared, {Reply{20, {list}}});
        return std::string();
    });
}

void GameHostStandIn::scriptMails(std::vector<Mail> mails) {
    host_->on("startLoadMail", [shared = state_, mails](const std::vector<std::string>&) {
        std::vector<Reply> replies;
        for (const Mail& m : mails) {
            replies.push_back(Reply{m.code, {m.senderId, m.senderName, m.message, m.kind, m.requestId}});
        }
        // The closing code is sent even without mails, so an empty mailbox produces code 13 alone.
        replies.push_back(Reply{13, {}});
        deliver(shared, replies);
        return std::string();
    });
}

// Shared by the three friend lists, which differ only in method name and codes. Two invite friends
// give the codes 1, 1, 2; with close false they give 1, 1. An empty list that is not closed sends
// nothing.
void GameHostStandIn::scriptList(const std::string& method, int itemCode, int closeCode,
                                 std::vector<Friend> friends, bool close) {
    host_->on(method, [shared = state_, itemCode, closeCode, friends, close](const std::vector<std::string>&) {
        std::vector<Reply> replies;
        for (const Friend& f : friends) replies.push_back(Reply{itemCode, {f.id, f.name, f.pictureUrl}});
        if (close) replies.push_back(Reply{closeCode, {}});
        deliver(shared, replies);
        return std::string();
    });
}

void GameHostStandIn::scriptInviteFriends(std::vector<Friend> friends, bool close) {
    scriptList("startLoadFriendInvite", 1, 2, std::move(friends), close);
}

void GameHostStandIn::scriptPokeFriends(std::vector<Friend> friends, bool close) {
    scriptList("startLoadFriendPoke", 3, 4, std::move(friends), close);
}

void GameHostStandIn::scriptSendLiveFriends(std::vector<Friend> friends, bool close) {
    scriptList("startLoadSendLive", 6, 7, std::move(friends), close);
}

void GameHostStandIn::scriptInviteByListID(std::function<bool(std::size_t, const std::string&)> keeps) {
    host_->on("inviteFriendByListID", [shared = state_, keeps](const std::vector<std::string>& args) {
        const std::vector<std::string> sent = WSupport::split(args.empty() ? std::string() : args[0], ',');
        std::string kept;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            // The rule sees the position in the list that was sent, not among the ids kept so far.
            // For "a,b,c" with b refused, c is still asked with index 2 and the reply is "a,c". If
            // all are refused, code 5 still goes out with an empty text.
            if (keeps && !keeps(i, sent[i])) continue;
            if (!kept.empty()) kept += ",";
            kept += sent[i];
        }
        deliver(shared, {Reply{5, {kept}}});
        return std::string();
    });
}

void GameHostStandIn::scriptMailActions(std::function<bool(const std::vector<std::string>& args)> succeeds) {
    host_->on("executeMail", [shared = state_, succeeds](const std::vector<std::string>& args) {
        const std::string requestId = args.empty() ? std::string() : args[0];
        // The rule gets the complete argument list, so it can decide by sender or action too. The
        // request id is echoed in either case, which tells the game which mail the answer belongs
        // to.
        const bool ok = !succeeds || succeeds(args);
        deliver(shared, {Reply{14, {requestId, ok ? "1" : "0"}}});
        return std::string();
    });
}

void GameHostStandIn::scriptPurchase(int code, const std::string& text) {
    host_->on("buyItemPurchase", [shared = state_, code, text](const std::vector<std::string>& args) {
        const std::string product = args.empty() ? std::string() : args[0];
        // Code 8 names the product from the call itself, so one script serves purchases of
        // different products. Other codes send the fixed text given at registration.
        deliver(shared, {Reply{code, {code == 8 ? product : text}}});
        return std::string();
    });
}

void GameHostStandIn::scriptFullHealth() {
    host_->on("buyFullHealth", [shared = state_](const std::vector<std::string>&) {
        deliver(shared, {Reply{17, {}}});
        return std::string();
    });
}

void GameHostStandIn::scriptVideoReward(const std::string& amount) {
    host_->on("playVideo", [shared = state_, amount](const std::vector<std::string>& args) {
        // The type is worked out from the id of each call, so one script covers all videos. An
        // unknown id still gets its reply, with an empty type.
        deliver(shared, {Reply{18, {amount, videoTypeOf(args.empty() ? std::string() : args[0])}}});
        return std::string();
    });
}

void GameHostStandIn::scriptVideoPreload() {
    host_->on("preloadVideo", [shared = state_](const std::vector<std::string>& args) {
        // Here the video type is the first text, whereas the playVideo reply carries the amount
        // first and the type second.
        deliver(shared, {Reply{21, {videoTypeOf(args.empty() ? std::string() : args[0])}}});
        return std::string();
    });
}
