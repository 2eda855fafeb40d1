// The data hub against the fake server and the scripted host: purchases, the server's copy of
// the progress, leaderboards, friend lists, pokes and mails.
#include <gtest/gtest.h>

#include <cstdio>

#include "state/DatabaseController.h"
#include "state/RequestController.h"
#include "state/ServerProtocol.h"
#include "support/state/ServicesFixture.h"
#include "state/StateHooks.h"
#include "state/WHelper.h"
#include "support/engine/EngineFixture.h"

using ServerRequest = fakeserver::RequestType;

namespace {

RequestController* client() { return RequestController::getInstance(); }

// Keeps the list's order, so comparisons against the result check order as well as membership.
std::vector<std::string> idsOf(const std::vector<StructFriendFacebook>& list) {
    std::vector<std::string> ids;
    for (const auto& f : list) ids.push_back(f.id);
    return ids;
}

// Adds one for each matching call in the host's log. The log covers everything since the last
// clearCalls(), so a test that wants only the latest step's calls clears it first.
int hostCalls(GameHostStandIn& host, const std::string& method) {
    int n = 0;
    for (const auto& c : host.host().calls()) n += c.method == method;
    return n;
}

// Each match overwrites the last, so the latest call wins. An empty result means either no such
// call or a call without arguments; where absence matters, the tests use hostCalls() instead.
std::vector<std::string> hostArgs(GameHostStandIn& host, const std::string& method) {
    std::vector<std::string> args;
    for (const auto& c : host.host().calls()) {
        if (c.method == method) args = c.args;
    }
    return args;
}

}  // namespace

class DataHubTest : public ServicesFixture {
protected:
    // Puts a new offer list on the server and returns it as the client parsed it. The pump must
    // see the answer before the function returns, because the listener writes into locals of this
    // frame.
    std::vector<StructInappPurchaseGift> loadOffers(std::vector<fakeserver::Offer> offers) {
        server->setOffers(std::move(offers));
        std::vector<StructInappPurchaseGift> got;
        bool answered = false;
        db()->preloadInappPurchase([&](const bool& ok, const std::vector<StructInappPurchaseGift>& list) {
            EXPECT_TRUE(ok);
            got = list;
            answered = true;
        });
        pump([&] { return answered; });
        db()->listenerInappPurchase = nullptr;  // it captures this frame's locals
        return got;
    }
    // Starts a purchase and runs until its outcome is recorded. The name is matched against
    // recorded texts such as "purchaseState 0", so a state left from an earlier purchase already
    // meets the first half of the condition. Clear calls before buying a second time.
    void buy(const std::string& code) {
        const std::size_t before = calls.size();
        WHelper::getInstance()->purchase_buyItem(code);
        pump([&] { return countCalls("purchaseState") > 0 && calls.size() > before; });
    }
};

