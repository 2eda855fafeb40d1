/*
 * Each request method checks the network, builds a URL with ServerProtocol and hands it to
 * _addRequest(), which queues it and lets _deattack() start a transfer if none is running. The
 * downloader's callbacks post dispatch() to the GL thread, where the URL as queued picks the
 * DatabaseController handler. Only when that handler has returned is busy cleared and the next URL
 * sent, so requests leave in queue order and a handler that asks for more just lengthens the
 * queue. Poke requests also drive a timer on the scene's root node that calls requestPoke() again
 * some seconds after a poke reply.
 */
#include "state/RequestController.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "state/DatabaseController.h"
#include "state/ServerProtocol.h"
#include "state/ServiceHooks.h"
#include "state/StateHooks.h"
#include "state/WHelper.h"

namespace {

// The running scene must hold a child with this tag to carry the poke timer; without one
// armPokePoll() does nothing and polling stops.
constexpr int kRootNodeTag = 999;
constexpr int kPokePollTag = 5554;
constexpr float kPokeReplyDelay = 5.0f;

// Returned by reference so that getInstance() can fill the slot, while resetForTests() can look
// into it without creating an instance.
RequestController*& instanceSlot() {
    static RequestController* instance = nullptr;
    return instance;
}

engine::Node* rootNode() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(kRootNodeTag) : nullptr;
}

}  // namespace

// The slot is filled before installServiceHooks() runs, so a getInstance() call made from there
// finds this instance instead of creating a second one.
RequestController* RequestController::getInstance() {
    RequestController*& instance = instanceSlot();
    if (!instance) {
        instance = new RequestController();  // the creator's reference is the one kept
        installServiceHooks();
    }
    return instance;
}

// Resets the existing instance in place, so pointers to it stay valid and the service hooks are
// not installed again. The values set here repeat the member initialisers in the header and must
// change with them.
void RequestController::resetForTests() {
    RequestController*& instance = instanceSlot();
    if (!instance) return;
    instance->queue.clear();
    instance->informationRevisions_.clear();
    if (instance->downloader_) instance->downloader_->cancelAll();
    instance->downloader_ = nullptr;
    instance->busy = false;
    instance->inFlight_.clear();
    instance->enableLoadInformation = true;
    instance->connectTimeout_ = 10;
    instance->totalTimeout_ = 30;
}

void RequestController::setTimeouts(double connectSeconds, double totalSeconds) {
    connectTimeout_ = connectSeconds;
    totalTimeout_ = totalSeconds;
}

// "UNKNOW" marks a player without a social id. The poke and friend-leaderboard methods compare
// with this exact text, so the literals must change together; requestInformation() sends it as it
// is.
std::string RequestController::ownId() const {
    DatabaseController* db = DatabaseController::getInstance();
    return db->hasSocialId() ? db->getFacebookId() : std::string("UNKNOW");
}

void RequestController::requestInapp() {
    if (!WHelper::getInstance()->isNetworked()) return;
    _addRequest(ServerProtocol::requestPrefix() + ServerProtocol::inappRequest());
}

void RequestController::requestNewGame() {
    if (!WHelper::getInstance()->isNetworked()) return;
    _addRequest(ServerProtocol::requestPrefix() + ServerProtocol::newGameRequest());
}

void RequestController::requestLeader(const int& level) {
    if (!WHelper::getInstance()->isNetworked()) return;
    _addRequest(ServerProtocol::requestPrefix() + ServerProtocol::leaderRequest(level));
}

// An empty id drops the score without any notice to the caller. The reply is handled as a
// leaderboard for the same level.
void RequestController::requestSendScore(const int& level, const std::string& id, const std::string& name,
                                         const int& score) {
    WHelper* helper = WHelper::getInstance();
    if (!helper->isNetworked() || id.empty()) return;
    const std::string content =
        ServerProtocol::scoreObject(id, ServerProtocol::nameToWire(name), score, helper->getDevicesId());
    _addRequest(ServerProtocol::requestPrefix() + ServerProtocol::sendScoreRequest(level, content));
}

// The whole progress is part of the URL, so a repeat with unchanged progress merges with the one
// still waiting, while any change makes a separate request.
void RequestController::requestInformation() {
    WHelper* helper = WHelper::getInstance();
    if (!helper->isNetworked() || !enableLoadInformation) return;
    DatabaseController* db = DatabaseController::getInstance();
    ServerProtocol::Progress progress;
    progress.unlockedLevel = db->getNowTarget();
    progress.bean = db->getNowMoneyFree();
    progress.gold = db->getNowMoneyPurchase();
    progress.pokeCredits = db->getPokeTurn();
    progress.ownId = ownId();
    progress.stars = db->getAllStar();
    const std::string url =
        ServerProtocol::requestPrefix() + ServerProtocol::informationRequest(
                                              helper->getDevicesId(), progress.ownId,
                                              ServerProtocol::progressObject(progress));
    // Recorded only when the URL was accepted; a refused duplicate leaves the revision of the
    // waiting request alone. Adding it after the transfer may have started is early enough,
    // because dispatch(), which reads it, runs as a posted function.
    if (_addRequest(url)) informationRevisions_[url] = db->getProgressRevision();
}

