// The server client against the fake server over the real downloader: what the server
// decodes, the queue's order and duplicates, failures and time-outs, and the poke cadence.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "state/DatabaseController.h"
#include "state/RequestController.h"
#include "state/ServerProtocol.h"
#include "support/state/ServicesFixture.h"
#include "support/engine/EngineFixture.h"
#include "tools/fake-server/ContentObjects.h"

using fakeserver::Failure;
using fakeserver::RequestType;

namespace {

RequestController* client() { return RequestController::getInstance(); }

// Reduces the log to the request types in the order of arrival, so that a whole sequence can be
// compared at once.
std::vector<RequestType> typesOf(const std::vector<fakeserver::LoggedRequest>& log) {
    std::vector<RequestType> types;
    for (const auto& r : log) types.push_back(r.type);
    return types;
}

}  // namespace

class RequestControllerTest : public ServicesFixture {};

TEST_F(RequestControllerTest, ServerDecodesTheExactRequests) {
    loginAs("me");
    client()->requestPoke();
    ASSERT_TRUE(pumpIdle());
    const auto poke = server->lastRequest(RequestType::Poke);
    ASSERT_TRUE(poke);
    EXPECT_EQ(poke->param("type"), "get");
    // The number is written with six decimals, so the -1 of a first poll reaches the server as
    // "-1.000000".
    EXPECT_EQ(poke->param("id_last"), "-1.000000");
    EXPECT_EQ(poke->param("my_facebook"), "me");
    EXPECT_EQ(poke->param("deviceId"), "dev-1");

    // A name whose Base64 holds "+" and "/", an id holding "&" and a quote, no device id.
    host.setDeviceId("");
    // These five bytes encode to "+/+/Pz4=". An unescaped plus would reach the server as a space
    // and spoil the name, just as a bare "&" in the id would end the parameter early.
    const std::string name = "\xFB\xFF\xBF?>";
    client()->requestSendScore(12, "fb&\"1", name, 3400);
    ASSERT_TRUE(pumpIdle());
    const auto sent = server->lastRequest(RequestType::SendScore);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status, 200);
    EXPECT_EQ(sent->param("maplevel"), "12");
    const auto score = fakeserver::parseScoreObject(sent->param("content"));
    ASSERT_TRUE(score);
    EXPECT_EQ(score->fbId, "fb&\"1");
    // The request carries the name in its wire form, and the leaderboard checked below holds the
    // decoded bytes, so both ends of the conversion are covered.
    EXPECT_EQ(score->fbName, ServerProtocol::nameToWire(name));
    EXPECT_EQ(score->score, "3400");
    // An empty device id is replaced by this exact text, spelled as the client sends it.
    EXPECT_EQ(score->deviceId, "UNKNOW");
    const auto board = server->leaderboard(12);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].name, name);

    // A score without a player id is dropped before the queue. The count is compared with its
    // earlier value because this test has already sent two requests.
    const std::size_t before = server->requestCount();
    client()->requestSendScore(12, "", "x", 1);
    EXPECT_EQ(client()->waitingCount(), 0u);
    EXPECT_FALSE(client()->isBusy());
    EXPECT_EQ(server->requestCount(), before);
}

TEST_F(RequestControllerTest, OfflineNothingIsQueued) {
    // With a player logged in, a missing id cannot be the reason that nothing is sent; only the
    // missing network is left.
    loginAs("me");
    host.setNetworked(false);
    client()->requestInapp();
    client()->requestNewGame();
    client()->requestLeader(3);
    client()->requestSendScore(3, "me", "n", 5);
    client()->requestInformation();
    client()->requestPoke();
    client()->requestPokeMyServer("a", "poke_from_friend", "");
    client()->requestLeaderboardMyFriend("a,b");
    client()->requestAvatar("a");
    client()->_getAllInformation(false);
    EXPECT_EQ(client()->waitingCount(), 0u);
    EXPECT_FALSE(client()->isBusy());
    // No poke timer may be armed either, otherwise the client would go on polling while offline.
    EXPECT_EQ(root->runningActionCount(), 0u);
    EXPECT_EQ(countCalls("syncWifi"), 0);
}

