/*
 * Runs a small HTTP server on its own thread, which polls a wake pipe, the listening socket and
 * the client connections. A connection goes from reading its head, through an optional hold, to
 * writing and draining; answer() turns the parsed head into a reply from the shared state and
 * switches. One mutex guards that state, the log and the held and released ids, while the
 * connections belong to the serving thread alone. To let a held reply go, a caller moves its id to
 * released_ and writes to the pipe. Waiters sleep on a condition variable notified when the counts
 * they watch change.
 */
#include "tools/fake-server/FakeGameServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tools/fake-server/HttpMessage.h"
#include "tools/fake-server/PngPicture.h"

#ifndef FAKE_SERVER_REQUEST_KEY
#error "FAKE_SERVER_REQUEST_KEY must be defined by the build"
#endif

namespace fakeserver {

namespace {

using Clock = std::chrono::steady_clock;

// A head on loopback arrives at once; one that trickles in holds its slot this long at most.
constexpr auto kHeadTime = std::chrono::seconds(2);
// With every slot taken, a newcomer takes the slot of the connection that has spent the
// longest on its head, once that one has had this long: slow clients cannot starve others.
constexpr auto kHeadGrace = std::chrono::milliseconds(250);
constexpr auto kWriteTime = std::chrono::seconds(10);  // to hand the reply to the peer
constexpr auto kDrainTime = std::chrono::seconds(1);   // to let the peer close first
// Deadlines are checked once per poll round, so on an idle server one can be noticed about this
// much late.
constexpr int kPollMillis = 100;
constexpr std::size_t kChunk = 16 * 1024;

// Reads errno, so call it straight after the failed system call, before anything else can
// overwrite the value.
std::runtime_error systemError(const char* what) {
    return std::runtime_error(std::string("fake game server: ") + what + ": " + std::strerror(errno));
}

// A body that does not begin with the eight-byte PNG signature counts as JSON, and that includes
// an empty or shorter one.
std::string contentTypeOf(const std::string& body) {
    return body.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) == 0 ? "image/png" : "application/json";
}

}  // namespace

// Used by the serving thread without the mutex. Other threads refer to a connection by id only, so
// they never hold a pointer to one that may be erased.
struct FakeGameServer::Connection {
    // The order is Reading, then Held if the type's hold switch is on, then Writing, then
    // Draining. A connection that is to close unanswered skips the last two.
    enum class Phase { Reading, Held, Writing, Draining };

    UniqueFd fd;
    long long id = 0;
    Phase phase = Phase::Reading;
    std::string in;
    std::string out;
    // Bytes of out already accepted by the socket; a partial send resumes from here.
    std::size_t sent = 0;
    bool closeUnanswered = false;
    // Marks the connection for removal. run() erases it after its loop over the connections, so
    // the indexes shared with the poll entries stay valid during that loop.
    bool done = false;
    Clock::time_point accepted;
    // Limit for the current phase, set anew when writing and draining begin. It is ignored while
    // Held, so a reply can be held indefinitely.
    Clock::time_point deadline;
};

std::string FakeGameServer::defaultRequestKey() { return FAKE_SERVER_REQUEST_KEY; }

// Asks a temporary ServerState, so a test can get the expected picture without a running server
// and without touching any server's state.
std::string FakeGameServer::avatarPicture(const std::string& id) {
    ServerState state;
    return state.handle(RequestType::Avatar, {{"facebookId", id}}, false).body;
}

FakeGameServer::FakeGameServer() : FakeGameServer(Options()) {}

// Each step that can fail comes before the thread starts. If one throws, the destructor of this
// class does not run and there is no thread to stop.
FakeGameServer::FakeGameServer(Options options) : options_(std::move(options)) {
    listener_ = UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listener_.valid()) throw systemError("socket");
    // Lets a fixed port be bound again while connections of an earlier run linger in TIME_WAIT.
    // The result is ignored because the bind below reports a real conflict.
    const int yes = 1;
    ::setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(options_.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never any other address
    if (::bind(listener_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw systemError("bind 127.0.0.1");
    }
    if (::listen(listener_.get(), 64) != 0) throw systemError("listen");
    // With port 0 the system picks the number during bind, so it has to be read back, and
    // converted from network byte order, before port() can report it.
    socklen_t length = sizeof address;
    if (::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw systemError("getsockname");
    }
    port_ = ntohs(address.sin_port);

    // Non-blocking at both ends: wake() must not stall a caller when the pipe is full, and run()
    // reads until the pipe is empty.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) throw systemError("pipe");
    wakeRead_ = UniqueFd(pipeFds[0]);
    wakeWrite_ = UniqueFd(pipeFds[1]);

    // Must stay last, since run() uses the listener, the pipe and the shared members at once.
    thread_ = std::thread([this] { run(); });
}

// The flag is set before the wake-up, so the thread sees it on its next round instead of sleeping
// out the poll. Joining here keeps the members alive until the thread has finished with them.
FakeGameServer::~FakeGameServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
}