// Follows one product through three purchases: while it is on offer, after a newer list has
// dropped it, and with a code that was in neither list. Gold goes from g to g + 100, then g + 200,
// and stays there.
TEST_F(DataHubTest, PurchaseCreditsTheOfferEvenAfterTheOffersWereReplaced) {
    // Code 8 is the callback that ends in purchaseState 0, as checked below.
    host.scriptPurchase(8);
    // The last field is the gift text: entries split by a bar, each a key, a comma and an amount.
    // Here "item_type_1_4,1" unlocks theme 4 and "item_type_2_6,3" adds three of ITEM_SUPPORT_3.
    const auto offers =
        loadOffers({{"p1", 100, 0.99, "", 0, "Thanks!", "item_type_1_4,1|item_type_2_6,3"}});
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].price, "0.99");
    // Theme 4 has to start locked, because a theme that is already unlocked produces no "combo
    // background" call.
    ASSERT_EQ(db()->getThemeBackgroundStatus(4), 0);
    const int gold = db()->getNowMoneyPurchase();

    buy("p1");
    EXPECT_EQ(db()->getNowMoneyPurchase(), gold + 100);
    EXPECT_EQ(db()->getThemeBackgroundStatus(4), 1);
    EXPECT_EQ(db()->getItemValue(ITEM_SUPPORT_3), 3);
    EXPECT_EQ(countCalls("combo background"), 1);
    EXPECT_EQ(countCalls("combo item"), 1);
    EXPECT_EQ(countCalls("purchaseText Thanks!"), 1);
    EXPECT_EQ(countCalls("purchaseState 0"), 1);
    EXPECT_FALSE(db()->getEnableAdmob());
    EXPECT_EQ(hostArgs(host, "setEnableAdmob"), std::vector<std::string>{"0"});
    EXPECT_EQ(hostArgs(host, "sendActionForPurchase"), std::vector<std::string>{"100"});

    // The host answers after a newer list without "p1".
    loadOffers({{"p2", 5, 1.99, "", 0, "Other", ""}});
    // Without this, the purchaseState of the first purchase would satisfy half of the wait in
    // buy().
    calls.clear();
    buy("p1");
    // The second credit is again 100, the amount of the replaced offer, although the current list
    // holds only "p2" with 5.
    EXPECT_EQ(db()->getNowMoneyPurchase(), gold + 200);
    EXPECT_EQ(countCalls("purchaseText Thanks!"), 1);

    calls.clear();
    // The host log still holds the calls for "p1"; left in place, they would satisfy the
    // setEnableAdmob check and break the zero count of sendActionForPurchase.
    host.host().clearCalls();
    buy("unknown");
    EXPECT_EQ(db()->getNowMoneyPurchase(), gold + 200);
    EXPECT_EQ(countCalls("purchaseText "), 1);
    // countCalls() also matches longer texts, so only this exact comparison proves that the
    // message is empty. It also shows that the text is recorded before the state.
    EXPECT_EQ(calls[0], "purchaseText ");
    EXPECT_TRUE(logs().contains("purchase of unknown product unknown"));
    // Even an unknown product makes the host hear setEnableAdmob "0"; what it does not cause is a
    // credit or a sendActionForPurchase.
    EXPECT_EQ(hostArgs(host, "setEnableAdmob"), std::vector<std::string>{"0"});
    EXPECT_EQ(hostCalls(host, "sendActionForPurchase"), 0);

    // After the restart the values have to come from what was stored, not from memory.
    restart();
    EXPECT_FALSE(db()->getEnableAdmob());
    EXPECT_EQ(db()->getNowMoneyPurchase(), gold + 200);
    EXPECT_EQ(db()->getItemValue(ITEM_SUPPORT_3), 6);  // both purchases of "p1"
}

// Covers gift texts with a zero amount, with an unlocked theme, a repeated key and an unknown key,
// and with keys that leave the exact item to a draw.
TEST_F(DataHubTest, GiftCombinationRules) {
    // An amount of 0 neither credits the booster nor reports a combination.
    db()->setGiftCombo("item_type_2_7,0");
    EXPECT_EQ(db()->getItemValue(ITEM_SUPPORT_4), 0);
    EXPECT_EQ(countCalls("combo"), 0);

    db()->setThemeBackgroundStatus(5, 1);
    // The key for ITEM_SUPPORT_5 appears with 2 and then 4. The result is 4, not the sum 6, and it
    // is reported once. The unknown key "junk" is passed over without stopping the others.
    db()->setGiftCombo("item_type_1_5,1|item_type_2_8,2|item_type_2_8,4|junk,3");
    EXPECT_EQ(countCalls("combo background"), 0);  // theme 5 was unlocked already
    EXPECT_EQ(db()->getItemValue(ITEM_SUPPORT_5), 4);
    EXPECT_EQ(countCalls("combo item"), 1);

    // Drawn keys: a theme of 3..5 and a booster of 4..8.
    db()->setGiftCombo("item_type_1,1|item_type_2,2");
    // The draw may land on theme 5, which is unlocked already, so one unlocked theme is the least
    // that can be expected and a higher count is fine too.
    int unlocked = 0, boosters = 0;
    for (int t = 3; t <= 5; ++t) unlocked += db()->getThemeBackgroundStatus(t);
    // Summing over all the boosters makes the check independent of the draw: 4 were there before,
    // and the drawn key adds 2 to one of them.
    for (int b = ITEM_SUPPORT_1; b <= ITEM_SUPPORT_5; ++b) boosters += db()->getItemValue(static_cast<ItemType>(b));
    EXPECT_GE(unlocked, 1);
    EXPECT_EQ(boosters, 4 + 2);
}

