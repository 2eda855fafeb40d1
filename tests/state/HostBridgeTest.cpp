// The host bridge over the scripted stand-in: callbacks posted from any thread and handled on
// the GL thread in order, the start-up and help-mode guards, and the dispatch of every code.
#include <gtest/gtest.h>

#include <thread>

#include "engine/bridge/HostTransport.h"
#include "state/DatabaseController.h"
#include "state/RequestController.h"
#include "support/state/ServicesFixture.h"
#include "state/VideoController.h"
#include "state/WHelper.h"
#include "support/engine/EngineFixture.h"

namespace {

WHelper* helper() { return WHelper::getInstance(); }

// Without args any call of the method counts; with args the whole list must match. An empty list
// therefore cannot be used to demand a call without arguments.
bool called(GameHostStandIn& host, const std::string& method, const std::vector<std::string>& args = {}) {
    for (const auto& c : host.host().calls()) {
        if (c.method == method && (args.empty() || c.args == args)) return true;
    }
    return false;
}

}  // namespace

// Adds only the suite name; the scripted host, the fake server and the call log come from
// ServicesFixture.
class HostBridgeTest : public ServicesFixture {};

TEST_F(HostBridgeTest, CallbacksFromAnotherThreadWaitForTheNextFrame) {
    loginAs("me");
    int answers = 0;
    std::vector<StructFriendFacebook> got;
    db()->preloadFriendPokeFacebook([&](const std::vector<StructFriendFacebook>& l) {
        ++answers;
        got = l;
    });
    std::thread hostThread([] {
        engine::host::deliverCallback(3, "a", "Ann", "", "", "");
        engine::host::deliverCallback(3, "b", "Bob", "", "", "");
        engine::host::deliverCallback(4, "", "", "", "", "");
    });
    // After the join all three callbacks have been delivered, so zero answers means that they are
    // waiting and not that they are late.
    hostThread.join();
    EXPECT_EQ(answers, 0);
    // One frame handles everything that is waiting, in the order it was posted. The closing code 4
    // therefore finds both friends.
    testsupport::runFrames(1, 0);
    ASSERT_EQ(answers, 1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, "a");
    EXPECT_EQ(got[0].name, "Ann");
    EXPECT_EQ(got[1].id, "b");
}

// The device transport turns a null host string into ""; every code must then read "" as no
// value: no friend, no product, no name, no video, no id.
TEST_F(HostBridgeTest, EmptyHostTextsOnTheCallbackRouteMeanNoValue) {
    loginAs("me");
    // The host stays silent, so the load is still open when the blank friend of code 3 and the
    // closing code 4 arrive.
    host.scriptPokeFriends({}, false);
    std::vector<std::vector<StructFriendFacebook>> pokeLists;
    db()->preloadFriendPokeFacebook([&](const std::vector<StructFriendFacebook>& l) { pokeLists.push_back(l); });
    std::vector<std::string> seen;
    helper()->loginListener = [&](const bool& in) { seen.push_back(in ? "login true" : "login false"); };
    VideoController::getInstance()->beanVideoListener = [&](const bool&) { seen.push_back("beanVideo"); };
    VideoController::getInstance()->goldVideoListener = [&](const bool&) { seen.push_back("goldVideo"); };
    VideoController::getInstance()->healthVideoListener = [&](const bool&) { seen.push_back("healthVideo"); };
    // Taken before the blank callbacks, so that any credit for an empty amount or product would
    // show as a difference.
    const int bean = db()->getNowMoneyFree();
    const int gold = db()->getNowMoneyPurchase();
    db()->getTimeCountDown();
    const int lives = db()->getNowHeath();
    const std::string blank;
    std::thread hostThread([&blank] {
        for (int code = 1; code <= 21; ++code) {
            // Code 17 needs no text: it fills the lives and shows a message of its own, so it
            // would change the results here even when blank.
            if (code != 17) engine::host::deliverCallback(code, blank, blank, blank, blank, blank);
        }
        // Code 0 with an empty id logs the player out, so it comes last and the other codes meet a
        // logged-in player.
        engine::host::deliverCallback(0, blank, blank, blank, blank, blank);
    });
    hostThread.join();
    testsupport::runFrames(1, 0);

    ASSERT_EQ(pokeLists.size(), 1u);
    EXPECT_TRUE(pokeLists[0].empty());
    EXPECT_EQ(db()->getNowMoneyFree(), bean);
    EXPECT_EQ(db()->getNowMoneyPurchase(), gold);
    db()->getTimeCountDown();
    EXPECT_EQ(db()->getNowHeath(), lives);
    EXPECT_EQ(db()->getFacebookName(), "");
    EXPECT_EQ(db()->getFacebookId(), "");
    EXPECT_FALSE(db()->hasSocialId());
    // Only the logout is reported. A blank code 21 names no video, so none of the three video
    // listeners may run.
    EXPECT_EQ(seen, std::vector<std::string>{"login false"});
    std::vector<std::string> texts;
    for (const std::string& c : calls) {
        // True only if the text begins with "purchaseText".
        if (c.rfind("purchaseText", 0) == 0) texts.push_back(c);
    }
    EXPECT_EQ(texts, std::vector<std::string>(3, "purchaseText "));  // codes 8, 9 and 10, none stale
    EXPECT_EQ(countCalls("setListFriend "), 1);
    EXPECT_EQ(RequestController::getInstance()->waitingCount(), 0u);
}