TEST_F(RequestControllerTest, OneTransferAtATimeAndWaitingDuplicatesDropped) {
    server->setHold(RequestType::NewGame, true);
    client()->requestNewGame();
    ASSERT_TRUE(server->waitForHeld(RequestType::NewGame, 1));
    // The second call equals a request that is still waiting, so it is dropped and the count stays
    // at 1.
    client()->requestInapp();
    client()->requestInapp();
    EXPECT_EQ(client()->waitingCount(), 1u);
    client()->requestNewGame();  // equal to the one in flight: queued again
    EXPECT_EQ(client()->waitingCount(), 2u);
    // Gives the client twenty chances to start the next transfer; the server must still have seen
    // only the one it is holding.
    for (int i = 0; i < 20; ++i) testsupport::runFrames(1, 0);
    EXPECT_EQ(server->requestCount(), 1u);

    server->setHold(RequestType::NewGame, false);
    server->release(RequestType::NewGame);
    ASSERT_TRUE(pumpIdle());
    // The queue runs in order of arrival. The repeated NewGame comes last, as it was queued behind
    // Inapp while its twin was still in flight.
    EXPECT_EQ(typesOf(server->requests()),
              (std::vector<RequestType>{RequestType::NewGame, RequestType::Inapp, RequestType::NewGame}));
}

TEST_F(RequestControllerTest, FailedTransferHandsEmptyBodyBeforeTheNextStarts) {
    server->setFailure(RequestType::Leader, Failure::Status500);
    server->setFailure(RequestType::SendScore, Failure::CloseConnection);
    // Noting the server's request count inside the callback proves the order: 1 means that the
    // listener was answered before the waiting Inapp request went out.
    std::vector<std::pair<int, std::size_t>> answers;  // level, requests the server had seen
    db()->preloadLeader(5, [&](const int& level, const std::vector<StructLeader>& rows) {
        EXPECT_TRUE(rows.empty());
        answers.emplace_back(level, server->requestCount());
    });
    client()->requestInapp();
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(5, std::size_t(1)));
    EXPECT_EQ(server->requestCount(), 2u);

    client()->requestSendScore(5, "me", "n", 10);  // fails: nothing reaches the listener
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(RequestControllerTest, RoutesByTheQueuedUrlWhenTheHostRewritesIt) {
    // The address that goes out differs from the one in the queue. A reply must be matched by the
    // queued one, or neither listener below would hear anything.
    host.setFormatUrl([](const std::string& url) { return url + "&sig=abc"; });
    bool offers = false, promotion = false;
    db()->preloadInappPurchase([&](const bool& ok, const std::vector<StructInappPurchaseGift>&) { offers = ok; });
    db()->preloadNewGame([&](const StructNewGame&) { promotion = true; });
    client()->_getAllInformation(false);
    ASSERT_TRUE(pumpIdle());
    EXPECT_TRUE(offers);
    EXPECT_TRUE(promotion);
    // The batch switches the sign on and off once for all its requests, not once for each, and off
    // is the last call the host sees.
    EXPECT_EQ(countCalls("syncWifi on"), 1);
    ASSERT_EQ(countCalls("syncWifi off"), 1);
    EXPECT_EQ(calls.back(), "syncWifi off");
    const auto sending = server->lastRequest(RequestType::Sending);
    ASSERT_TRUE(sending);
    EXPECT_EQ(sending->param("sig"), "abc");
}

TEST_F(RequestControllerTest, ServerThatNeverAnswersIsFailedByTheDownloaderTimeOut) {
    // One second each keeps the wait short; the hold on Inapp is never lifted, so only the
    // time-out can end that transfer.
    client()->setTimeouts(1, 1);
    server->setHold(RequestType::Inapp, true);
    std::vector<bool> results;
    db()->preloadInappPurchase(
        [&](const bool& ok, const std::vector<StructInappPurchaseGift>&) { results.push_back(ok); });
    client()->requestNewGame();
    ASSERT_TRUE(pump([&] { return !results.empty(); }));
    // The listener hears false exactly once. The request behind it must then still go out, which
    // shows that a dead transfer does not block the queue.
    EXPECT_EQ(results, std::vector<bool>{false});
    ASSERT_TRUE(pumpIdle());
    EXPECT_TRUE(server->lastRequest(RequestType::NewGame));
}