// The server's copy is taken over for the logged-in id only, and only if nothing changed locally
// while the reply was on its way. The bean balance shows it: 500 is applied, 1 and 900 are not.
TEST_F(DataHubTest, InformationReplyAppliesOnlyTheOwnCurrentRecord) {
    loginAs("me");
    fakeserver::Player record;
    record.bean = 500;
    record.gold = 42;
    record.unlockedLevel = 9;
    record.pokeCredits = 3;
    // One digit per level, counted from level 1: "3302" gives 3 stars for level 1, 0 for level 3
    // and 2 for level 4.
    record.stars = "3302";
    server->presetInformation("me", record);
    client()->requestInformation();
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(db()->getNowMoneyFree(), 500);
    EXPECT_EQ(db()->getNowMoneyPurchase(), 42);
    EXPECT_EQ(db()->getPokeTurn(), 3);
    EXPECT_EQ(db()->getNowTarget(), 9);
    EXPECT_EQ(db()->getStar(1), 3);
    EXPECT_EQ(db()->getStar(3), 0);
    EXPECT_EQ(db()->getStar(4), 2);

    // Another id's record, a body that is not JSON: nothing changes.
    server->setBody(ServerRequest::Information, std::string(R"([{"facebook_id":"other","money_free":1}])"));
    client()->requestInformation();
    ASSERT_TRUE(pumpIdle());
    // The fixed body is withdrawn before the non-JSON reply is switched on, so each request meets
    // just one kind of bad answer.
    server->setBody(ServerRequest::Information, std::nullopt);
    server->setNotJson(ServerRequest::Information, true);
    client()->requestInformation();
    ASSERT_TRUE(pumpIdle());
    server->setNotJson(ServerRequest::Information, false);
    // Had the record of "other" been applied, the balance would now be 1.
    EXPECT_EQ(db()->getNowMoneyFree(), 500);

    // Bean spent while the reply is under way is not undone.
    record.bean = 900;
    server->presetInformation("me", record);
    server->setHold(ServerRequest::Information, true);
    client()->requestInformation();
    // Waiting until the server holds the request fixes the order: the spending below falls after
    // the request was sent and before its reply can arrive.
    ASSERT_TRUE(server->waitForHeld(ServerRequest::Information, 1));
    ASSERT_TRUE(db()->addMoneyFree(-20));
    server->setHold(ServerRequest::Information, false);
    server->release(ServerRequest::Information);
    ASSERT_TRUE(pumpIdle());
    // 500 - 20 = 480. The reply carried 900, and applying it would have given the spent 20 back.
    EXPECT_EQ(db()->getNowMoneyFree(), 480);
}

// Each answer is recorded with its level, so the test can tell which level a reply was credited
// to, also when the reply names another one or the request fails.
TEST_F(DataHubTest, LeaderboardsFillTheirLevelAndFailuresReleaseIt) {
    // The first three bytes are not valid UTF-8, so the comparison below shows that names reach
    // the listener byte for byte.
    const std::string name = "\xFB\xFF\xBF Ann";
    server->addScore(7, {"fbA", name, 900, ""});
    server->addScore(7, {"fbB", "Bob", 1200, ""});
    std::vector<std::pair<int, std::vector<StructLeader>>> answers;
    auto listener = [&](const int& level, const std::vector<StructLeader>& rows) { answers.emplace_back(level, rows); };
    db()->preloadLeader(7, listener);
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, 7);
    ASSERT_EQ(answers[0].second.size(), 2u);
    // Bob was added second but comes first with 1200 against 900: rows run from the highest score
    // down.
    EXPECT_EQ(answers[0].second[0].name, "Bob");
    EXPECT_EQ(answers[0].second[1].name, name);
    EXPECT_EQ(answers[0].second[1].fbAvatar, "fbA");
    EXPECT_EQ(answers[0].second[1].score, "900");

    server->setBody(ServerRequest::Leader,
                    std::string(R"([{"leader_level":-5},{"leader_name":"QQ==","leader_score":"1","leader_fbavatar":"x"}])"));
    db()->preloadLeader(6, listener);
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(answers.size(), 2u);
    // Level 6 was asked for, but the reply names -5, and the listener gets the level from the
    // reply. The object that carries the level is not counted as a row.
    EXPECT_EQ(answers[1].first, -5);
    EXPECT_EQ(answers[1].second.size(), 1u);
    server->setBody(ServerRequest::Leader, std::nullopt);

    server->setFailure(ServerRequest::Leader, fakeserver::Failure::Status500);
    db()->preloadLeader(8, listener);
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(answers.size(), 3u);
    // A failed request still answers, with the level that was asked for and no rows, so a waiting
    // screen is not left hanging.
    EXPECT_EQ(answers[2].first, 8);
    EXPECT_TRUE(answers[2].second.empty());
    server->setFailure(ServerRequest::Leader, fakeserver::Failure::None);
    db()->preloadLeader(8, listener);
    ASSERT_TRUE(pumpIdle());
    // Four requests: level 7, level 6, the failed level 8 and its repeat. If the failure had left
    // level 8 marked as loading or loaded, the repeat would not have been sent and there would be
    // three.
    EXPECT_EQ(server->requests(ServerRequest::Leader).size(), 4u);
}

