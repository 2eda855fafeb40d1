/*
 * Tests the desktop host from its inputs to its printed output. The first tests feed command lines
 * and touch scripts to the parsers and check the parsed values and the error texts. The later ones
 * build a host from such options, start it and advance it frame by frame, then compare what
 * listeners received or which lines the log collected. A host has to be started before a test uses
 * the running scene, and output is looked for only after a further frame has been advanced.
 */
#include "desktop/DesktopHost.h"
#include "desktop/HostOptions.h"
#include "desktop/TouchScript.h"

#include "engine/director/Director.h"
#include "engine/input/DeviceEvents.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/GLView.h"
#include "scenes/BaseScene.h"
#include "scenes/NotificationLayer.h"
#include "scenes/TopLayer.h"
#include "dialogs/BoxHelp.h"
#include "dialogs/BoxNewGame.h"
#include "dialogs/ItemHelp.h"
#include "dialogs/BoxWebContent.h"
#include "toolkit/WButtonSprite.h"
#include "support/engine/EngineFixture.h"

#include "tools/fake-server/FakeGameServer.h"
#include "toolkit/WAudioControl.h"
#include "tools/testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <string>
#include <vector>

namespace {

using desktop::HostOptions;
using desktop::ScriptedTouch;

bool parseArgs(std::vector<std::string> args, HostOptions& options, std::string& error) {
    // The program name takes argv[0], as in a real command line. It is inserted before the
    // pointers are collected, because growing the vector afterwards could move the strings and
    // leave the pointers dangling.
    args.insert(args.begin(), "fruitmatch-desktop");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    return desktop::parseHostOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

// Every value given differs from its neighbours, so a flag stored in the wrong field shows up. The
// bad list covers a missing value, text in place of a number, a negative count, half a size, a
// zero width, a seed above the 32-bit limit of 4294967295 and an unknown flag.
TEST(HostOptions, ParsesEveryFlagAndRejectsBadValues) {
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parseArgs({"--frames", "30", "--seed", "42", "--size", "1080x2340", "--offline", "--data", "/d",
                           "--writable", "/w", "--script", "s.txt", "--seconds", "2.5"},
                          options, error))
        << error;
    EXPECT_EQ(options.frames, 30);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.width, 1080);
    EXPECT_EQ(options.height, 2340);
    EXPECT_TRUE(options.offline);
    EXPECT_EQ(options.dataDir, "/d");
    EXPECT_EQ(options.writableDir, "/w");
    EXPECT_EQ(options.script, "s.txt");
    EXPECT_DOUBLE_EQ(options.seconds, 2.5);

    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "x"}, {"--frames", "-1"}, {"--size", "1080"}, {"--size", "0x10"},
        {"--seed", "99999999999"}, {"--seconds", "abc"}, {"--bogus"},
    };
    for (const auto& args : bad) {
        // Fresh options and a fresh error text for each case, so the check for a non-empty message
        // cannot pass on one left by the case before.
        HostOptions o;
        std::string e;
        EXPECT_FALSE(parseArgs(args, o, e)) << args[0];
        EXPECT_FALSE(e.empty());
    }
}

// Checks the flags that choose levels and the rules between them: which ones need a companion and
// which exclude each other.
TEST(HostLevelOptions, ReadsTheLevelFlagsAndRefusesTheirBadForms) {
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parseArgs({"--levels", "3-17", "--autoplay", "--plays", "4", "--print-board"}, options, error)) << error;
    EXPECT_EQ(options.levelsFrom, 3);
    EXPECT_EQ(options.levelsTo, 17);
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.plays, 4);
    EXPECT_TRUE(options.printBoard);
    HostOptions single;
    ASSERT_TRUE(parseArgs({"--level", "9"}, single, error)) << error;
    EXPECT_EQ(single.level, 9);
    EXPECT_FALSE(single.autoplay);
    HostOptions fromMap;
    ASSERT_TRUE(parseArgs({"--play", "4", "--autoplay"}, fromMap, error)) << error;
    EXPECT_EQ(fromMap.play, 4);
    EXPECT_TRUE(fromMap.autoplay);
    EXPECT_FALSE(fromMap.playsLevels()) << "a level entered from the map runs the whole game";

    struct Bad {
        std::vector<std::string> args;
        const char* error;
    };
    // Each case is otherwise complete, so that the expected message is the one reached: "5-2"
    // comes with --autoplay, because a range without it is refused for that reason, and "--plays
    // 0" comes with a level.
    const std::vector<Bad> bad = {
        {{"--autoplay"}, "--autoplay needs --level, --levels or --play"},
        {{"--plays", "3"}, "--plays needs --level or --levels"},
        {{"--play", "2", "--plays", "3"}, "--plays needs --level or --levels"},
        {{"--play", "2", "--level", "2"}, "--play excludes --level and --levels"},
        {{"--play", "0"}, "--play: not a level number"},
        {{"--level", "1", "--levels", "1-3", "--autoplay"}, "--level and --levels exclude each other"},
        {{"--levels", "5-2", "--autoplay"}, "--levels: expected A-B"},
        {{"--levels", "0-2", "--autoplay"}, "--levels: expected A-B"},
        {{"--levels", "1-", "--autoplay"}, "--levels: expected A-B"},
        {{"--levels", "1-3"}, "--levels needs --autoplay"},
        {{"--level", "0"}, "--level: not a level number"},
        {{"--level", "x"}, "--level: not a level number"},
        {{"--level", "1", "--plays", "0"}, "--plays: not a play count"},
    };
    for (const Bad& b : bad) {
        HostOptions o;
        std::string e;
        EXPECT_FALSE(parseArgs(b.args, o, e)) << b.args[0];
        // rfind with position 0 matches only at the start, so the parser may add details after the
        // expected text.
        EXPECT_EQ(e.rfind(b.error, 0), 0u) << e;
    }
}

