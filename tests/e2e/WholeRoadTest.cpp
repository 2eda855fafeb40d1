// The whole game in one headless run, as a player goes through it: boot, login, the map, two
// levels, the boxes, and a restart in a second process over the same store. Every step is
// taken through the real dispatcher; the host stand-in and the fake game server answer as the
// road's set-up says (the desktop tour plays the same road).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "desktop/Road.h"
#include "dialogs/BoxBoosterItems.h"
#include "dialogs/BoxBuyHeath.h"
#include "dialogs/BoxHelp.h"
#include "dialogs/BoxInappPurchase.h"
#include "dialogs/BoxIntroGame.h"
#include "dialogs/BoxInviteBig.h"
#include "dialogs/BoxInviteSmall.h"
#include "dialogs/ItemInappPurchase.h"
#include "scenes/PurchaseLayer.h"
#include "dialogs/BoxMissionMap.h"
#include "dialogs/BoxMail.h"
#include "dialogs/BoxNewGame.h"
#include "dialogs/BoxPauseGame.h"
#include "dialogs/BoxPokeFriend.h"
#include "dialogs/BoxPokeList.h"
#include "dialogs/BoxResult.h"
#include "dialogs/BoxSendLive.h"
#include "dialogs/BoxSettingSlide.h"
#include "dialogs/BoxThemeSelect.h"
#include "dialogs/BoxWebContent.h"
#include "dialogs/FriendPickList.h"
#include "dialogs/FriendRow.h"
#include "dialogs/ItemHelp.h"
#include "dialogs/ItemMail.h"
#include "gameplay/GameScene.h"
#include "level_driver/PlayLoop.h"
#include "scenes/HeadsUpEvents.h"
#include "scenes/MapScene.h"
#include "scenes/NotificationLayer.h"
#include "support/ui/NodeSearch.h"
#include "support/ui/NodeTouches.h"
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
#include "engine/label/Label.h"
#include "tools/fake-server/FakeGameServer.h"
#include "tools/testsupport/ScratchFolder.h"