// The host hands over a friend list piece by piece: one callback per friend, then one that ends
// the list. The hub turns this into a single answer for the listener that is set at that moment.
TEST_F(DataHubTest, FriendListsFromTheHost) {
    loginAs("me");
    host.scriptPokeFriends({}, false);  // the host answers later, below
    std::vector<std::string> first, last;
    int firstCalls = 0;
    db()->preloadFriendPokeFacebook([&](const std::vector<StructFriendFacebook>& l) {
        ++firstCalls;
        first = idsOf(l);
    });
    // Asking again while the list is loading replaces the listener but does not start a second
    // load. Only this one is answered, and the first stays at zero calls.
    db()->preloadFriendPokeFacebook([&](const std::vector<StructFriendFacebook>& l) { last = idsOf(l); });
    EXPECT_EQ(hostCalls(host, "startLoadFriendPoke"), 1);
    // Code 3 carries one friend and code 4 closes the list; they are handled in a later frame,
    // which pump() runs.
    host.callback(3, "a", "Ann");
    host.callback(3, "b", "Bob");
    host.callback(4);
    pump([&] { return !last.empty(); });
    EXPECT_EQ(last, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(firstCalls, 0);

    // Send-life list: an empty answer is asked again, a full one is kept; stray items are dropped.
    host.callback(6, "stray", "S");
    // This frame handles the stray friend before any send-life load has begun. If it were kept,
    // "stray" would turn up in the first answer, which must be empty.
    testsupport::runFrames(1, 0);
    host.scriptSendLiveFriends({});
    int answers = 0;
    std::vector<std::string> got;
    auto listener = [&](const std::vector<StructFriendFacebook>& l) {
        ++answers;
        got = idsOf(l);
    };
    db()->preloadSendLive(listener);
    pump([&] { return answers == 1; });
    EXPECT_TRUE(got.empty());
    host.scriptSendLiveFriends({{"c", "Cid", ""}});
    db()->preloadSendLive(listener);
    pump([&] { return answers == 2; });
    EXPECT_EQ(got, std::vector<std::string>{"c"});
    // No pump follows: the held list is answered inside the call, so the host has been asked twice
    // for three requests.
    db()->preloadSendLive(listener);
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(hostCalls(host, "startLoadSendLive"), 2);
}

// Fifteen different friends can be invited per day. The fifteenth fills the lives, and both the
// refill and the used-up day outlast a restart.
TEST_F(DataHubTest, InvitationsRunOutAndTheLastOneRefillsLives) {
    loginAs("me");
    std::vector<GameHostStandIn::Friend> friends;
    // One friend more than the daily fifteen, so that someone is still uninvited when the day is
    // used up.
    for (int i = 0; i < 16; ++i) friends.push_back({"f" + std::to_string(i), "F", "http://127.0.0.1/p.png"});
    host.scriptInviteFriends(friends);
    std::vector<StructFriendFacebook> got;
    int answers = 0;
    auto listener = [&](const std::vector<StructFriendFacebook>& l) {
        ++answers;
        got = l;
    };
    db()->preloadFriendInviteFacebook(listener);
    pump([&] { return answers == 1; });
    ASSERT_EQ(got.size(), 16u);
    EXPECT_EQ(got[3].pictureUrl, "http://127.0.0.1/p.png");
    // Two lives go, 5 to 3, so that a refill can be seen.
    ASSERT_TRUE(db()->subHeath());
    ASSERT_TRUE(db()->subHeath());
    // The returned text is dropped here. In this test each read of getNowHeath() comes after such
    // a call, so keep the pair together.
    db()->getTimeCountDown();
    ASSERT_EQ(db()->getNowHeath(), 3);

    // Fourteen invitations (one of them sent twice, which counts once) leave the lives alone.
    for (int i = 0; i < 14; ++i) db()->eraseInviteFriend("f" + std::to_string(i));
    // 15 - 14 = 1 invitation is left. If the repeat counted, none would be left and the lives
    // would be full already.
    db()->eraseInviteFriend("f0");
    db()->getTimeCountDown();
    EXPECT_EQ(db()->getNowHeath(), 3);
    EXPECT_EQ(db()->getInviteFriendLeft(), 1);
    EXPECT_EQ(countCalls("purchaseState"), 0);
    // The first load is still in the log; clearing it lets the zero counts below prove that later
    // requests are met from the held list.
    host.host().clearCalls();
    db()->preloadFriendInviteFacebook(listener);  // the held list, without the invited friends
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(idsOf(got), (std::vector<std::string>{"f14", "f15"}));
    EXPECT_EQ(hostCalls(host, "startLoadFriendInvite"), 0);

    // The fifteenth of the day fills the lives and uses the day up.
    db()->eraseInviteFriend("f14");
    db()->getTimeCountDown();
    EXPECT_EQ(db()->getNowHeath(), 5);
    // With all lives back there is nothing to count down.
    EXPECT_EQ(db()->getTimeCountDown(), "00:00:00");
    EXPECT_EQ(db()->getInviteFriendLeft(), 0);
    EXPECT_EQ(countCalls("purchaseState 0"), 1);
    db()->preloadFriendInviteFacebook(listener);
    EXPECT_EQ(answers, 3);
    // "f15" was not invited, yet the list is empty, because no invitations are left for the day.
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(hostCalls(host, "startLoadFriendInvite"), 0);

    restart();
    db()->getTimeCountDown();
    EXPECT_EQ(db()->getNowHeath(), 5);
    EXPECT_EQ(db()->getInviteFriendLeft(), 0);
}

// Two fetches show the order of events: the hook that displays the pokes runs before the new last
// id is stored, and each poke keeps the time that stood at its own position in the reply.
TEST_F(DataHubTest, PokesKeepTheirOwnTimesAndReachTheNotificationLayerFirst) {
    loginAs("me");
    std::vector<StructPokeMyServer> shown;
    double lastIdWhenShown = 0;
    // Reading the stored id inside the hook is what reveals the order. The start value 0 differs
    // from the expected -1, so a hook that never ran would be noticed.
    StateHooks::get().processShowPoke = [&](const std::vector<StructPokeMyServer>& pokes) {
        shown = pokes;
        lastIdWhenShown = db()->getLastIdFacebookPoke();
    };
    std::vector<bool> replies;
    WHelper::getInstance()->pokeReplyOnce = [&](const bool& ok) { replies.push_back(ok); };
    // From the server's own state: three pokes with their times.
    for (const char* who : {"x", "y", "z"}) server->addPoke({0, "me", who, std::string("N") + who, "time", {}});
    client()->requestPoke();
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].id, "z");
    EXPECT_EQ(shown[2].name, "Nz");
    EXPECT_EQ(shown[2].pokedTime, "time");
    EXPECT_DOUBLE_EQ(lastIdWhenShown, -1);  // the first fetch of the run is told by -1
    // Kept for the next fetch, which must send this id to the server as the point to continue
    // from.
    const double lastId = db()->getLastIdFacebookPoke();
    EXPECT_GT(lastId, 0);
    EXPECT_EQ(replies, std::vector<bool>{true});

    // A malformed second entry: the first and third pokes keep their own times.
    const std::string a = ServerProtocol::jsonEscape(ServerProtocol::nameToWire("Ann"));
    const std::string c = ServerProtocol::jsonEscape(ServerProtocol::nameToWire("\xFB\xFF\xBF"));
    // Each poke is a name, a bar and an id. "no-bar" has no bar and is dropped, but its time "t2"
    // goes with it: "fc" stays at "t3". The fourth time has no poke and is ignored.
    server->setBody(ServerRequest::Poke, "[{\"type\":\"get\",\"id_last\":\"12\",\"total_poke\":3,\"user_poke\":[\"" + a +
                                           "|fa\",\"no-bar\",\"" + c +
                                           "|fc\"],\"user_pokedtime\":[\"t1\",\"t2\",\"t3\",\"t4\"]}]");
    client()->requestPoke();
    ASSERT_TRUE(pumpIdle());
    char sentId[64];
    // The id travels as text with six decimals, so 3 would be sent as "3.000000"; the expected
    // text has to be built in the same way.
    std::snprintf(sentId, sizeof sentId, "%lf", lastId);
    EXPECT_EQ(server->lastRequest(ServerRequest::Poke)->param("id_last"), sentId);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].name, "Ann");
    EXPECT_EQ(shown[0].id, "fa");
    EXPECT_EQ(shown[0].pokedTime, "t1");
    EXPECT_EQ(shown[1].name, "\xFB\xFF\xBF");
    EXPECT_EQ(shown[1].pokedTime, "t3");
    // While the second batch is shown the stored id is still that of the first fetch; 12 is in
    // place only afterwards.
    EXPECT_DOUBLE_EQ(lastIdWhenShown, lastId);
    EXPECT_DOUBLE_EQ(db()->getLastIdFacebookPoke(), 12);
    EXPECT_EQ(replies.size(), 1u);  // one-shot
}