std::string FakeGameServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/?"; }

std::string FakeGameServer::requestUrl(const std::string& request) const {
    return baseUrl() + "key=" + options_.requestKey + "&version=4&os=a&request=" + request;
}

// ---- switches ----

void FakeGameServer::setSwitches(RequestType type, const Switches& switches) {
    std::lock_guard<std::mutex> lock(mutex_);
    switches_[static_cast<int>(type)] = switches;
}

Switches FakeGameServer::switches(RequestType type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return switches_[static_cast<int>(type)];
}

// Changes this one switch and keeps the type's others, whereas setSwitches replaces them together.
void FakeGameServer::setFailure(RequestType type, Failure failure) {
    std::lock_guard<std::mutex> lock(mutex_);
    switches_[static_cast<int>(type)].failure = failure;
}

// Turning the hold off affects later requests only; replies already held still wait for release()
// or releaseAll().
void FakeGameServer::setHold(RequestType type, bool hold) {
    std::lock_guard<std::mutex> lock(mutex_);
    switches_[static_cast<int>(type)].hold = hold;
}

void FakeGameServer::setNotJson(RequestType type, bool notJson) {
    std::lock_guard<std::mutex> lock(mutex_);
    switches_[static_cast<int>(type)].notJson = notJson;
}

void FakeGameServer::setWrongTypes(RequestType type, bool wrongTypes) {
    std::lock_guard<std::mutex> lock(mutex_);
    switches_[static_cast<int>(type)].wrongTypes = wrongTypes;
}

// An empty optional removes the override, so the reply comes from the state again.
void FakeGameServer::setBody(RequestType type, std::optional<std::string> body) {
    std::lock_guard<std::mutex> lock(mutex_);
    switches_[static_cast<int>(type)].body = std::move(body);
}

void FakeGameServer::resetSwitches() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Switches& s : switches_) s = Switches();
}

// Hands the ids over and wakes the serving thread, which does the sending. On return the replies
// may not have been written yet, but heldCount() no longer includes them.
std::size_t FakeGameServer::release(RequestType type) {
    std::size_t count = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = held_.begin(); it != held_.end();) {
            if (it->second == type) {
                released_.insert(it->first);
                it = held_.erase(it);
                ++count;
            } else {
                ++it;
            }
        }
    }
    // waitForHeld() may be waiting for a lower count, even zero, so a release has to wake waiters
    // too.
    changed_.notify_all();
    wake();
    return count;
}

std::size_t FakeGameServer::releaseAll() {
    std::size_t count = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& h : held_) released_.insert(h.first);
        count = held_.size();
        held_.clear();
    }
    changed_.notify_all();
    wake();
    return count;
}

std::size_t FakeGameServer::heldCount(RequestType type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(held_.begin(), held_.end(), [type](const auto& h) { return h.second == type; }));
}

// ---- state ----

void FakeGameServer::setOffers(std::vector<Offer> offers) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.offers = std::move(offers);
}

std::vector<Offer> FakeGameServer::offers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_.offers;
}

void FakeGameServer::setNewGame(NewGame newGame) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.newGame = std::move(newGame);
}

void FakeGameServer::setPlayer(const std::string& id, const Player& player) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.players[id] = player;
}

// Returns a copy, so the result stays valid after the lock is gone and does not follow later
// changes.
std::optional<Player> FakeGameServer::player(const std::string& id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = state_.players.find(id);
    if (it == state_.players.end()) return std::nullopt;
    return it->second;
}

// Record and pin are set under one lock, so no request can arrive between them and alter the
// record.
void FakeGameServer::presetInformation(const std::string& id, const Player& player) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.players[id] = player;
    state_.pinnedInformation.insert(id);
}

// Removes the pin only; the record stays as it was preset until something changes it.
void FakeGameServer::releaseInformation(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.pinnedInformation.erase(id);
}

void FakeGameServer::addScore(int level, const ScoreEntry& entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.addScore(level, entry);
}

std::vector<ScoreEntry> FakeGameServer::leaderboard(int level) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_.leaderboard(level);
}

long long FakeGameServer::addPoke(const Poke& poke) {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_.addPoke(poke);
}

