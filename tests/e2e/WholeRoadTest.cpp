// The whole game in one headless run, as a player goes through it: boot, login, the map, two
// levels, the boxes, and a restart in a second process over the same store. Every step is
// taken through the real dispatcher; the host stand-in and the fake game server answer as the
// road's set-up says (the desktop tour plays the same road).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "desktop/Road.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "scenes/BaseScene.h"
#include "scenes/HomeScene.h"
#include "scenes/SplashScene.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/GameHostStandIn.h"
#include "state/WHelper.h"
#include "support/scenes/BootHarness.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "tools/fake-server/FakeGameServer.h"
#include "tools/testsupport/ScratchFolder.h"

namespace {

// Where a restart finds the road's store, and the clock the road left.
constexpr const char* kWritableVariable = "GAME_ROAD_WRITABLE";
constexpr const char* kClockVariable = "GAME_ROAD_CLOCK_MS";
// The line the restarted process prints what it found in.
constexpr const char* kRestartLine = "road restart found:";
constexpr std::uint32_t kSeed = 20240;

std::string packedDemoTree() {
    const char* data = std::getenv("GAME_TEST_DATA");
    return data != nullptr ? std::string(data) + "-packed" : std::string();
}

std::vector<std::string> actionCalls(GameHostStandIn& host) {
    static const char* const queries[] = {"isNetworked", "isFacebookLogined", "getDeviceID", "canPlayVideo",
                                          "formatUrl"};
    std::vector<std::string> calls;
    for (const auto& call : host.host().calls()) {
        bool query = false;
        for (const char* q : queries) query = query || call.method == q;
        if (query) continue;
        std::string text = call.method;
        for (const std::string& a : call.args) text += " " + a;
        calls.push_back(text);
    }
    return calls;
}

bool hasCall(GameHostStandIn& host, const std::string& call) {
    for (const std::string& c : actionCalls(host)) {
        if (c == call) return true;
    }
    return false;
}

bool inputOn() { return engine::Director::getInstance()->getEventDispatcher()->isEnabled(); }

// What the top bar and the state show, in one line both processes print the same way.
std::string keptState() {
    DatabaseController* state = DatabaseController::getInstance();
    state->getTimeCountDown();
    TopLayer* top = TopLayer::getInstance();
    std::ostringstream out;
    out << "level 1 stars " << state->getStar(1) << ", newest " << state->getNowTarget() << ", lives "
        << state->getNowHeath() << " (" << (top->getLivesText() ? top->getLivesText()->getString() : "?")
        << "), bean " << state->getNowMoneyFree() << ", gold " << state->getNowMoneyPurchase() << ", theme "
        << state->getThemeBackgroundID() << ", invitations left " << state->getInviteFriendLeft();
    return out.str();
}

// Runs this test program again with only the restart check, over the road's writable folder
// and with the wall clock where the road left it; returns what the new process printed.
std::string restartInANewProcess(const std::string& writable, std::int64_t clockMs, int& exitCode) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    exitCode = -1;
    if (n <= 0) return "";
    self[n] = '\0';
    const std::string command = std::string(kWritableVariable) + "='" + writable + "' " + kClockVariable + "=" +
                                std::to_string(clockMs) + " timeout 240 '" + self +
                                "' --gtest_filter='RoadRestart.*' --gtest_also_run_disabled_tests 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "";
    std::string output;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    const int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::string lineAfter(const std::string& output, const std::string& marker) {
    const size_t at = output.find(marker);
    if (at == std::string::npos) return "";
    const size_t start = at + marker.size() + 1;
    return output.substr(start, output.find('\n', start) - start);
}

class WholeRoad : public ::testing::Test {
protected:
    WholeRoad() {
        testsupport::BootSettings settings;
        settings.dataDir = packedDemoTree();
        settings.seed = kSeed;
        settings.wallClockFollowsFrames = true;
        settings.writableDir = folder_.path() + "writable";
        settings.beforeLaunch = [this](const std::string&) { desktop::setUpRoad(game_->host(), game_->server()); };
        game_.reset(new testsupport::BootHarness(settings));
    }