// A poke sent to two friends and a request to clear pokes share one reply path, so both can end
// the one-shot clearPokeOnce.
TEST_F(DataHubTest, PokeActionsUpdateCreditsAndListeners) {
    loginAs("me");
    fakeserver::Player me;
    me.pokeCredits = 4;
    server->setPlayer("me", me);
    std::vector<std::string> results;
    WHelper::getInstance()->pokeSetListener = [&](const bool& ok, const std::string& ids) {
        results.push_back((ok ? "ok " : "no ") + ids);
    };
    std::vector<bool> cleared;
    WHelper::getInstance()->clearPokeOnce = [&](const bool& ok) { cleared.push_back(ok); };
    // The ids of the chosen friends are joined with a comma into one request, and the same joined
    // text comes back to pokeSetListener.
    WHelper::getInstance()->actionFriendInviteFacebook({{"a", "", "", "", false}, {"b", "", "", "", false}},
                                                       "poke_from_friend");
    ASSERT_TRUE(pumpIdle());
    const auto sent = server->lastRequest(ServerRequest::Poke);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->param("target_facebook"), "a,b");
    EXPECT_EQ(sent->param("type"), "set");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], "ok a,b");
    // Compared with the server's own record after the request, not with a fixed number, so the
    // test does not depend on what a poke costs.
    EXPECT_EQ(db()->getPokeTurn(), server->player("me")->pokeCredits);
    EXPECT_EQ(cleared, std::vector<bool>{false});  // any poke reply ends a one-shot still set

    // The reply to the poke above used up the first one-shot, so it is set again before the clear
    // request.
    WHelper::getInstance()->clearPokeOnce = [&](const bool& ok) { cleared.push_back(ok); };
    client()->requestPokeMyServer("", "clear_poke_me", "");
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(cleared, (std::vector<bool>{false, true}));
}

