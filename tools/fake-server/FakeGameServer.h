// An in-process stand-in for the game server: it listens on 127.0.0.1 only, on a port the
// system chooses, answers the game's GET requests from a small state that tests set and
// read, and can be told to fail, hold or garble its replies per request type.
//
// One request per connection; a request head must arrive within 2 s, and when every slot is
// taken a new connection takes the slot of the one that has spent the longest on its head.
// A request is applied to the state when it arrives, also
// when its reply is held; a failing request (500 or closed) changes nothing. A peer that
// closes its side while its reply is held counts as gone. Every public operation is
// thread-safe; the server runs one thread of its own, which the destructor stops (held
// connections are closed unanswered).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/fake-server/HttpMessage.h"
#include "tools/fake-server/ServerState.h"
#include "tools/fake-server/ServerTypes.h"
#include "tools/fake-server/UniqueFd.h"

namespace fakeserver {

class FakeGameServer {
public:
    struct Options {
        std::string requestKey = defaultRequestKey();
        std::uint16_t port = 0;  // 0: the system chooses
        std::size_t maxConnections = 64;
        std::size_t maxHeadBytes = 256 * 1024;
        std::size_t logLimit = 10000;  // oldest entries are dropped beyond this
    };

    // The request key of the build (the game's own setting).
    static std::string defaultRequestKey();
    // The picture answered to "request_avatar&facebookId=<id>".
    static std::string avatarPicture(const std::string& id);

    FakeGameServer();
    // Throws std::runtime_error when it cannot listen.
    explicit FakeGameServer(Options options);
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:PORT/?", the form of the game's server URL setting.
    std::string baseUrl() const;
    // baseUrl() + "key=<key>&version=4&os=a&request=" + request.
    std::string requestUrl(const std::string& request) const;
    const std::string& requestKey() const { return options_.requestKey; }

    // Test switches, per request type.
    void setSwitches(RequestType type, const Switches& switches);
    Switches switches(RequestType type) const;
    void setFailure(RequestType type, Failure failure);
    void setHold(RequestType type, bool hold);
    void setNotJson(RequestType type, bool notJson);
    void setWrongTypes(RequestType type, bool wrongTypes);
    void setBody(RequestType type, std::optional<std::string> body);
    void resetSwitches();
    // Sends every reply of that type held so far, oldest first; returns how many.
    std::size_t release(RequestType type);
    std::size_t releaseAll();
    std::size_t heldCount(RequestType type) const;

    // State.
    void setOffers(std::vector<Offer> offers);
    std::vector<Offer> offers() const;
    void setNewGame(NewGame newGame);
    void setPlayer(const std::string& id, const Player& player);
    std::optional<Player> player(const std::string& id) const;
    // The record is answered as it is, whatever progress arrives, until released.
    void presetInformation(const std::string& id, const Player& player);
    void releaseInformation(const std::string& id);
    void addScore(int level, const ScoreEntry& entry);
    std::vector<ScoreEntry> leaderboard(int level) const;
    long long addPoke(const Poke& poke);
    std::vector<Poke> pokesFor(const std::string& target) const;
    void setPokeTimeText(const std::string& text);
    // The "result" answered to "clear_poke_me" (true unless set); a false one clears nothing.
    void setClearPokeResult(bool result);
    // The reply to a poke: its "result" and, unless null, the only targets it names (and, with
    // a true result, records); a false result records none. True and every target by default.
    void setPokeSetReply(bool result, std::optional<std::set<std::string>> named = std::nullopt);

    // What arrived, decoded. The count includes entries dropped from the log.
    std::vector<LoggedRequest> requests() const;
    std::vector<LoggedRequest> requests(RequestType type) const;
    std::optional<LoggedRequest> lastRequest(RequestType type) const;
    std::size_t requestCount() const;
    void clearLog();

    // Waits, at most `cap`, until that many requests have arrived in all / are held.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds cap = std::chrono::seconds(10)) const;
    bool waitForHeld(RequestType type, std::size_t count,
                     std::chrono::milliseconds cap = std::chrono::seconds(10)) const;

private:
    struct Connection;

    void run();
    void wake();
    void acceptConnections(std::vector<std::unique_ptr<Connection>>& connections);
    // The connection still reading its head that has had the longest, past a short grace; null
    // when there is none.
    static Connection* slowestHead(const std::vector<std::unique_ptr<Connection>>& connections,
                                   std::chrono::steady_clock::time_point now);
    void readRequest(Connection& c);
    void answer(Connection& c, HeadParse parsed, const RequestHead& head);
    void writeReply(Connection& c);
    void drain(Connection& c);
    void takeReleased(std::vector<std::unique_ptr<Connection>>& connections);
    void forget(const Connection& c);

    Options options_;
    UniqueFd listener_;
    UniqueFd wakeRead_;
    UniqueFd wakeWrite_;
    std::uint16_t port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    ServerState state_;
    Switches switches_[kRequestTypeCount];
    std::vector<LoggedRequest> log_;
    std::size_t received_ = 0;
    std::map<long long, RequestType> held_;  // connection id -> type, in arrival order
    std::set<long long> released_;
    long long nextConnectionId_ = 1;

    std::thread thread_;
};

}  // namespace fakeserver
