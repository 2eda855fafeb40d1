// The server client's side of the poke waiters: a request it cannot send answers them at once
// (on the next frame), and it offers the time after which a reply is not coming.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/DatabaseController.h"
#include "state/RequestController.h"
#include "state/WHelper.h"
#include "support/engine/EngineFixture.h"
#include "support/state/ServicesFixture.h"

namespace {

RequestController* client() { return RequestController::getInstance(); }

class PokeWaitersTest : public ServicesFixture {};

// A poke request that sends nothing leaves no reply to wait for: both poke waiters hear false,
// on the next frame rather than inside the call.
TEST_F(PokeWaitersTest, APokeRequestThatSendsNothingAnswersBothWaitersFalseOnTheNextFrame) {
    struct Case {
        const char* name;
        bool networked;
        const char* socialId;
        bool clear;  // the clear request rather than the poke poll
    };
    const Case cases[] = {
        {"poll offline", false, "me", false},
        {"poll without a social id", true, "", false},
        {"clear offline", false, "me", true},
        {"clear without a social id", true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.setNetworked(true);
        if (*c.socialId) loginAs(c.socialId);
        else db()->setFacebookId("");
        forgetTraffic();
        host.setNetworked(c.networked);
        std::vector<std::string> answers;
        WHelper::getInstance()->pokeReplyOnce = [&](const bool& ok) { answers.push_back(ok ? "poke true" : "poke false"); };
        WHelper::getInstance()->clearPokeOnce = [&](const bool& ok) { answers.push_back(ok ? "clear true" : "clear false"); };
        if (c.clear) client()->requestPokeMyServer("", "clear_poke_me", "");
        else client()->requestPoke();
        EXPECT_TRUE(answers.empty());
        EXPECT_FALSE(WHelper::getInstance()->pokeReplyOnce);
        EXPECT_FALSE(WHelper::getInstance()->clearPokeOnce);
        testsupport::runFrames(1);
        EXPECT_EQ(answers, (std::vector<std::string>{"poke false", "clear false"}));
        EXPECT_EQ(client()->waitingCount(), 0u);
    }
}

TEST_F(PokeWaitersTest, TheReplyTimeOutFollowsTheTransferTimeOuts) {
    EXPECT_DOUBLE_EQ(client()->getReplyTimeout(), 45.0);
    client()->setTimeouts(1, 2);
    EXPECT_DOUBLE_EQ(client()->getReplyTimeout(), 8.0);
}

}  // namespace