TEST_F(DataHubTest, AClearTheServerRefusesReachesItsWaiterAsRefused) {
    loginAs("me");
    server->setClearPokeResult(false);
    std::vector<bool> cleared;
    WHelper::getInstance()->clearPokeOnce = [&](const bool& ok) { cleared.push_back(ok); };
    client()->requestPokeMyServer("", "clear_poke_me", "");
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(cleared, std::vector<bool>{false});
    // A refusal also empties the slot, so a later poke reply cannot call this waiter a second
    // time.
    EXPECT_FALSE(WHelper::getInstance()->clearPokeOnce);
}

// Each fetch ends in one answer, even without mail; otherwise the listener would go on showing the
// previous list.
TEST_F(DataHubTest, MailFetchWithoutMailEndsWithAnEmptyList) {
    loginAs("me");
    // The two mails differ in kind: the first stays in the list for the player, while
    // "need_play_with_me" is passed straight to executeMail and is not listed.
    host.scriptMails({{"s1", "Sam", "hi", "send_live_to_friend", "r1", 11},
                      {"s2", "Pat", "play", "need_play_with_me", "r2", 12}});
    std::vector<std::vector<StructMail>> answers;
    db()->preloadMail([&](const std::vector<StructMail>& mails) { answers.push_back(mails); });
    pump([&] { return answers.size() == 1; });
    ASSERT_EQ(answers[0].size(), 1u);
    EXPECT_EQ(answers[0][0].requestId, "r1");
    EXPECT_EQ(hostArgs(host, "executeMail"), (std::vector<std::string>{"r2", "Pat", "3"}));
    EXPECT_EQ(countCalls("processShowMail 1"), 1);
    EXPECT_EQ(countCalls("updateMail"), 1);

    host.scriptMails({});
    // updateMail() takes no listener; the answer goes to the one given to preloadMail() earlier.
    db()->updateMail();
    pump([&] { return answers.size() == 2; });
    EXPECT_TRUE(answers[1].empty());
    EXPECT_TRUE(db()->getMails().empty());

    host.setLoggedIn(false);
    db()->updateMail();
    // Logged out, the call leaves the listener alone, where a logged-in fetch without mail answers
    // with an empty list.
    EXPECT_EQ(answers.size(), 2u);
}