namespace {

// Where a restart finds the road's store, and the clock the road left.
constexpr const char* kWritableVariable = "GAME_ROAD_WRITABLE";
// The time travels as decimal milliseconds: std::to_string writes it into the command line and
// strtoll reads it back in base 10.
constexpr const char* kClockVariable = "GAME_ROAD_CLOCK_MS";
// The line the restarted process prints what it found in.
constexpr const char* kRestartLine = "road restart found:";
// Used by both processes, so the restart boots with the same seed as the road.
constexpr std::uint32_t kSeed = 20240;

// Adds the suffix to the variable's text as it stands: "data/demo" becomes "data/demo-packed", so
// the variable must not end in a slash. If it is not set, the result is an empty string.
std::string packedDemoTree() {
    const char* data = std::getenv("GAME_TEST_DATA");
    return data != nullptr ? std::string(data) + "-packed" : std::string();
}

// Turns the host's call log into lines of the form "method arg1 arg2", leaving out the methods
// that only ask for something. The checks that go by position, such as those on the first three
// calls in bootToHome, hold only because those queries are dropped.
std::vector<std::string> actionCalls(GameHostStandIn& host) {
    static const char* const queries[] = {"isNetworked", "isFacebookLogined", "getDeviceID", "canPlayVideo",
                                          "formatUrl"};
    std::vector<std::string> calls;
    for (const auto& call : host.host().calls()) {
        bool query = false;
        for (const char* q : queries) query = query || call.method == q;
        if (query) continue;
        std::string text = call.method;
        // The space is added for an empty argument too. A call whose last argument is empty
        // therefore ends in a space, and the expected texts further down have to keep theirs.
        for (const std::string& a : call.args) text += " " + a;
        calls.push_back(text);
    }
    return calls;
}

// Compares the whole line, arguments included: "loginFacebook" matches only a call made without
// arguments. Where the arguments do not matter, the steps search by prefix themselves.
bool hasCall(GameHostStandIn& host, const std::string& call) {
    for (const std::string& c : actionCalls(host)) {
        if (c == call) return true;
    }
    return false;
}

// Shown up the tree (a box's own flag, its parents' too).
bool shown(const engine::Node* node) {
    // One hidden parent is enough to make a node count as not shown. For a null node the loop does
    // not run and the answer is true, so callers have to rule out null first, as atRest and hidden
    // do.
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// The sign that a box has come up and can be used. Only actions on the box itself are looked at,
// not those on its children, which is why tap checks the button again on its own.
bool atRest(const engine::Node* box) { return box != nullptr && shown(box) && box->runningActionCount() == 0; }

// Null counts as hidden, since a box may not have been made yet or may have been given back on its
// close. This is not the opposite of atRest: a box that is still sliding in is neither.
bool hidden(const engine::Node* box) { return box == nullptr || !shown(box); }

// The accented rival as the boxes show leaderboard names: nine characters and "..".
const char* const kRivalShown = "Zoë Ångst..";

// Whether `log` holds entries starting with each of `expected`, in that order.
::testing::AssertionResult inOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
    // One position moves forward through the log and never back, so other entries may stand in
    // between. With the log a, x, b and the expected a, b it stops at 0, moves on to 1, skips x
    // and finds b at 2.
    std::size_t at = 0;
    for (const std::string& want : expected) {
        while (at < log.size() && log[at].rfind(want, 0) != 0) ++at;
        if (at == log.size()) {
            std::string all;
            for (const std::string& entry : log) all += "\n  " + entry;
            return ::testing::AssertionFailure() << "\"" << want << "\" not found in order in:" << all;
        }
        // Steps past the entry just matched. Without this, one entry could satisfy two expected
        // texts in a row, as they are compared by prefix only.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

bool inputOn() { return engine::Director::getInstance()->getEventDispatcher()->isEnabled(); }

// What the top bar and the state show, in one line both processes print the same way.
std::string keptState() {
    DatabaseController* state = DatabaseController::getInstance();
    // The lives' refill countdown at the wall clock of now.
    const std::string countdown = state->getTimeCountDown();
    TopLayer* top = TopLayer::getInstance();
    BaseScene* root = BaseScene::onRunningScene();
    // On a screen other than the map the cast gives null, and the line then says -1 stars for the
    // node. The difference shows up when the two processes' lines are compared, instead of ending
    // the run here.
    auto* map = dynamic_cast<MapScene*>(root != nullptr ? root->getCurrentScreen() : nullptr);
    const MapItem* one = map != nullptr ? map->getMapItem(1) : nullptr;
    std::ostringstream out;
    out << "node 1 stars " << (one != nullptr ? one->getNumberStar() : -1) << ", lives on the bar "
        << (top->getLivesCountLabel() ? top->getLivesCountLabel()->getString() : "?") << ", level 1 stars "
        << state->getStar(1) << ", newest " << state->getNowTarget() << ", lives "
        << state->getNowHeath() << " (" << countdown
        << "), bean " << state->getNowMoneyFree() << ", gold " << state->getNowMoneyPurchase() << ", theme "
        << state->getThemeBackgroundID() << ", invitations left " << state->getInviteFriendLeft();
    return out.str();
}

// Runs this test program again with only the restart check, over the road's writable folder
// and with the wall clock where the road left it; returns what the new process printed.
std::string restartInANewProcess(const std::string& writable, std::int64_t clockMs, int& exitCode) {
    // readlink does not end the text with a zero byte. One byte of the buffer is held back for it,
    // and it is written by hand below once the length is known.
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    // Stays -1 on the early returns below, so a restart that could not even be started cannot pass
    // for a good exit.
    exitCode = -1;
    if (n <= 0) return "";
    self[n] = '\0';
    // The two variables stand before the command, so they are set for the new process only. The
    // restart test carries the DISABLED_ prefix and needs the extra flag to run at all. The time
    // limit ends a restart that hangs, and the error output is joined to the normal output so that
    // a failure can show both.
    const std::string command = std::string(kWritableVariable) + "='" + writable + "' " + kClockVariable + "=" +
                                std::to_string(clockMs) + " timeout 240 '" + self +
                                "' --gtest_filter='RoadRestart.*' --gtest_also_run_disabled_tests 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "";
    std::string output;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    // Closed only after everything has been read, since closing the pipe earlier would cut off a
    // child that is still printing. pclose also waits for the child to end.
    const int status = pclose(pipe);
    // pclose returns a wait status, not an exit code. The code is taken out only if the process
    // ended by itself; an end by a signal is reported as -1.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// Returns the rest of the marker's line. For "road restart found: node 1" the marker is 19
// characters long, so the text starts at 20, past the one space printed between them. Without a
// marker the result is empty; without a line end it runs to the end of the output.
std::string lineAfter(const std::string& output, const std::string& marker) {
    const size_t at = output.find(marker);
    if (at == std::string::npos) return "";
    const size_t start = at + marker.size() + 1;
    return output.substr(start, output.find('\n', start) - start);
}

// The steps of the road are methods that share one booted game, and each starts where the one
// before it ended, so they work only in the order the test calls them. A fatal assertion leaves
// just the method it stands in, so callers ask HasFatalFailure before going on.
class WholeRoad : public ::testing::Test {
protected:
    // No box up and the top bar's dim faded out: taps reach the screen again.
    bool screenClear() {
        // Opacity 0 alone is not enough: a dim that is just starting to fade in still has opacity
        // 0, but already has an action running.
        const engine::ColorLayer* dim = TopLayer::getInstance()->getDimLayer();
        return dim->getOpacity() == 0 && dim->runningActionCount() == 0;
    }

    // A tap on a button once it takes taps (shown, fully faded in, still, no notice over the
    // screen), as a player waits for a button to come up before pressing it.
    void tap(const engine::Node* button) {
        ASSERT_NE(button, nullptr);
        const engine::ColorLayer* notice = NotificationLayer::getInstance()->getOverlayDim();
        ASSERT_TRUE(game_->runUntil(
            [&] {
                // Checked again until all of it holds at once or the eight seconds are over. An
                // opacity of 254 or 255 counts as fully faded in. The notice's dim must be both
                // clear and still, or a notice about to appear could take the tap.
                return inputOn() && shown(button) && button->getOpacity() > 253 &&
                       button->runningActionCount() == 0 && notice->getOpacity() == 0 &&
                       notice->runningActionCount() == 0;
            },
            8.0));
        // At the middle of the picture, where a finger lands, whatever the button's anchor.
        const engine::Size size = button->getContentSize();
        // The offset leads from the anchor to the middle. A button of 200 by 100 anchored at its
        // lower left corner (0, 0) gets (100, 50); one anchored at its middle (0.5, 0.5) gets no
        // offset.
        const engine::Vec2 anchor = button->getAnchorPoint();
        testsupport::tapNode(button, engine::Vec2((0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height));
    }

    WholeRoad() {
        testsupport::BootSettings settings;
        settings.dataDir = packedDemoTree();
        settings.seed = kSeed;
        settings.wallClockFollowsFrames = true;
        settings.writableDir = folder_.path() + "writable";
        // The function reads game_, which is still empty while the harness is being constructed.
        // It must therefore not run before the reset below has finished.
        settings.beforeLaunch = [this](const std::string&) { desktop::setUpRoad(game_->host(), game_->server()); };
        game_.reset(new testsupport::BootHarness(settings));
        headsup::setListener([this](const char* kind, const std::string& text) {
            if (std::string(kind) == "result") results_.push_back(text);
            if (std::string(kind) == "toast") toasts_.push_back(text);
        });
    }
    // The listener holds a pointer to this fixture and is kept outside it, so it has to be taken
    // off before the fixture is gone.
    ~WholeRoad() override { headsup::setListener(nullptr); }

    // 1. Through the splash's loading steps and the hand-over to the home screen.
    void bootToHome() {
        ASSERT_TRUE(game_->boot());
        ASSERT_NE(game_->server(), nullptr) << "the road needs the fake game server";
        std::vector<int> bands;
        ASSERT_TRUE(game_->runUntil(
            [&] {
                // The condition is checked over and over, so a band is noted only when it differs
                // from the last one. Once the splash is no longer the screen the cast gives null
                // and nothing more is noted.
                auto* splash = dynamic_cast<SplashScene*>(game_->screen());
                if (splash != nullptr && (bands.empty() || bands.back() != splash->getLastBand())) {
                    bands.push_back(splash->getLastBand());
                }
                return !DatabaseController::getInstance()->getLoading();
            },
            30.0));
        // Exact equality: the loading must go through all eight bands in rising order, and a
        // skipped or repeated band fails.
        EXPECT_EQ(bands, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        const std::vector<std::string> handOver = actionCalls(game_->host());
        // Fatal, because the next lines read the first three entries by index.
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
        // The faded button is the sign that the login went through, so the stored id and name are
        // read only after this wait.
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
        // Reaching the map's screen does not yet mean that taps are taken, so the input is waited
        // for separately.
        ASSERT_TRUE(game_->runUntil(inputOn, 2.0));
        // The promotion's reply comes first and opens its box by itself.
        TopLayer* top = TopLayer::getInstance();
        ASSERT_TRUE(game_->runUntil([&] { return atRest(top->boxNewGame); }, 5.0)) << "the promotion box";
        EXPECT_TRUE(game_->server()->lastRequest(fakeserver::RequestType::NewGame));
        // The promotion box has to be closed here: openLevelBox next taps a node on the map, and
        // the box and its dim would be in the way.
        tap(top->boxNewGame->getCloseButton());
        ASSERT_TRUE(game_->runUntil([&] { return hidden(top->boxNewGame) && screenClear(); }, 3.0));
    }

    // A tap on a level's node on the map: its information box, with the fake server's
    // leaderboard in its rows.
    BoxMissionMap* openLevelBox(int level) {
        // Google Test's fatal assertions can be used only in functions that return nothing. This
        // method and playFromBox therefore report a failure by returning null, and their callers
        // assert on the result.
        auto* map = dynamic_cast<MapScene*>(game_->screen());
        EXPECT_NE(map, nullptr);
        MapItem* node = map != nullptr ? map->getMapItem(level) : nullptr;
        EXPECT_NE(node, nullptr) << "level " << level << "'s node";
        if (node == nullptr) return nullptr;
        tap(node->getButton());
        TopLayer* top = TopLayer::getInstance();
        if (!game_->runUntil([&] { return atRest(top->boxMissionMap); }, 3.0)) return nullptr;
        return top->boxMissionMap;
    }

    // The information box's play: the level, one life spent, its intro box, continue.
    GameScene* playFromBox(BoxMissionMap* box) {
        DatabaseController* state = DatabaseController::getInstance();
        // The text is not used. The call stands before each reading of the lives, here and after
        // the level has opened, so that both counts are taken in the same way and their difference
        // is the one life spent.
        state->getTimeCountDown();
        const int lives = state->getNowHeath();
        tap(box->getPlayButton());
        if (!game_->runUntilScreen(SCENE_LEVEL, 5.0)) return nullptr;
        state->getTimeCountDown();
        EXPECT_EQ(state->getNowHeath(), lives - 1) << "entering a level spends a life";
        auto* scene = dynamic_cast<GameScene*>(game_->screen());
        TopLayer* top = TopLayer::getInstance();
        // The null check comes first, so a screen that is no GameScene ends the method at once
        // instead of waiting five seconds for a box.
        if (scene == nullptr || !game_->runUntil([&] { return atRest(top->boxIntroGame); }, 5.0)) return nullptr;
        tap(top->boxIntroGame->getContinueButton());
        // The dim must be gone as well as the box, since the moves that follow are dragged through
        // the same dispatcher as a player's and would not reach the board under it.
        if (!game_->runUntil([&] { return hidden(top->boxIntroGame) && screenClear(); }, 2.0)) return nullptr;
        return scene;
    }

    // The level driver's play loop, the moves it makes dragged through the dispatcher, until
    // the level asks for its result.
    void playToTheEnd(GameScene& scene) {
        leveldriver::PlayLoop play(scene, leveldriver::PlayLoopOptions());
        // A limit in real time, not in game time: a level that never asks for its result ends the
        // loop after 300 seconds and does not hang the run.
        const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        while (play.state() == leveldriver::PlayLoop::State::Playing && std::chrono::steady_clock::now() < wallEnd) {
            game_->waitForReply();
            play.step();
        }
        // If the time ran out, the state is still Playing and the step fails here. The check on
        // the moves below catches a level that asked for its result before one was made.
        ASSERT_EQ(play.state(), leveldriver::PlayLoop::State::ResultRequested) << "after " << play.frames() << " frames";
        EXPECT_FALSE(play.moves().empty());
    }

    // 4 and 5. Level 1 from its node, won by the game's own hints.
    void winLevelOne() {
        fakeserver::FakeGameServer& server = *game_->server();
        BoxMissionMap* box = openLevelBox(1);
        ASSERT_NE(box, nullptr);
        // The rival's name comes with the server's reply, so it may show some time after the box
        // itself has come to rest.
        ASSERT_TRUE(game_->runUntil([&] { return testsupport::findLabel(box, kRivalShown) != nullptr; }, 5.0))
            << "the rival from the fake server's leaderboard of level 1";
        const auto asked = server.lastRequest(fakeserver::RequestType::Leader);
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->param("maplevel"), "1");
        DatabaseController* state = DatabaseController::getInstance();
        // Noted before the level, as the base for the reward check: with 1000 beans here and a
        // line saying reward 250, the balance afterwards must be 1250.
        const int beans = state->getNowMoneyFree();
        GameScene* scene = playFromBox(box);
        ASSERT_NE(scene, nullptr);
        playToTheEnd(*scene);
        if (HasFatalFailure()) return;

        TopLayer* top = TopLayer::getInstance();
        ASSERT_TRUE(game_->runUntil([&] { return atRest(top->boxResult) && top->boxResult->getWinPage()->isVisible(); },
                                    15.0));
        ASSERT_FALSE(results_.empty());
        int stars = 0, reward = 0;
        // From a line such as "win stars 3 reward 250 score 4200" this reads 3 and 250 and returns
        // 2. A line that begins with "lose" matches nothing, so the check also proves that the
        // last page shown was a win.
        ASSERT_EQ(std::sscanf(results_.back().c_str(), "win stars %d reward %d", &stars, &reward), 2) << results_.back();
        EXPECT_GE(stars, 1);
        EXPECT_EQ(state->getStar(1), stars) << "the stars shown are stored";
        EXPECT_EQ(state->getNowMoneyFree(), beans + reward) << "the reward shown is paid";
        EXPECT_EQ(state->getNowTarget(), 2);
        const auto sent = server.lastRequest(fakeserver::RequestType::SendScore);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->param("maplevel"), "1");
        // The player's id is only looked for somewhere in the content; the rest of what was sent
        // is not checked.
        EXPECT_NE(sent->param("content").find(desktop::road::kPlayerId), std::string::npos) << sent->param("content");
        EXPECT_TRUE(game_->runUntil([&] { return testsupport::findLabel(top->boxResult, kRivalShown) != nullptr; }, 5.0))
            << "the result box's rows from the leaderboard the score's reply carried";
        bool won = false;
        for (const std::string& c : actionCalls(game_->host())) won = won || c.rfind("actionType 1", 0) == 0;
        EXPECT_TRUE(won) << "the host is told of the win";
    }

    // 6. Next: the map, the marker's walk to level 2 with the input off, then level 2's box.
    void walkToLevelTwo() {
        TopLayer* top = TopLayer::getInstance();
        tap(top->boxResult->getNextButton());
        // Waits for nothing but the screen's tag, so that the watch below begins as early as it
        // can and does not miss the start of the walk.
        ASSERT_TRUE(game_->runUntil([&] { return game_->screen()->getTag() == SCENE_MAP; }, 5.0));
        auto* map = dynamic_cast<MapScene*>(game_->screen());
        ASSERT_NE(map, nullptr);
        MapItem* one = map->getMapItem(1);
        MapItem* two = map->getMapItem(2);
        ASSERT_TRUE(one != nullptr && two != nullptr);
        bool refusedDuringWalk = false;
        bool walked = false;
        ASSERT_TRUE(game_->runUntil(
            [&] {
                // The marker also stands still before it sets off, so stillness counts as the end
                // only after a movement has been seen. The input has to be off at one or more of
                // the checks during the walk, not necessarily at all of them.
                if (map->getMarker()->runningActionCount() > 0) {
                    walked = true;
                    refusedDuringWalk = refusedDuringWalk || !inputOn();
                }
                return walked && map->getMarker()->runningActionCount() == 0;
            },
            6.0));
        EXPECT_TRUE(refusedDuringWalk) << "input is off while the marker walks";
        // Only the horizontal place is compared, and up to 60 units beside the node are accepted.
        EXPECT_NEAR(map->getMarker()->getPositionX(), two->getPositionX(), 60.0f);
        ASSERT_TRUE(game_->runUntil([&] { return atRest(top->boxMissionMap); }, 5.0))
            << "level 2's box opens by itself";
        EXPECT_EQ(DatabaseController::getInstance()->getPlayTarget(), 2);
    }

    // 7. Level 2: pause and resume, then played until the moves run out.
    void loseLevelTwo() {
        TopLayer* top = TopLayer::getInstance();
        // Uses the information box that opened by itself at the end of walkToLevelTwo, so this
        // step cannot run without that one.
        GameScene* scene = playFromBox(top->boxMissionMap);
        ASSERT_NE(scene, nullptr);
        WSprite* pause = desktop::findVisibleSpriteByImage(scene, "ig_button_home.png");
        ASSERT_NE(pause, nullptr);
        tap(pause);
        ASSERT_TRUE(game_->runUntil([&] { return atRest(top->boxPauseGame); }, 2.0));
        tap(top->boxPauseGame->getResumeButton());
        // Both the box and its dim must be gone before the driver's first drag, just as after the
        // intro box.
        ASSERT_TRUE(game_->runUntil([&] { return hidden(top->boxPauseGame) && screenClear(); }, 2.0));
        playToTheEnd(*scene);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(game_->runUntil([&] { return atRest(top->boxResult) && top->boxResult->getLosePage()->isVisible(); },
                                    15.0));
        EXPECT_EQ(results_.back().rfind("lose stars 0", 0), 0u) << results_.back();
        DatabaseController* state = DatabaseController::getInstance();
        state->getTimeCountDown();
        EXPECT_EQ(state->getNowHeath(), 4);
        bool lost = false;
        for (const std::string& c : actionCalls(game_->host())) lost = lost || c.rfind("actionType 0", 0) == 0;
        EXPECT_TRUE(lost) << "the host is told of the loss";
        tap(top->boxResult->getLoseCloseButton());
        ASSERT_TRUE(game_->runUntilScreen(SCENE_MAP, 5.0));
        // The boxes are visited next, and each visit begins with a tap that needs the input
        // switched on again.
        ASSERT_TRUE(game_->runUntil(inputOn, 3.0));
    }

    // One row of the box table: the taps that open the box and the box they bring up (read
    // afresh, as some boxes are made on their first showing and one is given back on its close),
    // what must show in it and be done the first time, and its own close button.
    struct BoxVisit {
        const char* name;
        std::function<void()> open;
        std::function<engine::Node*()> box;
        // May be empty for a box with nothing more to check; visit tests it before calling it.
        std::function<void(engine::Node* box)> firstTime;
        // Is handed the node that box returned and casts it without a check, so box and
        // closeButton of one row must speak of the same type.
        std::function<const engine::Node*(engine::Node* box)> closeButton;
    };

    // Null on any screen but the map. sidePanelButton uses the result unchecked, so it may be
    // called only while the map is the screen.
    MapScene* map() const { return dynamic_cast<MapScene*>(game_->screen()); }

    void tapImage(const std::string& image) {
        WSprite* sprite = desktop::findVisibleSpriteByImage(game_->screen(), image);
        ASSERT_NE(sprite, nullptr) << image;
        tap(sprite);
    }

    // The side panel slid out by its handle, then one of its buttons.
    void sidePanelButton(BoxSettingSlide::MenuButton which) {
        BoxSettingSlide* panel = map()->getSidePanel();
        ASSERT_NE(panel, nullptr);
        tap(panel->getHandle());
        // The buttons move along with the panel, so one is pressed only when the content is out
        // and the panel has stopped.
        ASSERT_TRUE(game_->runUntil([&] { return panel->getContentShow() && panel->runningActionCount() == 0; }, 2.0));
        tap(panel->getMenuButton(which));
    }

    // A friend box's select-all and send, once its rows have come from the host.
    template <class Box>
    void selectAllAndSend(Box* box, std::size_t rows) {
        // The rows come in after the box has opened. Selecting all too early would tick only those
        // already there, so the exact number is waited for.
        const FriendPickList& picker = box->picker();
        ASSERT_TRUE(game_->runUntil([&] { return picker.rows().size() == rows; }, 5.0)) << "the host's friends";
        tap(picker.selectAllButton());
        tap(picker.sendButton());
    }

    static std::vector<std::string> rowIds(const FriendPickList& picker) {
        std::vector<std::string> ids;
        for (const FriendRow* row : picker.rows()) ids.push_back(row->getInformation().id);
        return ids;
    }

    // The row functions copy the pointers they capture, so they stay good after this method has
    // returned, and the boxes are looked up when a row runs. The order of the rows counts:
    // atTheEnd expects the purchase, the two invitation calls and the mail in the host's log in
    // this order.
    std::vector<BoxVisit> boxTable() {
        TopLayer* top = TopLayer::getInstance();
        DatabaseController* state = DatabaseController::getInstance();
        return {
            {"lives box", [=] { tap(top->getLivesPanel()); }, [=] { return top->boxBuyHeath; }, nullptr,
             [](engine::Node* box) { return static_cast<BoxBuyHeath*>(box)->getCloseButton(); }},
            {"booster shop", [=] { tap(top->getFreeMoneyPanel()); }, [=] { return top->boxBoosterItems; },
             [=](engine::Node* node) {
                 auto* shop = static_cast<BoxBoosterItems*>(node);
                 const std::vector<StructBuyItemBooster> offers = shop->getListBooster();
                 const int gold = state->getNowMoneyPurchase();
                 const int beans = state->getNowMoneyFree();
                 int bought = -1;
                 // Takes the first offer that costs gold and can be paid. With 10 gold and prices
                 // of 12 gold, 5 beans and 8 gold the third is chosen, index 2. If none fits, the
                 // index stays -1 and the assertion below stops before it is used.
                 for (std::size_t i = 0; i < offers.size() && bought < 0; ++i) {
                     if (!offers[i].payWithBean && offers[i].price <= gold) bought = static_cast<int>(i);
                 }
                 ASSERT_GE(bought, 0) << "the fresh balance pays a bean offer in gold";
                 tap(shop->getOfferButton(bought));
                 // The list of offers was copied before the tap, so this reference stays valid
                 // whatever the shop does with its own list.
                 const StructBuyItemBooster& offer = offers[static_cast<std::size_t>(bought)];
                 EXPECT_TRUE(game_->runUntil([&] { return state->getNowMoneyFree() == beans + offer.quantity; }, 3.0));
                 EXPECT_EQ(state->getNowMoneyPurchase(), gold - offer.price);
             },
             [](engine::Node* box) { return static_cast<BoxBoosterItems*>(box)->getCloseButton(); }},
            {"store", [=] { tap(top->getPaidMoneyPanel()); }, [=] { return top->boxInappPurchase; },
             [=](engine::Node* node) {
                 auto* box = static_cast<BoxInappPurchase*>(node);
                 ASSERT_TRUE(game_->runUntil([&] { return box->getRows().size() == 3; }, 5.0)) << "the three offers";
                 const int gold = state->getNowMoneyPurchase();
                 tap(box->getRows().at(0)->getBuyButton());
                 // The first row has to belong to the first of the road's offer codes, the same
                 // one whose 100 gold is checked below.
                 EXPECT_TRUE(hasCall(game_->host(), "buyItemPurchase " + desktop::road::offerCodes()[0]));
                 PurchaseLayer* panel = top->getPurchaseLayer();
                 ASSERT_TRUE(game_->runUntil(
                     [&] { return shown(panel) && panel->getPanelDim()->runningActionCount() == 0; }, 3.0))
                     << "the success panel";
                 EXPECT_EQ(state->getNowMoneyPurchase(), gold + 100);
                 // The panel has to go before this function returns, because visit then presses
                 // the store's own close button.
                 testsupport::tapNode(panel->getPanel());
                 ASSERT_TRUE(game_->runUntil([&] { return hidden(panel); }, 3.0)) << "a tap dismisses it";
             },
             [](engine::Node* box) { return static_cast<BoxInappPurchase*>(box)->getCloseButton(); }},
            {"missions box", [=] { tapImage("btn_help.png"); }, [=] { return top->boxHelp; },
             [=](engine::Node* node) {
                 auto* box = static_cast<BoxHelp*>(node);
                 const std::vector<ItemHelp*> rows = box->getList().rowsAs<ItemHelp>();
                 ASSERT_EQ(rows.size(), 18u);
                 ItemHelp* first = rows.front();
                 // The rows slide in on the first showing; the first one's icon once it stands.
                 ASSERT_TRUE(game_->runUntil([&] { return first->runningActionCount() == 0; }, 5.0));
                 state->getTimeCountDown();
                 const int lives = state->getNowHeath();
                 // The rows are given back when the box goes.
                 const int mission = first->getHelp().id;
                 tap(first->iconButton);
                 engine::Node* overlay = game_->root()->getOverlay();
                 // Both must hold: the level has been put into the overlay and the missions box
                 // has gone. Since the box is hidden after this, visit ends without pressing its
                 // close button.
                 ASSERT_TRUE(game_->runUntil([&] { return !overlay->getChildren().empty() && hidden(box); }, 3.0))
                     << "the mission's help level in the overlay";
                 EXPECT_EQ(state->getTutorialTarget(), mission);
                 state->getTimeCountDown();
                 EXPECT_EQ(state->getNowHeath(), lives) << "a help level costs no life";
                 WSprite* home = desktop::findVisibleSpriteByImage(overlay, "ig_button_home.png");
                 ASSERT_NE(home, nullptr);
                 tap(home);
                 // Leaving the help level empties the overlay. The map stayed the current screen
                 // underneath, which is why its tag is checked without waiting for a change of
                 // screen.
                 ASSERT_TRUE(game_->runUntil([&] { return overlay->getChildren().empty(); }, 3.0)) << "back on the map";
                 EXPECT_EQ(game_->screen()->getTag(), SCENE_MAP);
             },
             [](engine::Node* box) { return static_cast<BoxHelp*>(box)->getCloseButton(); }},
            {"received pokes", [=] { tapImage("btn_pokinglist.png"); }, [=] { return top->boxPokeList; }, nullptr,
             [](engine::Node* box) { return static_cast<BoxPokeList*>(box)->getCloseButton(); }},
            {"send-life box", [=] { tapImage("img_map_bottom_send_heart.png"); }, [=] { return top->boxSendLive; },
             [=](engine::Node* node) {
                 auto* box = static_cast<BoxSendLive*>(node);
                 selectAllAndSend(box, desktop::road::sendLiveIds().size());
                 EXPECT_TRUE(hasCall(game_->host(), "inviteFriendByListID live_a,live_b get_live_from_friend "));
                 EXPECT_TRUE(game_->runUntil([&] { return box->picker().rows().empty(); }, 3.0))
                     << "the two rows the host named are erased";
             },
             [](engine::Node* box) { return static_cast<BoxSendLive*>(box)->getCloseButton(); }},
            {"invite boxes",
             [=] {
                 // The small box is only a way station: its button brings up the big one, which is
                 // the box this row checks and closes. That the small one is gone too is checked
                 // in atTheEnd.
                 tapImage("img_map_bottom_add_friend.png");
                 ASSERT_TRUE(game_->runUntil([&] { return atRest(top->boxInviteSmall); }, 3.0)) << "the small box";
                 tap(top->boxInviteSmall->getInviteButton());
             },
             [=] { return top->boxInviteBig; },
             [=](engine::Node* node) {
                 auto* box = static_cast<BoxInviteBig*>(node);
                 const int left = state->getInviteFriendLeft();
                 selectAllAndSend(box, desktop::road::inviteIds().size());
                 // Three friends are sent to the host but it names only two as invited. So one
                 // row, inv_c, must stay, and the invitations left must drop by two, not by three.
                 EXPECT_TRUE(hasCall(game_->host(), "inviteFriendByListID inv_a,inv_b,inv_c need_play_with_me "));
                 EXPECT_TRUE(game_->runUntil([&] { return box->picker().rows().size() == 1; }, 3.0));
                 EXPECT_EQ(rowIds(box->picker()), std::vector<std::string>{"inv_c"})
                     << "exactly the two the host named are erased";
                 EXPECT_EQ(state->getInviteFriendLeft(), left - 2);
             },
             [](engine::Node* box) { return static_cast<BoxInviteBig*>(box)->getCloseButton(); }},
            {"mail box", [=] { tapImage("img_map_bottom_email.png"); }, [=] { return top->boxMail; },
             [=](engine::Node* node) {
                 auto* box = static_cast<BoxMail*>(node);
                 ASSERT_TRUE(game_->runUntil([&] { return box->rows().size() == 2; }, 5.0)) << "the host's two mails";
                 ItemMail* poke = nullptr;
                 // The mail is found by its kind and not by its place in the list, so the order in
                 // which the host delivers the two does not matter.
                 for (ItemMail* row : box->rows()) {
                     if (row->getStructMail().kind == "poke_from_friend") poke = row;
                 }
                 ASSERT_NE(poke, nullptr);
                 state->getTimeCountDown();
                 const int lives = state->getNowHeath();
                 tap(poke->getDismissButton());
                 EXPECT_TRUE(hasCall(game_->host(), std::string("executeMail ") + desktop::road::kPokeMailId + " poke_a 3"));
                 EXPECT_TRUE(game_->runUntil([&] { return box->rows().size() == 1; }, 3.0)) << "the row slides out";
                 state->getTimeCountDown();
                 EXPECT_EQ(state->getNowHeath(), lives) << "a dismissed mail gives no life";
             },
             [](engine::Node* box) { return static_cast<BoxMail*>(box)->getCloseButton(); }},
            {"poke box", [=] { tapImage("img_map_bottom_foke.png"); }, [=] { return top->boxPokeFriend; },
             [=](engine::Node* node) {
                 auto* box = static_cast<BoxPokeFriend*>(node);
                 const FriendPickList& picker = box->picker();
                 ASSERT_TRUE(game_->runUntil([&] { return picker.rows().size() == 2; }, 5.0));
                 // Both counts are taken just before the tap, since earlier steps may already have
                 // caused requests and toasts. Exactly one more request must come, but one or more
                 // new toasts will do.
                 const std::size_t pokeSets = pokeSetRequests();
                 const std::size_t toasts = toasts_.size();
                 tap(picker.rows().front()->getCheckBox());
                 tap(picker.sendButton());
                 EXPECT_TRUE(game_->runUntil([&] { return pokeSetRequests() == pokeSets + 1; }, 3.0))
                     << "the poke goes to the game server";
                 EXPECT_TRUE(game_->runUntil([&] { return toasts_.size() > toasts; }, 3.0)) << "and its toast shows";
             },
             [](engine::Node* box) { return static_cast<BoxPokeFriend*>(box)->getCloseButton(); }},
            {"theme chooser", [=] { sidePanelButton(BoxSettingSlide::kTheme); }, [=] { return top->boxThemeSelect; },
             [=](engine::Node* node) {
                 auto* box = static_cast<BoxThemeSelect*>(node);
                 // This choice outlasts the box: atTheEnd reads theme 2 again, and it is part of
                 // the line the restarted process has to repeat.
                 tap(box->getThemeButton(2));
                 EXPECT_TRUE(game_->runUntil([&] { return state->getThemeBackgroundID() == 2; }, 2.0));
             },
             [](engine::Node* box) { return static_cast<BoxThemeSelect*>(box)->getCloseButton(); }},
            {"web box", [=] { sidePanelButton(BoxSettingSlide::kPage); }, [=] { return top->boxWebContent; },
             [](engine::Node* node) {
                 EXPECT_NE(static_cast<BoxWebContent*>(node)->getWebView(), nullptr) << "the social page";
             },
             [](engine::Node* box) { return static_cast<BoxWebContent*>(box)->getCloseButton(); }},
            {"promotion box", [=] { tapImage("img_map_case_1.png"); }, [=] { return top->boxNewGame; }, nullptr,
             [](engine::Node* box) { return static_cast<BoxNewGame*>(box)->getCloseButton(); }},
        };
    }

    std::size_t pokeSetRequests() const {
        std::size_t n = 0;
        // Counts only poke requests whose type is "set", as others of the same kind may be in the
        // log. The comparison gives 0 or 1, which is added up.
        for (const auto& r : game_->server()->requests(fakeserver::RequestType::Poke)) n += r.param("type") == "set";
        return n;
    }

    // Opens and closes one box of the table; the first round also does what the row asks.
    void visit(const BoxVisit& row, bool firstTime) {
        SCOPED_TRACE(row.name);
        row.open();
        // An assertion that fails inside one of the row's functions leaves only that function, so
        // the failure has to be asked for here before the visit goes on.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(game_->runUntil([&] { return atRest(row.box()); }, 3.0)) << "the box did not come up";
        if (firstTime && row.firstTime) {
            row.firstTime(row.box());
            if (HasFatalFailure()) return;
            // A mission's icon has taken its box away for the help level.
            if (hidden(row.box())) return;
        }
        tap(row.closeButton(row.box()));
        // The box is looked up again at every check, because closing may set its pointer to null.
        // The dim must have faded too, or it would take the tap that opens the next box.
        ASSERT_TRUE(game_->runUntil([&] { return hidden(row.box()) && screenClear(); }, 3.0)) << "its close shuts it";
    }

    // 8. Every box the map opens, once each, by taps.
    void everyBox() {
        for (const BoxVisit& row : boxTable()) {
            visit(row, true);
            // Stops at the first fatal failure, since the next row would otherwise begin with a
            // box still open over the map.
            if (HasFatalFailure()) return;
        }
    }

    // 9. The screen at rest, what the store kept, and nothing left behind by the boxes.
    void atTheEnd() {
        TopLayer* top = TopLayer::getInstance();
        EXPECT_TRUE(screenClear());
        EXPECT_EQ(NotificationLayer::getInstance()->getOverlayDim()->getOpacity(), 0);
        EXPECT_TRUE(inputOn());
        // Pointers may be null here, for instance for a box given back on its close; hidden
        // accepts that.
        for (engine::Node* box : std::vector<engine::Node*>{
                 top->boxBuyHeath, top->boxBoosterItems, top->boxInappPurchase, top->boxSendLive,
                 top->boxInviteSmall, top->boxInviteBig, top->boxPokeFriend, top->boxThemeSelect, top->boxHelp,
                 top->boxPokeList, top->boxMail,
                 top->boxWebContent, top->boxNewGame, top->boxMissionMap, top->boxResult, top->boxIntroGame,
                 top->boxPauseGame}) {
            EXPECT_TRUE(hidden(box));
        }
        EXPECT_EQ(top->getPurchaseLayer()->getPanelDim()->getOpacity(), 0);
        DatabaseController* state = DatabaseController::getInstance();
        EXPECT_EQ(state->getThemeBackgroundID(), 2);
        // The invite row took two, so the count stood at 15 before it.
        EXPECT_EQ(state->getInviteFriendLeft(), 13);
        // Further rounds of the table, open and close only: the pools' idle counts settle.
        std::vector<std::vector<int>> idle;
        // everyBox was the first round and also bought, sent and played. Rounds two and three do
        // the same plain work, so their pool counts can be compared with each other: whatever a
        // round keeps would make them differ.
        for (int round = 2; round <= 3; ++round) {
            for (const BoxVisit& row : boxTable()) {
                visit(row, false);
                if (HasFatalFailure()) return;
            }
            // Time for what the last close set going to finish before the counts are taken.
            game_->runFor(0.5);
            idle.push_back(testsupport::idlePoolSizes());
        }
        EXPECT_EQ(idle[1], idle[0]) << "a round of the boxes leaves nothing behind";
        // Leaving the map for the home screen (the side panel's home) and coming back by play,
        // twice: the second trip leaves the pools where the first left them.
        std::vector<std::vector<int>> trips;
        for (int trip = 0; trip < 2; ++trip) {
            // Looked up anew on each trip, because the trip before left the map and came back to
            // it.
            auto* map = dynamic_cast<MapScene*>(game_->screen());
            ASSERT_NE(map, nullptr);
            BoxSettingSlide* panel = map->getSidePanel();
            ASSERT_NE(panel, nullptr);
            // The panel's callback is called directly here, without sliding the panel out. It is
            // asserted first because an empty one cannot be called.
            ASSERT_TRUE(panel->onSlideHome);
            panel->onSlideHome();
            ASSERT_TRUE(game_->runUntilScreen(SCENE_HOME));
            ASSERT_TRUE(game_->runUntil(inputOn, 2.0));
            ASSERT_TRUE(game_->tapImage("btn_play_home.png"));
            ASSERT_TRUE(game_->runUntilScreen(SCENE_MAP));
            ASSERT_TRUE(game_->runUntil(inputOn, 5.0));
            game_->runFor(1.0);
            trips.push_back(testsupport::idlePoolSizes());
        }
        EXPECT_EQ(trips[1], trips[0]) << "a trip to the home screen and back leaves nothing behind";
        EXPECT_FALSE(game_->logs().contains("not built yet:")) << "a temporary body ran on the road";

        // What the road asked of the host and the server, in the road's order (the pollers'
        // calls come in between).
        EXPECT_TRUE(inOrder(actionCalls(game_->host()),
                            {"loginFacebook", "actionType 1", "actionType 0",
                             "buyItemPurchase " + desktop::road::offerCodes()[0],
                             "inviteFriendByListID live_a,live_b get_live_from_friend ",
                             "inviteFriendByListID inv_a,inv_b,inv_c need_play_with_me ",
                             std::string("executeMail ") + desktop::road::kPokeMailId + " poke_a 3"}));
        std::vector<std::string> requests;
        // Builds one line per request from its name and up to three parameters, always in this
        // order. A score sent for level 1 starts with "request_sendscore 1", and a poke gives
        // "request_poke set" followed by the friend's id if it has one, which the prefix match
        // allows.
        for (const fakeserver::LoggedRequest& r : game_->server()->requests()) {
            std::string line = fakeserver::requestTypeName(r.type);
            if (r.has("maplevel")) line += " " + r.param("maplevel");
            if (r.has("type")) line += " " + r.param("type");
            if (r.has("facebookId")) line += " " + r.param("facebookId");
            requests.push_back(line);
        }
        EXPECT_TRUE(inOrder(requests, {"request_newgame", "request_leader 1", "request_sendscore 1",
                                       "request_leader 2", "request_inapp", "request_poke set"}));
    }

    // 10. The same game in a new process over the same store, which finds what the road kept.
    void restart() {
        // One more frame before the line is read, so that the labels on the bar can catch up with
        // the state.
        game_->frame();
        const std::string kept = keptState();
        int exitCode = -1;
        // This process waits here until the other one has ended and runs no frames meanwhile, so
        // its clock and store stay as they were when the line was taken.
        const std::string output = restartInANewProcess(game_->writable(), game_->wallClockMs(), exitCode);
        EXPECT_EQ(exitCode, 0) << output;
        // The exit code is not enough: a filter that matches no test can also end with 0. The
        // summary must say that one test ran and passed.
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        EXPECT_EQ(lineAfter(output, kRestartLine), kept) << output;
    }

    // Declared before the game, and members are destroyed in reverse order, so the folder outlasts
    // the game that uses it.
    testsupport::ScratchFolder folder_{"road"};
    std::unique_ptr<testsupport::BootHarness> game_;
    // What the result box reported each time it showed a page.
    std::vector<std::string> results_;
    std::vector<std::string> toasts_;
};

// One single test, because each of the nine steps needs the game as the step before left it. Each
// stands in a block of its own so that its trace text ends with it and does not appear in the
// failures of later steps.
TEST_F(WholeRoad, FromTheSplashThroughTheGameAndARestartThatKeepsWhatWasWon) {
    {
        SCOPED_TRACE("boot");
        bootToHome();
    }
    // The assertions inside a step do not end this test by themselves. Without this check, and its
    // likes below, the next step would run on a game in the wrong place.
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
        SCOPED_TRACE("level 1");
        winLevelOne();
    }
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("walk");
        walkToLevelTwo();
    }
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("level 2");
        loseLevelTwo();
    }
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("boxes");
        everyBox();
    }
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("end");
        atTheEnd();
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
    // Both variables are set by restartInANewProcess. Started in any other way, the test fails at
    // the checks below before it boots anything.
    const char* writable = std::getenv(kWritableVariable);
    const char* clock = std::getenv(kClockVariable);
    ASSERT_NE(writable, nullptr);
    ASSERT_NE(clock, nullptr);
    testsupport::BootSettings settings;
    // The same data, seed and folder as the road. The road's own set-up of host and server is not
    // run here, so the login is given through the settings instead.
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
    // The clock stands where the road left it, so the bar shows the countdown the road left.
    TopLayer* top = TopLayer::getInstance();
    ASSERT_NE(top->getLivesText(), nullptr);
    EXPECT_EQ(top->getLivesText()->getString(), DatabaseController::getInstance()->getTimeCountDown());
    // The other process finds this line by its marker and skips exactly one space after it, so the
    // format here and the cut in lineAfter must change together. The line end marks where the kept
    // state stops.
    std::printf("%s %s\n", kRestartLine, keptState().c_str());
}

}  // namespace