TEST(TouchScript, ReadsTimedTouchesAndNamesTheBadLine) {
    std::vector<ScriptedTouch> touches;
    std::string error;
    // The comment line and the blank line yield no touch, which leaves two entries from four
    // lines.
    ASSERT_TRUE(desktop::parseTouchScript("# tap\n0.5 began 1 540 960\n\n0.6 ended 1 540 960\n", touches, error));
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, ScriptedTouch::Phase::Began);
    EXPECT_DOUBLE_EQ(touches[1].time, 0.6);
    EXPECT_FLOAT_EQ(touches[1].y, 960.0f);

    const struct { const char* text; const char* line; } bad[] = {
        {"0.5 pressed 1 2 3\n", "line 1"},
        {"0.5 began 1 2\n", "line 1"},
        {"0.5 began 1 2 3 4\n", "line 1"},
        {"1 began 1 2 3\n0.5 ended 1 2 3\n", "line 2"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(desktop::parseTouchScript(c.text, touches, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }

    // Back takes no arguments and accel takes three, stored as x, y and z. The vector is reused,
    // so a size of two also shows that nothing from earlier parses is left in it.
    ASSERT_TRUE(desktop::parseTouchScript("0.1 back\n0.2 accel 0.5 -1 0.25\n", touches, error)) << error;
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, ScriptedTouch::Phase::Back);
    EXPECT_EQ(touches[1].phase, ScriptedTouch::Phase::Acceleration);
    EXPECT_FLOAT_EQ(touches[1].y, -1.0f);
    EXPECT_FLOAT_EQ(touches[1].z, 0.25f);
    EXPECT_FALSE(desktop::parseTouchScript("0.1 back 3\n", touches, error));
    EXPECT_FALSE(desktop::parseTouchScript("0.1 accel 1 2\n", touches, error));
}

class DesktopHostRun : public testsupport::EngineFixture {};

// Scripted times turn into frame numbers at 60 frames a second: the touch at 0.5 s arrives once 30
// frames have run, the one at 0.75 s after 45. The listener records the director's frame count to
// prove it.
TEST_F(DesktopHostRun, StepsTheFrameBudgetAndDeliversScriptedTouchesBetweenFrames) {
    HostOptions options;
    options.seconds = 1.0;
    options.width = 1080;
    options.height = 1920;
    std::vector<ScriptedTouch> touches(2);
    touches[0].time = 0.5;
    touches[0].phase = ScriptedTouch::Phase::Began;
    touches[1].time = 0.75;
    touches[1].phase = ScriptedTouch::Phase::Ended;
    // Both phases share one id, which makes them a single touch that begins and ends.
    for (ScriptedTouch& t : touches) {
        t.id = 7;
        t.x = 100;
        t.y = 1820;
    }
    desktop::DesktopHost host(options, touches);
    // No frame count is given, so the budget comes from the duration: 1.0 s at 60 frames a second.
    EXPECT_EQ(host.frameBudget(), 60);

    // Must come before the listener is added, since the listener is attached to the running scene.
    host.start();
    std::vector<std::string> seen;
    auto* listener = engine::OneByOneTouchListener::create();
    listener->onBegan = [&](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 at = touch->getLocation();
        seen.push_back("began " + std::to_string(engine::Director::getInstance()->getTotalFrames()) + " " +
                       std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
        // Claims the touch, so that its end is delivered to this listener as well.
        return true;
    };
    listener->onEnded = [&](engine::Touch*, engine::Event*) {
        seen.push_back("ended " + std::to_string(engine::Director::getInstance()->getTotalFrames()));
    };
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener,
                                                                       engine::Director::getInstance()->getRunningScene());
    host.advance(host.frameBudget());

    EXPECT_EQ(host.framesRun(), 60);
    EXPECT_EQ(host.touchesSent(), 2);
    // View y is from the top: 1820 from the top of a 1920 frame is 100 points up.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "began 30 100,100");
    EXPECT_EQ(seen[1], "ended 45");
}

// Ten frames last about 0.17 s, enough for the back key at 0.05 s (frame 3) and the acceleration
// at 0.1 s (frame 6).
TEST_F(DesktopHostRun, ScriptedBackKeyAndAccelerationReachListeners) {
    HostOptions options;
    options.frames = 10;
    options.width = 1080;
    options.height = 1920;
    std::vector<ScriptedTouch> events(2);
    events[0].time = 0.05;
    events[0].phase = ScriptedTouch::Phase::Back;
    events[1].time = 0.1;
    events[1].phase = ScriptedTouch::Phase::Acceleration;
    // 0.5 is exact in both float and double, so the comparison with a double below holds without a
    // tolerance.
    events[1].x = 0.5f;
    desktop::DesktopHost host(options, events);
    host.start();
    engine::Node* node = engine::Node::create();
    engine::Director::getInstance()->getRunningScene()->addChild(node);
    int backs = 0;
    double x = 0;
    auto* keys = engine::KeyboardListener::create();
    // The comparison adds 1 for the back key and 0 for any other, so an unrelated key would not
    // disturb the count.
    keys->onKeyReleased = [&](engine::KeyCode key, engine::Event*) { backs += key == engine::KeyCode::KEY_BACK; };
    auto* sensor = engine::AccelerationListener::create();
    sensor->onAcceleration = [&](engine::Acceleration* a, engine::Event*) { x = a->x; };
    engine::DeviceEvents::getInstance()->addKeyboardListener(keys, node);
    engine::DeviceEvents::getInstance()->addAccelerationListener(sensor, node);
    // Switched on before the frames run, so the scripted reading finds the sensor enabled.
    engine::DeviceEvents::getInstance()->setAccelerometerEnabled(true);
    host.advance(host.frameBudget());
    EXPECT_EQ(backs, 1);
    EXPECT_DOUBLE_EQ(x, 0.5);
}

}  // namespace