// A member of the wrong JSON type counts as missing. An offer then gets default values, while the
// player's progress keeps what it had.
TEST_F(DataHubTest, WrongTypedMembersReadAsAbsent) {
    server->setWrongTypes(ServerRequest::Inapp, true);
    const auto offers = loadOffers({{"p1", 100, 1.5, "http://127.0.0.1/i.png", 2000, "Thanks!", "item_type_2_6,3"}});
    ASSERT_EQ(offers.size(), 1u);
    // The product code is still read, so the offer stays in the list; its numbers become 0, its
    // price "0.00" and its texts empty.
    EXPECT_EQ(offers[0].productCode, "p1");
    EXPECT_EQ(offers[0].coinGift, 0);
    EXPECT_EQ(offers[0].price, "0.00");
    EXPECT_EQ(offers[0].imageShow, "");
    EXPECT_DOUBLE_EQ(offers[0].timeRemain, 0);
    EXPECT_EQ(offers[0].messagePurchaseSuccess, "");
    EXPECT_EQ(offers[0].moreGiftContent, "");

    loginAs("me");
    fakeserver::Player record;
    record.bean = 7;
    record.gold = 7;
    record.unlockedLevel = 30;
    server->presetInformation("me", record);
    server->setWrongTypes(ServerRequest::Information, true);
    // Taken after the login and before the request. Neither the record's 7 and 30 nor a reset to 0
    // may show up afterwards.
    const int bean = db()->getNowMoneyFree();
    const int level = db()->getNowTarget();
    client()->requestInformation();
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(db()->getNowMoneyFree(), bean);
    EXPECT_EQ(db()->getNowTarget(), level);
}