// Called by users of the poke feature and by the poll timer alike. Each path that sends nothing
// still answers the waiting callbacks with false; offline, the timer is neither stopped nor armed.
void RequestController::requestPoke() {
    WHelper* helper = WHelper::getInstance();
    if (!helper->isNetworked()) {
        answerUnsentPoke();
        return;
    }
    // Cancels a timer still counting down, so a direct call does not lead to a second poll shortly
    // after; dispatch() arms the next one once the reply is in.
    stopPokePoll();
    const std::string id = ownId();
    if (id == "UNKNOW") {
        // Nothing is sent without a social id, so no reply would re-arm the timer. Arming it here
        // retries every 5 seconds until an id exists.
        armPokePoll(kPokeReplyDelay);
        answerUnsentPoke();
        return;
    }
    _addRequest(ServerProtocol::requestPrefix() +
                ServerProtocol::pokeGetRequest(helper->getDevicesId(), id,
                                               DatabaseController::getInstance()->getLastIdFacebookPoke()));
}

void RequestController::requestPokeMyServer(const std::string& targets, const std::string& action,
                                            const std::string& content) {
    WHelper* helper = WHelper::getInstance();
    const std::string id = ownId();
    if (!helper->isNetworked() || id == "UNKNOW") {
        answerUnsentPoke();
        return;
    }
    std::string url = ServerProtocol::requestPrefix() +
                      ServerProtocol::pokeSetRequest(
                          helper->getDevicesId(), id, targets,
                          ServerProtocol::nameToWire(DatabaseController::getInstance()->getFacebookName()), action,
                          content);
    // Here the formatted text is what gets queued, so the duplicate check and the routing in
    // dispatch() both work on the URL after formatUrl().
    helper->formatUrl(url);
    stopPokePoll();
    _addRequest(url);
}

void RequestController::answerUnsentPoke() {
    // Whoever waits on a poke reply would otherwise wait for ever: answer as a failed reply does,
    // on a later step so that the caller has returned first.
    WHelper* helper = WHelper::getInstance();
    // Both slots are emptied before anything is posted, so each callback is answered once and one
    // registered in the meantime is not answered by this call. The explicit nullptr is needed
    // because a moved-from callable may still test as set.
    auto pokeReply = std::move(helper->pokeReplyOnce);
    auto clearPoke = std::move(helper->clearPokeOnce);
    helper->pokeReplyOnce = nullptr;
    helper->clearPokeOnce = nullptr;
    if (!pokeReply && !clearPoke) return;
    engine::Director::getInstance()->getScheduler()->postToGLThread(
        [pokeReply = std::move(pokeReply), clearPoke = std::move(clearPoke)] {
            if (pokeReply) pokeReply(false);
            if (clearPoke) clearPoke(false);
        });
}

// With the default time-outs this is 10 + 30 + 5 = 45 seconds.
double RequestController::getReplyTimeout() const { return connectTimeout_ + totalTimeout_ + kReplyTimeoutMargin; }

void RequestController::requestLeaderboardMyFriend(const std::string& ids) {
    WHelper* helper = WHelper::getInstance();
    if (!helper->isNetworked() || ids.empty() || ownId() == "UNKNOW") return;
    std::string url = ServerProtocol::requestPrefix() + ServerProtocol::leaderboardMyFriendRequest(ids);
    helper->formatUrl(url);
    _addRequest(url);
}

void RequestController::requestAvatar(const std::string& id) {
    if (!WHelper::getInstance()->isNetworked()) return;
    _addRequest(ServerProtocol::requestPrefix() + ServerProtocol::avatarRequest(id));
}

// The sending request goes last: with one transfer at a time its reply comes after those of the
// three before it, and dispatch() then switches the sync indicator off. If an equal marker already
// waits, the indicator is not switched on again.
void RequestController::_getAllInformation(const bool& silent) {
    if (!WHelper::getInstance()->isNetworked()) return;
    requestInapp();
    requestNewGame();
    requestInformation();
    if (_addRequest(ServerProtocol::requestPrefix() + ServerProtocol::sendingRequest()) && !silent) {
        callHook(StateHooks::get().setSyncWifi, true);
    }
}

// Only waiting URLs are compared. The one in flight has already left the queue, so an equal
// request made during its transfer is queued and sent again.
bool RequestController::_addRequest(const std::string& url) {
    for (const std::string& waiting : queue) {
        if (waiting == url) return false;
    }
    queue.push_back(url);
    _deattack();
    return true;
}