namespace {

class DesktopHostBoot : public testsupport::EngineFixture {
protected:
    // Event lines start with the frame number and the frame time.
    bool anyLineEndsWith(const std::string& text) {
        for (const auto& line : logs().lines()) {
            // The length test comes first: for a line shorter than `text` the unsigned subtraction
            // would wrap round and compare would throw. Callers start `text` with a space, so that
            // a match begins at a whole word.
            if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) return true;
        }
        return false;
    }
    // A host over the demo data in a scratch writable folder, run until the root node exists.
    std::unique_ptr<desktop::DesktopHost> startToRoot(testsupport::ScratchFolder& scratch) {
        const char* data = std::getenv("GAME_TEST_DATA");
        // A function that returns a value cannot use ASSERT, so a missing variable is recorded
        // here and the run goes on with an empty folder name; building a string from the null
        // pointer would be undefined.
        EXPECT_NE(data, nullptr);
        HostOptions options;
        options.dataDir = data ? data : "";
        options.writableDir = scratch / "writable";
        auto host = std::make_unique<desktop::DesktopHost>(options, std::vector<ScriptedTouch>());
        host->start();
        // Advances one frame per check until a root scene exists. A timeout only records a failure
        // and the host is still returned, which is why the tests check the scene again before they
        // use the layers.
        EXPECT_TRUE(testsupport::runUntil([&] {
            host->advance(1);
            return BaseScene::onRunningScene() != nullptr;
        }, 20.0));
        return host;
    }
};