// Results of two listeners go into one log, so that the order in which they are told can be
// checked along with the values.
TEST_F(DataHubTest, PromotionTimedOfferAndFriendLevels) {
    std::vector<std::string> seen;
    WHelper::getInstance()->newGameListener = [&](const bool& ok) { seen.push_back(ok ? "newGame ok" : "newGame failed"); };
    WHelper::getInstance()->timedOfferListener = [&](const bool& ok, const StructInappPurchaseGift& offer) {
        seen.push_back(std::string(ok ? "timed " : "timed failed ") + offer.productCode);
    };
    loadOffers({{"a", 1, 0.99, "", 100, "", ""}, {"b", 1, 0.99, "", 900, "", ""}, {"c", 1, 0.99, "", 900, "", ""}});
    EXPECT_EQ(seen, std::vector<std::string>{"timed b"});  // the largest time left, the first on ties

    server->setNewGame({"Fruit 2", "More fruit", "https://127.0.0.1/app", "http://127.0.0.1/n.png"});
    std::vector<StructNewGame> records;
    db()->preloadNewGame([&](const StructNewGame& r) { records.push_back(r); });
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "Fruit 2");
    EXPECT_EQ(records[0].link, "https://127.0.0.1/app");
    EXPECT_EQ(records[0].image, "http://127.0.0.1/n.png");
    db()->preloadNewGame([&](const StructNewGame& r) { records.push_back(r); });  // loaded: no request
    EXPECT_EQ(records.size(), 2u);
    EXPECT_EQ(server->requests(ServerRequest::NewGame).size(), 1u);
    EXPECT_EQ(seen.back(), "newGame ok");

    // Friends' levels: the known players with a level are stored for the map.
    loginAs("me");
    fakeserver::Player a;
    a.unlockedLevel = 5;
    server->setPlayer("a", a);
    // The list holds an id the server does not know and ends in a comma. It is sent unchanged;
    // only "a" comes back with a level, so only "a" is stored.
    client()->requestLeaderboardMyFriend("a,ghost,");
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(server->lastRequest(ServerRequest::LeaderboardMyFriend)->param("lstmyfriend"), "a,ghost,");
    restart();
    const auto friends = db()->getMyFriend();
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0].id, "a");
    EXPECT_EQ(friends[0].target, "5");
}

// When a list cannot be loaded, the listener gets an empty one within the call itself, so no frame
// is run between asking and checking.
TEST_F(DataHubTest, ListsWithoutANetworkOrAnIdAnswerEmptyAtOnce) {
    int friendAnswers = 0;
    std::vector<std::vector<StructMail>> mails;
    // Adds 1 for an empty list and 0 for a filled one, so the totals below count empty answers
    // only.
    auto friendsListener = [&](const std::vector<StructFriendFacebook>& l) { friendAnswers += l.empty(); };
    // The host reports a login, which leaves the missing social id as the reason for the empty
    // answers.
    host.setLoggedIn(true);
    db()->preloadFriendPokeFacebook(friendsListener);  // no social id yet
    db()->preloadSendLive(friendsListener);
    db()->preloadMail([&](const std::vector<StructMail>& m) { mails.push_back(m); });
    EXPECT_EQ(friendAnswers, 2);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(countCalls("updateForNumberMap"), 1);
    loginAs("me");
    host.setNetworked(false);
    db()->preloadFriendInviteFacebook(friendsListener);
    std::vector<int> levels;
    db()->preloadLeader(4, [&](const int& level, const std::vector<StructLeader>&) { levels.push_back(level); });
    EXPECT_EQ(friendAnswers, 4);  // the login asked again for pokes with the held listener
    EXPECT_EQ(levels, std::vector<int>{4});
    // The whole log is checked: the host was asked about the network, but no load was started on
    // it.
    for (const auto& call : host.host().calls()) EXPECT_EQ(call.method, "isNetworked");
}

// The listener for level 7 asks for level 8 and so replaces itself while it is still running.
TEST_F(DataHubTest, ListenerMayAskAgainFromInsideItsAnswer) {
    std::vector<std::string> answers;
    // Held by value in the listener. A text this long is stored outside the string object, so
    // using it after the listener was destroyed would be likely to show.
    const std::string tag = "first answer, long enough to live on the heap";
    db()->preloadLeader(7, [&answers, tag](const int& level, const std::vector<StructLeader>&) {
        // Replaces this very listener while it runs; what it captured must stay valid.
        DatabaseController::getInstance()->preloadLeader(
            8, [&answers](const int& l, const std::vector<StructLeader>&) { answers.push_back(std::to_string(l)); });
        answers.push_back(tag + " " + std::to_string(level));
    });
    ASSERT_TRUE(pumpIdle());
    // Level 7 comes first although the inner request is made before the push, because its answer
    // arrives only in a later frame.
    EXPECT_EQ(answers, (std::vector<std::string>{tag + " 7", "8"}));
    // The inner listener is still set and refers to answers, which ends with this test.
    db()->listenerLeader = nullptr;
}