std::vector<Poke> FakeGameServer::pokesFor(const std::string& target) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_.pokesFor(target);
}

void FakeGameServer::setClearPokeResult(bool result) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.clearPokeResult = result;
}

// Both values change under one lock, so a poke cannot be answered with a mix of old and new
// settings.
void FakeGameServer::setPokeSetReply(bool result, std::optional<std::set<std::string>> named) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.pokeSetResult = result;
    state_.pokeSetNamed = std::move(named);
}

void FakeGameServer::setPokeTimeText(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.pokeTimeText = text;
}

// ---- log ----

std::vector<LoggedRequest> FakeGameServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

std::vector<LoggedRequest> FakeGameServer::requests(RequestType type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<LoggedRequest> out;
    for (const auto& r : log_) {
        if (r.type == type) out.push_back(r);
    }
    return out;
}

// Searches from the newest entry back. Entries that were cleared or dropped at the log limit are
// not found.
std::optional<LoggedRequest> FakeGameServer::lastRequest(RequestType type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
        if (it->type == type) return *it;
    }
    return std::nullopt;
}

std::size_t FakeGameServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

// received_ keeps its value, so later waits still count from the server's start: after three
// requests and a clearLog(), waiting for one more takes waitForRequests(4).
void FakeGameServer::clearLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
}

// Returns true as soon as the total reaches count, at once if it already has, and false if cap
// runs out first.
bool FakeGameServer::waitForRequests(std::size_t count, std::chrono::milliseconds cap) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, cap, [&] { return received_ >= count; });
}

// Waits for exactly count, not at least: with three replies held, a wait for two lasts until one
// is released or its peer hangs up.
bool FakeGameServer::waitForHeld(RequestType type, std::size_t count, std::chrono::milliseconds cap) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, cap, [&] {
        return static_cast<std::size_t>(std::count_if(held_.begin(), held_.end(),
                                                      [type](const auto& h) { return h.second == type; })) == count;
    });
}

// ---- the serving thread ----

void FakeGameServer::wake() {
    // The value means nothing, as run() discards it. Callers change the shared state before
    // calling, so the woken thread finds the change.
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing to do then.
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite_.get(), &byte, 1);
}

// Each round rebuilds the poll list, takes released replies, advances the connections that have
// events, removes finished ones and accepts newcomers last. The mutex is held only for short
// steps, never during the poll.
void FakeGameServer::run() {
    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<pollfd> fds;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
        }
        fds.clear();
        // Entry 0 is the wake pipe, entry 1 the listener, and connection i has entry i + 2. The
        // code below relies on this order.
        fds.push_back({wakeRead_.get(), POLLIN, 0});
        // When no slot is free and none can be taken over, the listener is polled for nothing.
        // Otherwise a waiting newcomer would make every poll return at once and the loop would
        // spin.
        const bool accepting =
            connections.size() < options_.maxConnections || slowestHead(connections, Clock::now()) != nullptr;
        fds.push_back({listener_.get(), static_cast<short>(accepting ? POLLIN : 0), 0});
        for (const auto& c : connections) {
            const short events = c->phase == Connection::Phase::Writing ? POLLOUT : POLLIN;
            fds.push_back({c->fd.get(), events, 0});
        }
        const int ready = ::poll(fds.data(), fds.size(), kPollMillis);
        if (ready < 0 && errno != EINTR) break;

        if (fds[0].revents & POLLIN) {
            char sink[64];
            // Reads at most 16 times 64 bytes, so busy callers cannot keep the loop here. Bytes
            // left over just make the next poll return at once.
            for (int i = 0; i < 16 && ::read(wakeRead_.get(), sink, sizeof sink) > 0; ++i) {
            }
        }
        // Comes after emptying the pipe. In the other order, a release arriving in between would
        // lose its wake-up byte and wait for the poll timeout.
        takeReleased(connections);

        const auto now = Clock::now();
        for (std::size_t i = 0; i < connections.size(); ++i) {
            Connection& c = *connections[i];
            // Connections accepted after the poll have no entry yet.
            if (c.done || i + 2 >= fds.size() || fds[i + 2].fd != c.fd.get()) continue;
            const short revents = fds[i + 2].revents;
            switch (c.phase) {
                case Connection::Phase::Reading:
                    if (revents & (POLLIN | POLLHUP | POLLERR)) readRequest(c);
                    break;
                case Connection::Phase::Held:
                    // Only a hang-up matters while the reply waits; stray bytes are dropped.
                    if (revents & (POLLIN | POLLHUP | POLLERR)) {
                        char sink[kChunk];
                        const ssize_t n = ::recv(c.fd.get(), sink, sizeof sink, 0);
                        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) c.done = true;
                    }
                    break;
                case Connection::Phase::Writing:
                    if (revents & (POLLOUT | POLLHUP | POLLERR)) writeReply(c);
                    break;
                case Connection::Phase::Draining:
                    if (revents & (POLLIN | POLLHUP | POLLERR)) drain(c);
                    break;
            }
            // Uses the time taken before the loop, so a connection that has just moved to a new
            // phase, with a fresh deadline, survives this check.
            if (c.phase != Connection::Phase::Held && now > c.deadline) c.done = true;
        }

        // Finished connections go first, so that their slots take newcomers in this round.
        for (auto it = connections.begin(); it != connections.end();) {
            if ((*it)->done) {
                // The shared id sets must be cleaned while the connection still exists to give its
                // id.
                forget(**it);
                it = connections.erase(it);
            } else {
                ++it;
            }
        }

        if (accepting && (fds[1].revents & POLLIN)) {
            if (connections.size() >= options_.maxConnections) {
                // Searched again because the loop above may have completed a head or freed a slot.
                // If nothing qualifies now, the newcomer stays in the listen queue.
                if (Connection* slowest = slowestHead(connections, Clock::now())) {
                    forget(*slowest);
                    connections.erase(std::find_if(connections.begin(), connections.end(),
                                                   [slowest](const auto& c) { return c.get() == slowest; }));
                }
            }
            acceptConnections(connections);
        }
    }
    // Held and unfinished connections close unanswered with the server.
    std::lock_guard<std::mutex> lock(mutex_);
    // Nothing can be sent any more, so the ids go too, and waiters are woken to look at the new
    // counts.
    held_.clear();
    released_.clear();
    changed_.notify_all();
}