// Boots without the offline flag, so the host has a fake server whose received requests can be
// read back.
TEST_F(DesktopHostBoot, BootsTheStateFromTheDemoDataAndSendsTheFirstBatchToTheFakeServer) {
    const char* data = std::getenv("GAME_TEST_DATA");
    ASSERT_NE(data, nullptr);
    HostOptions options;
    options.dataDir = data;
    testsupport::ScratchFolder scratch("desktop-boot");
    options.writableDir = scratch / "writable";  // a first start: no stored progress
    desktop::DesktopHost host(options, {});
    host.start();
    ASSERT_NE(host.server(), nullptr);
    // The launch now runs the splash; the first batch goes out half a second after its hand-over.
    ASSERT_TRUE(testsupport::runUntil([&] {
        host.advance(1);
        // Stops at the first check that sees four requests; the comparison below then demands
        // exactly these four, in this order.
        return host.requestsSeen() >= 4;
    }, 20.0));
    WAudioControl::getInstance()->playEffectSound("snd_button_click.mp3", false, nullptr);
    // One more frame, so that the sound just played gets into the log before it is searched.
    host.advance(1);
    EXPECT_TRUE(anyLineEndsWith(" sound playEffect snd_button_click.mp3")) << "sounds played are printed";

    std::vector<std::string> types;
    for (const auto& request : host.server()->requests()) types.push_back(fakeserver::requestTypeName(request.type));
    EXPECT_EQ(types, (std::vector<std::string>{"request_inapp", "request_newgame", "request_information", "request_sending"}));
    EXPECT_TRUE(anyLineEndsWith(" state level 1, lives 5, bean 1000, gold 20; 363 levels, 18 tutorial levels"));
    for (const auto& line : logs().lines()) {
        // No printed line may contain "key=", whichever part of the host wrote it.
        EXPECT_EQ(line.find("key="), std::string::npos) << line;
    }
}

// Drives the layers directly, without touches, and expects one printed line for each effect.
TEST_F(DesktopHostBoot, PrintsTheBoxesToastsPurchasesAndGateTheHeadsUpLayersShow) {
    testsupport::ScratchFolder scratch("desktop-heads-up");
    const std::unique_ptr<desktop::DesktopHost> started = startToRoot(scratch);
    ASSERT_NE(BaseScene::onRunningScene(), nullptr);
    desktop::DesktopHost& host = *started;
    TopLayer* top = TopLayer::getInstance();
    top->setVisibleMail(true, false);
    // Hidden again before any frame has run; both changes must still be printed, so the host
    // cannot merely compare the state from one frame to the next.
    top->setVisibleMail(false, false);
    NotificationLayer::getInstance()->notificationAddPokeServer(2);
    // The text is set before the state, because the expected purchase line carries both.
    top->setContentPurchase("Card declined");
    top->setPurchaseState(PURCHASE_FAILED);
    NotificationLayer::getInstance()->processShowResult(false, nullptr, nullptr, true);
    host.advance(1);
    EXPECT_TRUE(anyLineEndsWith(" dialog BoxMail shown"));
    EXPECT_TRUE(anyLineEndsWith(" dialog BoxMail hidden"));
    bool toast = false;
    // Only the presence of a toast line is checked, not its wording.
    for (const auto& line : logs().lines()) toast = toast || line.find(" toast ") != std::string::npos;
    EXPECT_TRUE(toast);
    EXPECT_TRUE(anyLineEndsWith(" purchase 1 Card declined"));
    EXPECT_TRUE(anyLineEndsWith(" gate cancel"));
}

// Calls the buttons' own functions in place of tapping them, so the test does not depend on where
// the boxes are laid out.
TEST_F(DesktopHostBoot, PrintsTheWebPagesAndLinksOpenedAndTheMissionsClaimedAndPlayed) {
    testsupport::ScratchFolder scratch("desktop-web");
    const std::unique_ptr<desktop::DesktopHost> host = startToRoot(scratch);
    ASSERT_NE(BaseScene::onRunningScene(), nullptr);
    TopLayer* top = TopLayer::getInstance();
    top->setVisibleBoxWebContent(true, false);
    top->boxWebContent->setContent("https://social.example/page");
    top->setVisibleNewGame(true, false);
    // The third string is the address that the play button is expected to open.
    top->boxNewGame->setInformation({"Farm", "", "https://x.example/p", ""});
    top->boxNewGame->getPlayButton()->getFunction()();
    host->advance(1);
    EXPECT_TRUE(anyLineEndsWith(" web load https://social.example/page"));
    EXPECT_TRUE(anyLineEndsWith(" web open https://x.example/p"));

    top->setVisibleHelp(true, false);
    // at(0) throws on an empty list and the cast gives null for a row of another type, so either
    // case fails the test before the row is used.
    auto* mission = dynamic_cast<ItemHelp*>(top->boxHelp->getList().rows().at(0));
    ASSERT_NE(mission, nullptr);
    // The reward button leads to the claim line and the icon button to the help line, both for
    // mission 1.
    mission->rewardButton->getFunction()();
    mission->iconButton->getFunction()();
    host->advance(1);
    EXPECT_TRUE(anyLineEndsWith(" mission claim 1 reward 0"));
    EXPECT_TRUE(anyLineEndsWith(" mission help 1"));
}

}  // namespace