TEST_F(RequestControllerTest, PokeReplyArmsTheNextPollFiveSecondsLater) {
    loginAs("me");
    client()->requestPoke();
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(server->requests(RequestType::Poke).size(), 1u);
    EXPECT_EQ(countCalls("updatePoke"), 1);
    // One action, found by its tag 5554, is the timer for the next poll. It must still be one
    // after the second reply, or the polls would pile up.
    EXPECT_EQ(root->runningActionCount(), 1u);
    ASSERT_NE(root->getActionByTag(5554), nullptr);

    // The two runs lie on either side of the five seconds: nothing new after 4.9, and one more
    // poll once 5.1 have passed.
    testsupport::runFor(4.9);
    EXPECT_EQ(server->requests(RequestType::Poke).size(), 1u);
    testsupport::runFor(0.2);
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(server->requests(RequestType::Poke).size(), 2u);
    EXPECT_EQ(root->runningActionCount(), 1u);
}

// Without a player id the poll sends nothing but keeps its timer going, so it picks up once
// someone logs in. Offline it arms no timer at all, and a new call is needed to start it again.
TEST_F(RequestControllerTest, PokePollWithoutIdReArmsAndOfflineStops) {
    client()->requestPoke();
    EXPECT_FALSE(client()->isBusy());
    EXPECT_EQ(root->runningActionCount(), 1u);
    ASSERT_NE(root->getActionByTag(5554), nullptr);
    testsupport::runFor(5.1);
    EXPECT_EQ(root->runningActionCount(), 1u);  // fired and re-armed itself
    EXPECT_EQ(server->requestCount(), 0u);

    // Removes the timer left by the first half, so that a count of 0 below speaks for the offline
    // call alone.
    root->stopAllActions();
    host.setNetworked(false);
    loginAs("me");
    client()->requestPoke();
    EXPECT_EQ(root->runningActionCount(), 0u);
    EXPECT_EQ(server->requestCount(), 0u);
}

// URLs carry the request key: whatever happens to a request, no log line holds one.
TEST_F(RequestControllerTest, NoUrlReachesTheLog) {
    loginAs("me");
    // Each kind of trouble is given to a different request: an error status, a closed connection,
    // a body that is not JSON and one with wrong types. Every one of them may log on its own path,
    // so all have to be provoked.
    host.setFormatUrl([](const std::string& url) { return url + "&sig=abc"; });
    server->setFailure(RequestType::Leader, Failure::Status500);
    server->setFailure(RequestType::Poke, Failure::CloseConnection);
    server->setNotJson(RequestType::Inapp, true);
    server->setWrongTypes(RequestType::Information, true);
    // Lines from the set-up are dropped, so the search covers just the traffic that follows.
    logs().clear();
    client()->_getAllInformation(false);
    client()->requestLeader(3);
    client()->requestPoke();
    client()->requestSendScore(3, "me", "Me", 10);
    client()->requestLeaderboardMyFriend("a,b,");
    client()->requestAvatar("me");
    ASSERT_TRUE(pumpIdle());
    host.callback(8, "nothing");
    testsupport::runFrames(1, 0);
    ASSERT_TRUE(logs().contains("purchase of unknown product nothing"));  // the capture works
    for (const std::string& line : logs().lines()) {
        // Three separate searches, because a line could hold only a part of an address: the
        // parameters, the server's base or the bare "request=".
        EXPECT_EQ(line.find(ServerProtocol::requestParams()), std::string::npos) << line;
        EXPECT_EQ(line.find(server->baseUrl()), std::string::npos) << line;
        EXPECT_EQ(line.find("request="), std::string::npos) << line;
    }
}