// For heads 100, 300 and 900 ms old, the 900 ms one is returned; if all are younger than 250 ms,
// the result is null.
FakeGameServer::Connection* FakeGameServer::slowestHead(const std::vector<std::unique_ptr<Connection>>& connections,
                                                       Clock::time_point now) {
    Connection* slowest = nullptr;
    for (const auto& c : connections) {
        if (c->phase != Connection::Phase::Reading || c->done || now - c->accepted < kHeadGrace) continue;
        if (slowest == nullptr || c->accepted < slowest->accepted) slowest = c.get();
    }
    return slowest;
}

void FakeGameServer::acceptConnections(std::vector<std::unique_ptr<Connection>>& connections) {
    // Takes as many waiting connections as there are slots; the rest remain in the listen queue
    // for a later round.
    while (connections.size() < options_.maxConnections) {
        const int fd = ::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;  // EAGAIN or a connection that vanished
        auto c = std::make_unique<Connection>();
        c->fd = UniqueFd(fd);
        c->accepted = Clock::now();
        // Counted from acceptance and not extended by arriving bytes, so sending slowly gains no
        // time.
        c->deadline = c->accepted + kHeadTime;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Ids are not reused, so a late release cannot reach a different connection. They also
            // grow in acceptance order, which orders held_.
            c->id = nextConnectionId_++;
        }
        connections.push_back(std::move(c));
    }
}