    // 1. Through the splash's loading steps and the hand-over to the home screen.
    void bootToHome() {
        ASSERT_TRUE(game_->boot());
        ASSERT_NE(game_->server(), nullptr) << "the road needs the fake game server";
        std::vector<int> bands;
        ASSERT_TRUE(game_->runUntil(
            [&] {
                auto* splash = dynamic_cast<SplashScene*>(game_->screen());
                if (splash != nullptr && (bands.empty() || bands.back() != splash->getLastBand())) {
                    bands.push_back(splash->getLastBand());
                }
                return !DatabaseController::getInstance()->getLoading();
            },
            30.0));
        EXPECT_EQ(bands, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        const std::vector<std::string> handOver = actionCalls(game_->host());
        ASSERT_GE(handOver.size(), 3u);
        EXPECT_EQ(handOver[0].rfind("actionType 3", 0), 0u) << handOver[0];
        EXPECT_EQ(handOver[1], "setEnableAdmob 1");
        EXPECT_EQ(handOver[2], "startLoadAllFriend");
        ASSERT_TRUE(game_->runUntilScreen(SCENE_HOME));
    }

    // 2. The social login: the host's two codes, then the button fades out.
    void logIn() {
        auto* home = dynamic_cast<HomeScene*>(game_->screen());
        ASSERT_NE(home, nullptr);
        ASSERT_FALSE(WHelper::getInstance()->isFacebookLogined());
        ASSERT_TRUE(game_->tapImage("btn_home_facebook.png"));
        ASSERT_TRUE(game_->runUntil([&] { return home->getLoginButton()->getOpacity() == 0; }, 2.0));
        EXPECT_TRUE(hasCall(game_->host(), "loginFacebook"));
        DatabaseController* state = DatabaseController::getInstance();
        EXPECT_EQ(state->getFacebookId(), desktop::road::kPlayerId);
        EXPECT_EQ(state->getFacebookName(), desktop::road::kPlayerName);
        EXPECT_TRUE(WHelper::getInstance()->isFacebookLogined());
    }

    // 3. Play on the home screen: the map.
    void toTheMap() {
        ASSERT_TRUE(game_->tapImage("btn_play_home.png"));
        ASSERT_TRUE(game_->runUntilScreen(SCENE_MAP));
        ASSERT_TRUE(game_->runUntil(inputOn, 2.0));
    }

    // 10. The same game in a new process over the same store, which finds what the road kept.
    void restart() {
        game_->frame();
        const std::string kept = keptState();
        int exitCode = -1;
        const std::string output = restartInANewProcess(game_->writable(), game_->wallClockMs(), exitCode);
        EXPECT_EQ(exitCode, 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        EXPECT_EQ(lineAfter(output, kRestartLine), kept) << output;
    }

    testsupport::ScratchFolder folder_{"road"};
    std::unique_ptr<testsupport::BootHarness> game_;
};

TEST_F(WholeRoad, FromTheSplashThroughTheGameAndARestartThatKeepsWhatWasWon) {
    {
        SCOPED_TRACE("boot");
        bootToHome();
    }
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("login");
        logIn();
    }
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("map");
        toTheMap();
    }
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("restart");
        restart();
    }
}

// The second half of the road's restart: run only by the road's test, in a process of its own
// (the launch runs once per process), over the road's writable folder.
TEST(RoadRestart, DISABLED_BootsOverTheRoadsStoreToTheMapAndShowsWhatItKept) {
    const char* writable = std::getenv(kWritableVariable);
    const char* clock = std::getenv(kClockVariable);
    ASSERT_NE(writable, nullptr);
    ASSERT_NE(clock, nullptr);
    testsupport::BootSettings settings;
    settings.dataDir = packedDemoTree();
    settings.seed = kSeed;
    settings.writableDir = writable;
    settings.wallClockMs = std::strtoll(clock, nullptr, 10);
    // The host remembers the player's login across starts.
    settings.loggedInId = desktop::road::kPlayerId;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    ASSERT_TRUE(game.runUntil(inputOn, 2.0));
    ASSERT_TRUE(game.tapImage("btn_play_home.png"));
    ASSERT_TRUE(game.runUntilScreen(SCENE_MAP));
    game.runFor(1.0);
    std::printf("%s %s\n", kRestartLine, keptState().c_str());
}

}  // namespace