// Two flags block different host calls: loading stops the network, login and list calls, helping
// stops the video calls, and either one stops the action reports. The last step has both off and
// shows that the calls do get through.
TEST_F(HostBridgeTest, GuardsWhileLoadingAndWhileHelping) {
    // With a video ready, a false from canPlayVideo can only come from the guard.
    host.setVideoReady(true);
    struct Step {
        bool loading;
        bool helping;
    };
    for (const Step step : {Step{true, false}, Step{false, true}, Step{false, false}}) {
        SCOPED_TRACE(testing::Message() << "loading " << step.loading << " helping " << step.helping);
        db()->setLoading(step.loading);
        db()->setHelping(step.helping);
        // Each step must be judged by its own calls, not by those of the step before.
        host.host().clearCalls();
        const bool networked = helper()->isNetworked();
        helper()->loginFacebook();
        helper()->startLoadFriendInvite();
        helper()->startLoadFriendPoke();
        helper()->startLoadSendLive();
        helper()->startLoadMail();
        helper()->startLoadAllFriend();
        helper()->actionType(ACTION_LEVEL_WON);
        helper()->sendActionForTutorial("t");
        helper()->preloadVideo("1");
        helper()->playVideo("1");
        const bool canPlay = helper()->canPlayVideo("1");

        // While loading, the answer is false without the host being asked.
        EXPECT_EQ(networked, !step.loading);
        EXPECT_EQ(called(host, "isNetworked"), !step.loading);
        for (const char* m : {"loginFacebook", "startLoadFriendInvite", "startLoadFriendPoke", "startLoadSendLive",
                              "startLoadMail", "startLoadAllFriend"}) {
            EXPECT_EQ(called(host, m), !step.loading) << m;
        }
        // ACTION_LEVEL_WON reaches the host as the texts "1" and "0".
        EXPECT_EQ(called(host, "actionType", {"1", "0"}), !step.loading && !step.helping);
        EXPECT_EQ(called(host, "sendActionForTutorial"), !step.loading && !step.helping);
        for (const char* m : {"preloadVideo", "playVideo", "canPlayVideo"}) {
            EXPECT_EQ(called(host, m), !step.helping) << m;
        }
        EXPECT_EQ(canPlay, !step.helping);
    }
}

// A method the host does not have must give the cautious answer and must not fail.
TEST_F(HostBridgeTest, MissingHostMethodsReadAsOfflineLoggedOutAndNoVideo) {
    // The same three questions are answered with true first, so the later false can only come from
    // the forgotten methods.
    host.setLoggedIn(true);
    host.setVideoReady(true);
    EXPECT_TRUE(helper()->isNetworked());
    EXPECT_TRUE(helper()->isFacebookLogined());
    EXPECT_TRUE(helper()->canPlayVideo("2"));
    for (const char* m : {"isNetworked", "isFacebookLogined", "canPlayVideo", "formatUrl"}) host.host().forget(m);
    EXPECT_FALSE(helper()->isNetworked());
    EXPECT_FALSE(helper()->isFacebookLogined());
    EXPECT_FALSE(helper()->canPlayVideo("2"));
    // formatUrl() works on the caller's string; without the host method the text has to stay as it
    // was.
    std::string url = "http://127.0.0.1/?a=1";
    helper()->formatUrl(url);
    EXPECT_EQ(url, "http://127.0.0.1/?a=1");
}