void FakeGameServer::readRequest(Connection& c) {
    char buffer[kChunk];
    bool peerClosed = false;
    // Bounded: the head limit ends the loop long before the peer could.
    while (c.in.size() <= options_.maxHeadBytes) {
        const ssize_t n = ::recv(c.fd.get(), buffer, sizeof buffer, 0);
        if (n > 0) {
            c.in.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        peerClosed = true;  // a peer may close its side once the request is sent
        break;
    }
    RequestHead head;
    // Parses the buffer from its start after each batch of bytes. head is meaningful only when the
    // result is Complete, and answer() reads it only then.
    const HeadParse parsed = parseRequestHead(c.in, options_.maxHeadBytes, head);
    if (parsed != HeadParse::Incomplete) {
        answer(c, parsed, head);
    } else if (peerClosed) {
        c.done = true;
    }
}

// Decides the reply, applies the request to the state and logs it, all once per connection. Bad
// requests are logged and counted as well, so waitForRequests() sees them.
void FakeGameServer::answer(Connection& c, HeadParse parsed, const RequestHead& head) {

    LoggedRequest entry;
    Reply reply;
    bool hold = false;
    bool closeUnanswered = false;
    if (parsed == HeadParse::TooLarge) {
        reply = Reply{431, "", ""};
    } else if (parsed == HeadParse::Malformed) {
        reply = Reply{400, "", ""};
    } else {
        entry.target = head.target;
        entry.params = parseQuery(head.query);
        entry.type = requestTypeFromName(entry.param("request"));
        if (head.method != "GET") {
            reply = Reply{405, "", ""};
        } else if (entry.param("key") != options_.requestKey || entry.param("version") != "4" ||
                   entry.param("os") != "a") {
            reply = Reply{403, "", ""};
        }
    }

    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Switches apply only to requests that passed the checks above, so a 400, 403, 405 or 431
        // is never held or replaced.
        if (parsed == HeadParse::Complete && reply.status == 200) {
            const Switches& sw = switches_[static_cast<int>(entry.type)];
            hold = sw.hold;
            if (sw.failure == Failure::Status500) {
                reply = Reply{500, "", ""};  // a failing server changes nothing
            } else if (sw.failure == Failure::CloseConnection) {
                closeUnanswered = true;
            } else {
                // The state handles the request even when a preset body or the HTML page then
                // replaces the reply, so its effects remain. A preset body wins over notJson, and
                // notJson leaves error replies alone.
                reply = state_.handle(entry.type, entry.params, sw.wrongTypes);
                if (sw.body) {
                    reply = Reply{200, contentTypeOf(*sw.body), *sw.body};
                } else if (sw.notJson && reply.status == 200) {
                    reply = Reply{200, "text/html", "<html><body>Service temporarily unavailable</body></html>"};
                }
            }
        }
        // Status 0 in the log stands for a connection closed without a reply.
        entry.status = closeUnanswered ? 0 : reply.status;
        // Log entry, count and held id change under one lock, so a test woken by waitForRequests()
        // also finds the entry and the hold.
        log_.push_back(std::move(entry));
        if (log_.size() > options_.logLimit) log_.erase(log_.begin());
        ++received_;
        // entry has been moved into the log, so its type is read from there.
        if (hold) held_.emplace(c.id, log_.back().type);
    }
    changed_.notify_all();

    c.in.clear();
    c.closeUnanswered = closeUnanswered;
    // Built now even if held, so a released reply shows the state at arrival, not at release.
    if (!closeUnanswered) c.out = buildResponse(reply.status, reply.contentType, reply.body);
    if (hold) {
        // A release may come before this line, as the id is already public. It stays in released_
        // until this same thread takes it on its next round.
        c.phase = Connection::Phase::Held;
    } else if (closeUnanswered) {
        c.done = true;
    } else {
        c.phase = Connection::Phase::Writing;
        c.deadline = Clock::now() + kWriteTime;
        // Tries at once; what the socket does not accept waits for POLLOUT in run().
        writeReply(c);
    }
}

void FakeGameServer::writeReply(Connection& c) {
    while (c.sent < c.out.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return, where SIGPIPE would by
        // default end the whole test process.
        const ssize_t n = ::send(c.fd.get(), c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n > 0) {
            c.sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        c.done = true;
        return;
    }
    // Closing at once could reset the connection while the peer still reads the reply.
    ::shutdown(c.fd.get(), SHUT_WR);
    c.phase = Connection::Phase::Draining;
    c.deadline = Clock::now() + kDrainTime;
}

void FakeGameServer::drain(Connection& c) {
    char sink[kChunk];
    // Reads at most 64 times 16 KiB, 1 MiB in all. End of stream, an error or reaching that bound
    // finishes the connection; an empty socket waits for the next round.
    for (int i = 0; i < 64; ++i) {
        const ssize_t n = ::recv(c.fd.get(), sink, sizeof sink, 0);
        if (n > 0) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        break;
    }
    c.done = true;
}

void FakeGameServer::takeReleased(std::vector<std::unique_ptr<Connection>>& connections) {
    std::set<long long> released;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping keeps the lock short, so the sends below do not block callers. Ids whose
        // connection is gone vanish with the local set.
        released.swap(released_);
    }
    for (const auto& c : connections) {
        if (c->phase != Connection::Phase::Held || released.count(c->id) == 0) continue;
        if (c->closeUnanswered) {
            c->done = true;
            continue;
        }
        c->phase = Connection::Phase::Writing;
        c->deadline = Clock::now() + kWriteTime;
        writeReply(*c);
    }
}

// Must be called before a connection is erased. Otherwise its id would stay in held_, and
// heldCount() would keep counting a peer that has left.
void FakeGameServer::forget(const Connection& c) {
    bool wasHeld = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wasHeld = held_.erase(c.id) > 0;
        released_.erase(c.id);
    }
    if (wasHeld) changed_.notify_all();
}

}  // namespace fakeserver
