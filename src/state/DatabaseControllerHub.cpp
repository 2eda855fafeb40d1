// The data hub half of DatabaseController: social and shop lists fetched from the host or the
// game server, their listeners, the reply handlers and purchases.
#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "state/DatabaseController.h"
#include "state/GiftCombo.h"
#include "state/Listeners.h"
#include "state/RequestController.h"
#include "state/ServerReplies.h"
#include "state/StateHooks.h"
#include "state/WHelper.h"

namespace {

// A preload stores its listener, answers at once when no fetch is needed, and otherwise marks the
// fetch as in flight and starts it through RequestController or WHelper. Server replies come back
// through the _endRequest handlers, host items through the pushBack and finishLoad calls, and a
// list fetch ends in a _listenser method that lowers the mark and fires the stored listener. The
// order matters: the mark goes up before loading starts, and comes down before the listener runs
// so that the listener may begin the next fetch. Shop replies also collect the offers from which
// purchaseSuccess later grants gold and gifts.
bool online() { return WHelper::getInstance()->isNetworked(); }

// Guards every index into the leaderInFlight and leaderLoaded vectors, which hold kLeaderLevels
// entries. Level 0 and 99998 pass; -1 and 99999 do not.
bool leaderIndex(int level) { return level >= 0 && level < DatabaseController::kLeaderLevels; }

// Removes at most one entry: with a duplicated id the later ones stay, and an unknown id changes
// nothing.
void eraseFirst(std::vector<StructFriendFacebook>& list, const std::string& id) {
    const auto it =
        std::find_if(list.begin(), list.end(), [&id](const StructFriendFacebook& f) { return f.id == id; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

// ---- preloads -------------------------------------------------------------------------------

void DatabaseController::preloadInappPurchase(InappListener listener) {
    listenerInappPurchase = std::move(listener);
    if (!online()) {
        // The empty body takes the failed-reply path, so the listener gets false together with the
        // offers still held from an earlier reply.
        _endRequestInappPurchase("");
        return;
    }
    // The running request will answer the listener just stored; the one it replaced is not called.
    if (hub.inappInFlight) return;
    hub.inappInFlight = true;
    RequestController::getInstance()->requestInapp();
}

// Shared path of the three friend lists. The caller passes the fetch marks, the listener slot, the
// host call that starts loading and the method that ends the fetch, so the lists differ only in
// these arguments.
void DatabaseController::preloadFriendList(FriendFetch& fetch, FriendListener& slot, FriendListener listener,
                                           void (WHelper::*startLoad)(), void (DatabaseController::*ending)()) {
    slot = std::move(listener);
    if (!online() || !hasSocialId()) {
        fireListener(slot, std::vector<StructFriendFacebook>());
        return;
    }
    if (fetch.inFlight) return;
    // Must be set before startLoad: pushBackFriend drops items while the mark is down, so a host
    // that delivers during the call would otherwise lose them.
    fetch.inFlight = true;
    // A loaded list is answered from memory through the same ending as a real fetch, which lowers
    // the mark again at once.
    if (fetch.loaded) {
        (this->*ending)();
    } else {
        (WHelper::getInstance()->*startLoad)();
    }
}

void DatabaseController::preloadFriendInviteFacebook(FriendListener listener) {
    // With no invitations left the answer is an empty list even if friends are already loaded, and
    // the fetch marks stay untouched.
    if (inviteFriendLeft <= 0) {
        listenerFriendInvite = std::move(listener);
        fireListener(listenerFriendInvite, std::vector<StructFriendFacebook>());
        return;
    }
    preloadFriendList(hub.invites, listenerFriendInvite, std::move(listener), &WHelper::startLoadFriendInvite,
                      &DatabaseController::_listenserFriendFacebook);
}

void DatabaseController::preloadFriendPokeFacebook(FriendListener listener) {
    preloadFriendList(hub.pokes, listenerFriendPoke, std::move(listener), &WHelper::startLoadFriendPoke,
                      &DatabaseController::_listenserPokeFacebook);
}

void DatabaseController::preloadSendLive(FriendListener listener) {
    preloadFriendList(hub.sendLives, listenerSendLive, std::move(listener), &WHelper::startLoadSendLive,
                      &DatabaseController::_listenserSendLive);
}

void DatabaseController::preloadMail(MailListener listener) {
    listenerMail = std::move(listener);
    updateMail();
}

void DatabaseController::updateMail() {
    // Without a login this returns silently: neither the mail listener nor the map hook is called,
    // unlike the offline case below.
    if (!WHelper::getInstance()->isFacebookLogined()) return;
    if (!online() || !hasSocialId()) {
        fireListener(listenerMail, std::vector<StructMail>());
        callHook(StateHooks::get().updateForNumberMap);
        return;
    }
    if (hub.mail.inFlight) return;
    hub.mail.inFlight = true;
    // Old mails stay readable until the first new one arrives or the fetch ends; whichever comes
    // first clears the list once. This has to be set before the host starts loading, or new mails
    // would be appended to the old ones.
    clearMailsOnNext = true;
    RequestController::getInstance()->requestPoke();
    if (hub.mail.loaded) {
        _listenserMail();
    } else {
        WHelper::getInstance()->startLoadMail();
    }
}

void DatabaseController::preloadNewGame(NewGameListener listener) {
    listenerNewGame = std::move(listener);
    if (!online()) {
        // Answers with a default record and leaves hub.newGame as it is, so going offline does not
        // lose a record fetched earlier.
        fireListener(listenerNewGame, StructNewGame());
        return;
    }
    if (hub.newGameInFlight) return;
    hub.newGameInFlight = true;
    // A record loaded earlier in the run is answered again without a request, and the helper's
    // newGameListener is told too.
    if (hub.newGameLoaded) {
        _listenserNewGame(true);
    } else {
        RequestController::getInstance()->requestNewGame();
    }
}

void DatabaseController::preloadLeader(const int& level, LeaderListener listener) {
    listenerLeader = std::move(listener);
    if (!online()) {
        // Releases the level, so that a request cut off by going offline does not block the next
        // one once the game is online again.
        if (leaderIndex(level)) hub.leaderInFlight[level] = false;
        fireListener(listenerLeader, level, std::vector<StructLeader>());
        return;
    }
    // Rows already held are not used as an answer here: each online call asks the server unless
    // that level is already in flight. A level outside the range has no mark, so its calls are not
    // merged.
    if (leaderIndex(level)) {
        if (hub.leaderInFlight[level]) return;
        hub.leaderInFlight[level] = true;
    }
    RequestController::getInstance()->requestLeader(level);
}

void DatabaseController::preloadAvatar(const std::string& id, AvatarListener listener) {
    listenerAvatar = std::move(listener);
    if (id.empty()) {
        fireListener(listenerAvatar, id, std::string());
        return;
    }
    const auto it = hub.avatarPaths.find(id);
    if (it != hub.avatarPaths.end()) {
        fireListener(listenerAvatar, id, it->second);
        return;
    }
    // One avatar is fetched at a time. A call for another id made meanwhile sends no request, and
    // its listener receives the id and path of the running fetch, so a listener has to compare the
    // id it is given.
    if (hub.avatarInFlight) return;
    hub.avatarInFlight = true;
    RequestController::getInstance()->requestAvatar(id);
}

void DatabaseController::preloadPokeStateMyServer(const std::string& targets, const std::string& action,
                                                  const std::string& content, PokeStateListener listener) {
    listenerPokeState = std::move(listener);
    if (!online()) {
        fireListener(listenerPokeState, 0, action, std::vector<StructFriendFacebook>());
        return;
    }
    if (hub.pokeStateInFlight) return;
    hub.pokeStateInFlight = true;
    RequestController::getInstance()->requestPokeMyServer(targets, action, content);
}

// ---- host side ------------------------------------------------------------------------------

void DatabaseController::pushBackFriend(const FriendFetch& fetch, std::vector<StructFriendFacebook>& list,
                                        const std::string& id, const std::string& name,
                                        const std::string& pictureUrl) {
    // Items that arrive after the fetch has ended are dropped, which keeps a late host answer from
    // growing a list that was already handed out.
    if (!fetch.inFlight) return;
    StructFriendFacebook f;
    f.id = id;
    f.name = name;
    f.pictureUrl = pictureUrl;
    list.push_back(f);
}

void DatabaseController::pushBackFriendInvite(const std::string& id, const std::string& name,
                                              const std::string& pictureUrl) {
    pushBackFriend(hub.invites, friendInvites, id, name, pictureUrl);
}

void DatabaseController::pushBackFriendPoke(const std::string& id, const std::string& name) {
    pushBackFriend(hub.pokes, hub.friendPokes, id, name, "");
}

void DatabaseController::pushBackFriendSendLive(const std::string& id, const std::string& name) {
    pushBackFriend(hub.sendLives, hub.friendSendLives, id, name, "");
}

// Ending does not check for a running fetch: a finish call with none under way still fires the
// stored listener with the list as it stands.
void DatabaseController::finishFriendFetch(FriendFetch& fetch, bool clearOnly, void (DatabaseController::*ending)()) {
    if (clearOnly) {
        fetch.loaded = false;
        return;
    }
    (this->*ending)();
}

void DatabaseController::finishLoadFriendInvite(bool clearOnly) {
    finishFriendFetch(hub.invites, clearOnly, &DatabaseController::_listenserFriendFacebook);
}

void DatabaseController::finishLoadFriendPoke(bool clearOnly) {
    finishFriendFetch(hub.pokes, clearOnly, &DatabaseController::_listenserPokeFacebook);
}

void DatabaseController::finishLoadFriendSendLive(bool clearOnly) {
    finishFriendFetch(hub.sendLives, clearOnly, &DatabaseController::_listenserSendLive);
}

void DatabaseController::finishLoadMail(bool clearOnly) {
    if (clearOnly) {
        hub.mail.loaded = false;
        return;
    }
    // A fetch that brought no mail leaves nothing stale behind: mails already answered are gone.
    if (clearMailsOnNext && hub.mail.inFlight) {
        hub.mails.clear();
        clearMailsOnNext = false;
    }
    _listenserMail();
}

void DatabaseController::pushBackMail(const std::string& senderId, const std::string& senderName,
                                      const std::string& message, const std::string& kind,
                                      const std::string& requestId) {
    // Only the first mail of a fetch clears the old list; the following ones are appended. Unlike
    // friend items, mail is accepted with no fetch in flight.
    if (clearMailsOnNext) {
        hub.mails.clear();
        clearMailsOnNext = false;
    }
    hub.mails.push_back(StructMail{senderId, senderName, message, kind, requestId});
}

void DatabaseController::actionMailCallback(const std::string& id, const bool& ok, const int& sign) {
    WHelper* helper = WHelper::getInstance();
    fireListener(helper->mailActionListener, id, ok, sign);
}

// Edits the list held in memory, so later answers lack this friend until the list is fetched
// again. Removing the last entry keeps the loaded mark, and the next preload then answers with an
// empty list without asking the host.
void DatabaseController::erasePokeFriend(const std::string& id) { eraseFirst(hub.friendPokes, id); }

void DatabaseController::eraseSendLive(const std::string& id) { eraseFirst(hub.friendSendLives, id); }

// ---- fetch endings --------------------------------------------------------------------------

void DatabaseController::endFriendFetch(FriendFetch& fetch, const std::vector<StructFriendFacebook>& list,
                                        const FriendListener& listener) {
    fetch.inFlight = false;
    // An empty result is not marked as loaded, so the next preload asks the host again instead of
    // repeating the empty answer.
    if (!fetch.loaded && !list.empty()) fetch.loaded = true;
    fireListener(listener, list);
}

void DatabaseController::_listenserFriendFacebook() {
    endFriendFetch(hub.invites, friendInvites, listenerFriendInvite);
}

void DatabaseController::_listenserPokeFacebook() { endFriendFetch(hub.pokes, hub.friendPokes, listenerFriendPoke); }

void DatabaseController::_listenserSendLive() {
    endFriendFetch(hub.sendLives, hub.friendSendLives, listenerSendLive);
}

void DatabaseController::_listenserMail() {
    hub.mail.inFlight = false;
    // Mail is never kept as loaded past an ending, so the next updateMail goes back to the host.
    hub.mail.loaded = false;
    const StateHooks& hooks = StateHooks::get();
    fireListener(listenerMail, hub.mails);
    callHook(hooks.updateForNumberMap);
    callHook(hooks.processShowMail, hub.mails);
    callHook(hooks.updateMail);
}

void DatabaseController::_listenserInappPurchase(bool ok) {
    hub.inappInFlight = false;
    WHelper* helper = WHelper::getInstance();
    const StructInappPurchaseGift* best = nullptr;
    for (const StructInappPurchaseGift& offer : hub.inappPurchases) {
        // Picks the timed offer with the most time left; offers at 0 or below do not count and the
        // first wins a tie. Remaining times 0, 50, 120, 120 select the third offer, and with no
        // timed offer the helper is not called.
        if (offer.timeRemain > 0 && (!best || offer.timeRemain > best->timeRemain)) best = &offer;
    }
    if (best) fireListener(helper->timedOfferListener, ok, *best);
    fireListener(listenerInappPurchase, ok, hub.inappPurchases);
}

void DatabaseController::_listenserNewGame(bool ok) {
    hub.newGameInFlight = false;
    // A failed fetch clears the mark so that the next preload asks again. hub.newGame still holds
    // the last good record, or the default one, and the listener receives that.
    hub.newGameLoaded = ok;
    WHelper* helper = WHelper::getInstance();
    fireListener(helper->newGameListener, ok);
    fireListener(listenerNewGame, hub.newGame);
}

void DatabaseController::_listenserLeaderboard(bool, int level) {
    if (leaderIndex(level)) {
        hub.leaderInFlight[level] = false;
        hub.leaderLoaded[level] = false;
    }
    // Indexing creates an empty entry for a level without rows. After a failed reply, rows from an
    // earlier fetch of the level are sent again.
    fireListener(listenerLeader, level, hub.leaders[level]);
}

void DatabaseController::_listenserAvatar(const std::string& id, const std::string& path) {
    hub.avatarInFlight = false;
    // A failed reply arrives with an empty id and is stored under that key, which preloadAvatar
    // never looks up. The avatar that was asked for stays uncached and can be requested again.
    hub.avatarPaths[id] = path;
    fireListener(listenerAvatar, id, path);
}

// ---- reply handlers -------------------------------------------------------------------------

void DatabaseController::_endRequestInappPurchase(const std::string& body) {
    const auto offers = ServerReplies::parseOffers(body);
    if (!offers) {
        _listenserInappPurchase(false);
        return;
    }
    hub.inappPurchases = *offers;
    // Every offer seen in the run stays purchasable: the host may answer after a newer list.
    std::map<std::string, StructInappPurchaseGift> latest;
    // emplace keeps the first offer of a repeated code: if A comes with 100 coins and then with
    // 200, A stays at 100. The next line then overwrites what earlier replies stored for the same
    // codes. Both run before the listeners, so a purchase made from a listener finds the new
    // offers.
    for (const StructInappPurchaseGift& offer : hub.inappPurchases) latest.emplace(offer.productCode, offer);
    for (auto& [code, offer] : latest) hub.offersSeen[code] = offer;
    _listenserInappPurchase(true);
    std::vector<std::string> codes;
    for (const StructInappPurchaseGift& offer : hub.inappPurchases) codes.push_back(offer.productCode);
    WHelper::getInstance()->setPreloadInappPurchase(codes);
}

void DatabaseController::_endRequestNewGame(const std::string& body) {
    const auto record = ServerReplies::parseNewGame(body);
    // Only a parsed record replaces the held one.
    if (record) hub.newGame = *record;
    _listenserNewGame(static_cast<bool>(record));
}

void DatabaseController::_endRequestLeader(const std::string& body, int requestedLevel) {
    const auto reply = ServerReplies::parseLeaders(body);
    if (!reply) {
        // Release the level asked for so that it can be asked again, and answer for it.
        _listenserLeaderboard(false, requestedLevel);
        return;
    }
    // Stored under the level named in the reply, not the one requested; that level is also the one
    // released and answered.
    hub.leaders[reply->level] = reply->rows;
    _listenserLeaderboard(reply->level != 0, reply->level);
}

void DatabaseController::_endRequestAvatar(const std::string& body) {
    const auto reply = ServerReplies::parseAvatar(body);
    _listenserAvatar(reply ? reply->id : std::string(), reply ? reply->image : std::string());
}

void DatabaseController::_endrequestLeaderboardMyFriend(const std::string& body) {
    const auto friends = ServerReplies::parseFriendLevels(body);
    if (!friends) return;  // a failed or garbled reply keeps the stored list
    std::vector<StructFriendFacebook> list;
    for (const auto& f : *friends) {
        StructFriendFacebook record;
        record.id = f.id;
        // Only the id and the target are known here; the other fields keep their defaults.
        record.target = f.target;
        list.push_back(record);
    }
    setListFriendLeaderboard(list);
}

void DatabaseController::_endRequestPokeMyServer(const std::string& body) {
    const auto reply = ServerReplies::parsePoke(body);
    WHelper* helper = WHelper::getInstance();
    const StateHooks& hooks = StateHooks::get();
    if (reply && reply->type == ServerReplies::PokeReply::Type::Get) {
        std::vector<StructPokeMyServer> pokes;
        for (const auto& p : reply->pokes) pokes.push_back(StructPokeMyServer{p.id, p.name, p.pokedTime});
        callHook(hooks.processShowPoke, pokes);
        setLastIdFacebookPoke(reply->idLast);
        // The callback is moved out and its slot emptied before the call, so it runs once and the
        // tail of this method does not answer it a second time with false.
        if (auto once = std::move(helper->pokeReplyOnce)) {
            helper->pokeReplyOnce = nullptr;
            once(true);
        }
    } else if (reply && reply->type == ServerReplies::PokeReply::Type::Set) {
        // A reply without credits falls back to the current count, so the setter below leaves the
        // number as it was.
        const int credits = reply->pokeCredits.value_or(pokeTurn);
        if (reply->action == "poke_from_friend") {
            setPokeTurn(credits, 0);
            fireListener(helper->pokeSetListener, reply->result, reply->fbWasPoke);
        } else if (reply->action == "clear_poke_me") {
            // A clear the server refused is no clear: the gate must not take the gold for it.
            if (auto once = std::move(helper->clearPokeOnce)) {
                helper->clearPokeOnce = nullptr;
                once(reply->result);
            }
        }
    }
    callHook(hooks.updatePoke);
    // Callbacks the reply did not answer get false here, including after a failed or unparsed one,
    // so neither waits beyond one reply.
    if (auto once = std::move(helper->pokeReplyOnce)) {
        helper->pokeReplyOnce = nullptr;
        once(false);
    }
    if (auto once = std::move(helper->clearPokeOnce)) {
        helper->clearPokeOnce = nullptr;
        once(false);
    }
}

void DatabaseController::_endRequestInforamtion(const std::string& body, std::uint64_t revisionAtRequest) {
    // Progress changed while the reply was under way: the next batch carries the newer values.
    if (revisionAtRequest != progressRevision) return;
    const auto reply = ServerReplies::parseInformation(body, getFacebookId());
    if (!reply) return;
    // Tests whether the values are present, not whether they are non-zero, so a balance of 0 is
    // applied. setMoney takes both currencies, hence the missing one is filled in with its current
    // value: bean 500 and no gold, with 20 gold held, becomes setMoney(500, 20).
    if (reply->bean || reply->gold) {
        setMoney(reply->bean.value_or(getNowMoneyFree()), reply->gold.value_or(getNowMoneyPurchase()));
    }
    if (reply->pokeCredits) setPokeTurn(*reply->pokeCredits, 1);
    if (reply->stars) setListStar(*reply->stars);
    if (reply->unlockedLevel) setNowTarget(*reply->unlockedLevel, true);
}

// ---- purchases ------------------------------------------------------------------------------

void DatabaseController::purchaseSuccess(const std::string& productCode) {
    const StateHooks& hooks = StateHooks::get();
    int gold = 0;
    // The gold and gifts come from the offer the server sent, looked up by code. A code not seen
    // in this run grants neither, but the advertisements are still switched off below.
    const auto it = hub.offersSeen.find(productCode);
    if (it != hub.offersSeen.end()) {
        const StructInappPurchaseGift& offer = it->second;
        callHook(hooks.setContentPurchase, offer.messagePurchaseSuccess);
        setGiftCombo(offer.moreGiftContent);
        char amount[16];
        std::snprintf(amount, sizeof amount, "%d", offer.coinGift);
        WHelper::getInstance()->sendActionForPurchase(amount);
        gold = offer.coinGift;
    } else {
        engine::log("purchase of unknown product %s", productCode.c_str());
        callHook(hooks.setContentPurchase, std::string());
    }
    if (gold != 0) addMoneyPurchase(gold);
    setEnableAdmob(false);
    WHelper::getInstance()->enableAdmob(false);
}

void DatabaseController::setGiftCombo(const std::string& text) {
    if (text.empty()) return;
    const StateHooks& hooks = StateHooks::get();
    // Keys that match no theme or item below are skipped without a notice.
    for (const auto& [itemKey, value] : parseGiftCombo(text)) {
        std::string key = itemKey;
        char drawn[32];
        // A key without a number stands for a random gift: a draw of 4 turns it into
        // item_type_1_4, which the theme loop then matches like a fixed key.
        if (key == "item_type_1") {
            std::snprintf(drawn, sizeof drawn, "item_type_1_%d", engine::Random::shared().uniformInt(3, 5));
            key = drawn;
        } else if (key == "item_type_2") {
            std::snprintf(drawn, sizeof drawn, "item_type_2_%d", engine::Random::shared().uniformInt(4, 8));
            key = drawn;
        }
        for (int theme = 3; theme <= 5; ++theme) {
            // A theme is granted only while its status is 0; otherwise nothing changes and no
            // notice appears. The value plays no part for themes, while items need one above 0.
            if (key == "item_type_1_" + std::to_string(theme) && getThemeBackgroundStatus(theme) == 0) {
                setThemeBackgroundStatus(theme, 1);
                callHook(hooks.notificationGetCombo, std::string("background"));
            }
        }
        if (value > 0) {
            for (int type = ITEM_SUPPORT_1; type <= ITEM_SUPPORT_5; ++type) {
                // The number in the key is the numeric ItemType value, so renumbering that enum
                // changes which item a gift text grants.
                if (key == "item_type_2_" + std::to_string(type)) {
                    addItemValue(static_cast<ItemType>(type), value);
                    callHook(hooks.notificationGetCombo, std::string("item"));
                }
            }
        }
    }
}