// A table with one row per case, run in order on the same state. Listener results and hook calls
// go into separate logs, so a row also fails when a callback reaches someone it should not.
TEST_F(HostBridgeTest, DispatchOfEachCode) {
    loginAs("me");
    std::vector<std::string> seen;
    helper()->inviteResultListener = [&](const std::string& r) { seen.push_back("invite " + r); };
    helper()->sendLiveResultListener = [&](const std::string& r) { seen.push_back("sendLive " + r); };
    helper()->mailActionListener = [&](const std::string& id, const bool& ok, const int& sign) {
        seen.push_back("mail " + id + (ok ? " ok " : " failed ") + std::to_string(sign));
    };
    helper()->loginListener = [&](const bool& in) { seen.push_back(in ? "login true" : "login false"); };
    VideoController::getInstance()->beanVideoListener = [&](const bool&) { seen.push_back("beanVideo ready"); };

    // setUp runs before the logs are cleared and check after the frame. Either may be null and is
    // then skipped.
    struct Row {
        const char* name;
        std::function<void()> setUp;
        int code;
        std::vector<std::string> texts;
        std::vector<std::string> expectSeen;   // listener results
        std::vector<std::string> expectCalls;  // recorded hook calls
        std::function<void()> check;
    };
    int bean = 0, gold = 0;
    // Run as setUp by the rows that compare balances, since earlier rows may have changed them:
    // the first code 18 row, for example, adds 50.
    const auto money = [&] {
        bean = db()->getNowMoneyFree();
        gold = db()->getNowMoneyPurchase();
    };
    const Row rows[] = {
        {"5 without a request", [] { helper()->setRequestType(REQUEST_NONE); }, 5, {"r"}, {}, {}, nullptr},
        {"5 invitation", [] { helper()->setRequestType(REQUEST_INVITE); }, 5, {"r1"}, {"invite r1"}, {}, nullptr},
        {"5 send life", [] { helper()->setRequestType(REQUEST_SEND_LIVE); }, 5, {"r6"}, {"sendLive r6"}, {}, nullptr},
        {"8 unknown product", nullptr, 8, {"nothing"}, {}, {"purchaseText ", "purchaseState 0"}, nullptr},
        {"9 failed", nullptr, 9, {"declined"}, {}, {"purchaseState 1", "purchaseText declined"}, nullptr},
        {"10 cancelled", nullptr, 10, {"stopped"}, {}, {"purchaseState 2", "purchaseText stopped"}, nullptr},
        {"11 invitation mail dismissed", nullptr, 11, {"s1", "Sam", "m", "need_play_with_me", "req5"}, {}, {},
         [&] {
             // The mail is not kept in the list; the host is told to execute it at once, with the
             // request id, the sender's name and "3".
             EXPECT_TRUE(called(host, "executeMail", {"req5", "Sam", "3"}));
             EXPECT_TRUE(db()->getMails().empty());
         }},
        {"14 done", nullptr, 14, {"m1", "1"}, {"mail m1 ok 1"}, {}, nullptr},
        {"15 failed", nullptr, 15, {"m2", "0"}, {"mail m2 failed -1"}, {}, nullptr},
        {"16 name", nullptr, 16, {"Sam Smith"}, {}, {"reloadContent"},
         [&] { EXPECT_EQ(db()->getFacebookName(), "Sam Smith"); }},
        {"17 full lives", [&] { db()->subHeath(); }, 17, {}, {}, {"purchaseState 0", "purchaseText Your health is full!"},
         [&] {
             // setUp took one life, 5 to 4, so the full 5 shows that code 17 filled them.
             db()->getTimeCountDown();
             EXPECT_EQ(db()->getNowHeath(), 5);
             EXPECT_TRUE(called(host, "sendActionForPurchase", {"Buy Health"}));
         }},
        {"18 bean video", money, 18, {"50", "1"}, {}, {},
         [&] { EXPECT_EQ(db()->getNowMoneyFree(), bean + 50); }},
        {"18 unknown type", money, 18, {"50", "7"}, {}, {},
         [&] {
             // Type "1" credits beans; the unknown type "7" must leave both balances alone.
             EXPECT_EQ(db()->getNowMoneyFree(), bean);
             EXPECT_EQ(db()->getNowMoneyPurchase(), gold);
         }},
        {"18 amount without digits", money, 18, {"abc", "1"}, {}, {},
         [&] { EXPECT_EQ(db()->getNowMoneyFree(), bean); }},
        {"18 life with no amount", [&] { db()->subHeath(); }, 18, {"", "2"}, {}, {},
         [&] {
             db()->getTimeCountDown();
             // The empty amount does not cancel the reward: the life taken in setUp is given back,
             // 4 to 5.
             EXPECT_EQ(db()->getNowHeath(), 5);
         }},
        {"20 friend list", nullptr, 20, {"a,b"}, {}, {"setListFriend a,b"}, nullptr},
        {"21 video ready", nullptr, 21, {"1"}, {"beanVideo ready"}, {}, nullptr},
        {"21 no type", nullptr, 21, {"x"}, {}, {}, nullptr},
        {"19 nothing", nullptr, 19, {"a"}, {}, {}, nullptr},
        {"0 empty id", nullptr, 0, {""}, {"login false"}, {"reloadContent"},
         [&] {
             // Has to be the last row, because it logs the player out and the rows above rely on
             // the login.
             EXPECT_EQ(db()->getFacebookId(), "");
             EXPECT_FALSE(db()->hasSocialId());
             EXPECT_EQ(RequestController::getInstance()->waitingCount(), 0u);
             EXPECT_FALSE(RequestController::getInstance()->isBusy());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.setUp) row.setUp();
        // Cleared after setUp, so that calls caused by the preparation, such as taking a life, are
        // not counted for the callback.
        seen.clear();
        calls.clear();
        host.host().clearCalls();
        std::vector<std::string> t = row.texts;
        // Rows list only the texts they need; the rest are filled up with empty strings to the
        // five that are passed on.
        t.resize(5);
        host.callback(row.code, t[0], t[1], t[2], t[3], t[4]);
        EXPECT_TRUE(seen.empty());  // nothing before the GL thread's next frame
        testsupport::runFrames(1, 0);
        EXPECT_EQ(seen, row.expectSeen);
        std::vector<std::string> hookCalls;
        for (const std::string& c : calls) {
            if (c.rfind("update", 0) != 0) hookCalls.push_back(c);  // money and map refreshes aside
        }
        EXPECT_EQ(hookCalls, row.expectCalls);
        if (row.check) row.check();
    }
}

// A login through the host brings the id and the name, then requests the player's record and sends
// the local one. The batch is silent: "syncWifi on" is not recorded.
TEST_F(HostBridgeTest, ScriptedLoginQueuesASilentBatch) {
    host.scriptLogin("fb-7", "Kim");
    host.setReplyFromThread(true);
    std::vector<bool> logins;
    helper()->loginListener = [&](const bool& in) { logins.push_back(in); };
    helper()->loginFacebook();
    testsupport::runFrames(1, 0);
    EXPECT_EQ(logins, std::vector<bool>{true});
    EXPECT_EQ(db()->getFacebookId(), "fb-7");
    EXPECT_EQ(db()->getFacebookName(), "Kim");
    // The requests go to the server only after the login callback was handled, so they need frames
    // of their own.
    ASSERT_TRUE(pumpIdle());
    EXPECT_TRUE(server->lastRequest(fakeserver::RequestType::Information));
    EXPECT_TRUE(server->lastRequest(fakeserver::RequestType::Sending));
    EXPECT_EQ(countCalls("syncWifi on"), 0);
    EXPECT_TRUE(called(host, "startLoadFriendPoke"));
}

// Four different requests are answered by the scripted host from another thread, and one frame
// then handles all the replies.
TEST_F(HostBridgeTest, ScriptedHostAnswersVideosHealthAndFriends) {
    host.setReplyFromThread(true);
    host.scriptVideoReward("30");
    host.scriptVideoPreload();
    host.scriptFullHealth();
    host.scriptAllFriends("a,b");
    std::vector<std::string> ready;
    VideoController::getInstance()->healthVideoListener = [&](const bool&) { ready.push_back("health"); };
    const int bean = db()->getNowMoneyFree();
    // Playing the bean video brings the scripted reward of 30, while preloading the health video
    // only reports that it is ready.
    helper()->playVideo(VideoController::hostVideoId(VIDEO_BEAN));
    helper()->preloadVideo(VideoController::hostVideoId(VIDEO_HEALTH));
    // One life has to be missing, or the refill to 5 would prove nothing.
    db()->subHeath();
    helper()->buyFullHealth();
    helper()->startLoadAllFriend();
    EXPECT_EQ(db()->getNowMoneyFree(), bean);  // nothing before the next frame
    testsupport::runFrames(1, 0);
    EXPECT_EQ(db()->getNowMoneyFree(), bean + 30);
    EXPECT_EQ(ready, std::vector<std::string>{"health"});
    db()->getTimeCountDown();
    EXPECT_EQ(db()->getNowHeath(), 5);
    EXPECT_EQ(countCalls("setListFriend a,b"), 1);
    // The listener refers to ready, a local of this test, and must not stay set after it.
    VideoController::getInstance()->healthVideoListener = nullptr;
}