// Starts the next transfer, or does nothing while one is running or the queue is empty. Each
// transfer gets a new downloader, and the previous one is cancelled and released here, which is
// why this must not run inside that downloader's own callback.
void RequestController::_deattack() {
    if (busy || queue.empty()) return;
    if (downloader_) downloader_->cancelAll();
    downloader_ = engine::network::Downloader::create();
    if (!downloader_) return;  // out of memory: the request waits for the next start
    // The URL leaves the queue only once a downloader exists, so a failed create() loses no
    // request.
    inFlight_ = queue.front();
    queue.pop_front();
    downloader_->setTimeouts(connectTimeout_, totalTimeout_);
    downloader_->onDataTaskSuccess = [this](const engine::network::DownloadTask& task,
                                            std::vector<unsigned char>& data) { onDataTaskSuccess(task, data); };
    downloader_->onTaskError = [this](const engine::network::DownloadTask& task, int code, int internal,
                                      const std::string& text) { onTaskError(task, code, internal, text); };
    downloader_->onFileTaskSuccess = [this](const engine::network::DownloadTask& task) { onFileTaskSuccess(task); };
    // formatUrl() works on a copy; inFlight_ keeps the queued form, which routeOf() and
    // informationRevisions_ are keyed on.
    std::string url = inFlight_;
    WHelper::getInstance()->formatUrl(url);
    busy = true;
    downloader_->startDataTask(url);
}

// The downloader calls back from inside its own delivery; dispatching (which releases that
// downloader when the next transfer starts) waits for the posted-functions phase.
void RequestController::onDataTaskSuccess(const engine::network::DownloadTask&, std::vector<unsigned char>& data) {
    // Body and URL are copied into the posted function, since the data buffer belongs to the
    // downloader and inFlight_ is reused for later transfers.
    std::string body(data.begin(), data.end());
    std::string url = inFlight_;
    engine::Director::getInstance()->getScheduler()->postToGLThread(
        [this, url, body] { dispatch(url, body, true); });
}

void RequestController::onTaskError(const engine::network::DownloadTask&, int, int, const std::string&) {
    std::string url = inFlight_;
    engine::Director::getInstance()->getScheduler()->postToGLThread([this, url] { dispatch(url, "", false); });
}

void RequestController::onFileTaskSuccess(const engine::network::DownloadTask&) {
    busy = false;
    _deattack();
}

// A failed transfer arrives with an empty body and still reaches its handler, so waiting state is
// cleaned up; SendScore is the exception and is dropped unless ok. busy stays true during the
// switch, so requests made by a handler wait until the last lines here.
void RequestController::dispatch(const std::string& url, const std::string& body, bool ok) {
    DatabaseController* db = DatabaseController::getInstance();
    using ServerProtocol::Route;
    switch (ServerProtocol::routeOf(url)) {
        case Route::Inapp: db->_endRequestInappPurchase(body); break;
        case Route::NewGame: db->_endRequestNewGame(body); break;
        case Route::Sending: callHook(StateHooks::get().setSyncWifi, false); break;
        case Route::Leader: db->_endRequestLeader(body, ServerProtocol::requestedLevel(url)); break;
        case Route::SendScore:
            if (ok) db->_endRequestLeader(body, ServerProtocol::requestedLevel(url));
            break;
        case Route::Avatar: db->_endRequestAvatar(body); break;
        case Route::Information: {
            const auto it = informationRevisions_.find(url);
            // Revision 0 is passed when none was recorded for this URL. The entry is erased before
            // the handler runs, so a request the handler makes can record a new one.
            const std::uint64_t revision = it == informationRevisions_.end() ? 0 : it->second;
            if (it != informationRevisions_.end()) informationRevisions_.erase(it);
            db->_endRequestInforamtion(body, revision);
            break;
        }
        case Route::Poke:
            db->_endRequestPokeMyServer(body);
            // Stopping first keeps a timer armed while the reply was handled from running beside
            // the new one. Failed replies pass here too, so polling goes on after an error.
            stopPokePoll();
            armPokePoll(kPokeReplyDelay);
            break;
        case Route::LeaderboardMyFriend: db->_endrequestLeaderboardMyFriend(body); break;
        case Route::None: break;
    }
    busy = false;
    inFlight_.clear();
    _deattack();
}

void RequestController::stopPokePoll() {
    if (engine::Node* root = rootNode()) root->stopActionByTag(kPokePollTag);
}

// Runs once, not as a loop: the chain continues only because requestPoke() or the dispatch of its
// reply arms it again. The tag is what lets stopPokePoll() find the action.
void RequestController::armPokePoll(float seconds) {
    engine::Node* root = rootNode();
    if (!root) return;
    engine::Action* poll = engine::Sequence::create(engine::DelayTime::create(seconds),
                                                    engine::CallFunc::create([] { getInstance()->requestPoke(); }));
    poll->setTag(kPokePollTag);
    root->runAction(poll);
}
