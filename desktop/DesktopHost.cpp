/*
 * Drives the game frame by frame from a script and logs what a player would see. run() chooses
 * between playing levels directly through the level driver, entering one from the map, and booting
 * the whole game for a budget of frames. The last two call start() first and then advance(), which
 * feeds the touches due, waits for the server unless in real time, steps the director and prints
 * what is new. The members remember how far requests, sounds and host calls were printed, so
 * successive calls carry on from there.
 */
#include "desktop/DesktopHost.h"

#include "desktop/Road.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioLog.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/input/DeviceEvents.h"
#include "engine/scene/Scene.h"
#include "engine/platform/GLView.h"
#include "scenes/BaseScene.h"
#include "scenes/HeadsUpEvents.h"
#include "scenes/MapScene.h"
#include "scenes/TopLayer.h"
#include "dialogs/BoxIntroGame.h"
#include "dialogs/BoxMissionMap.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/ui/ScrollView.h"
#include "toolkit/WButtonSprite.h"
#include "scenes/SplashScene.h"
#include "state/DatabaseController.h"
#include "state/GameHostStandIn.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"
#include "state/RequestController.h"
#include "state/ServerProtocol.h"
#include "state/WHelper.h"
#include "toolkit/ResourceCipher.h"
#include "gameplay/BoardDump.h"
#include "gameplay/GameScene.h"
#include "tools/fake-server/DemoState.h"
#include "level_driver/BoardEvents.h"
#include "level_driver/LevelDriver.h"
#include "level_driver/PlayLoop.h"
#include "tools/fake-server/FakeGameServer.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

namespace desktop {
namespace {

const char* screenName(int tag) {
    switch (tag) {
        case SCENE_SPLASH: return "splash";
        case SCENE_HOME: return "home";
        case SCENE_MAP: return "map";
        case SCENE_LEVEL: return "level";
        default: return "unknown";
    }
}

// Queries answer the game and change nothing the player sees; only actions are events.
bool isQuery(const std::string& method) {
    return method == "isNetworked" || method == "isFacebookLogined" || method == "getDeviceID" ||
           method == "canPlayVideo" || method == "formatUrl";
}

// Bounds the count below in case no index comes back as a default record.
constexpr int kMaxLevels = 1000;

// Probes indexes from 0 up to the first default record, so a gap ends the count: with 0 to 9
// present and 10 default the result is 10, whatever follows.
int levelCount(const DatabaseController& state, bool tutorial) {
    int n = 0;
    while (n < kMaxLevels && !(tutorial ? state.getTutorialMap(n) : state.getInformationMap(n)).isDefault) ++n;
    return n;
}

}  // namespace

DesktopHost::DesktopHost(const HostOptions& options, std::vector<ScriptedTouch> touches)
    : options_(options), touches_(std::move(touches)) {}

// The listener set in start() captures this object, so it must be taken off before the object
// goes.
DesktopHost::~DesktopHost() { headsup::setListener(nullptr); }

// Builds one line such as "120 2.000 ready" from the frame count, the director's time, the kind
// and the text. The `until` text is searched in the whole line, so it may match the kind or the
// numbers too. Board lines go straight to the log and cannot end a run.
void DesktopHost::event(const char* kind, const std::string& text) {
    const engine::Director* director = engine::Director::getInstance();
    char head[64];
    std::snprintf(head, sizeof head, "%llu %.3f ", static_cast<unsigned long long>(director->getTotalFrames()),
                  director->getTotalTime());
    const std::string line = std::string(head) + kind + (text.empty() ? "" : " " + text);
    // The line is passed as an argument and not as the format, since texts from outside may hold
    // percent signs.
    engine::logTagged("desktop", "%s", line.c_str());
    if (!options_.until.empty() && line.find(options_.until) != std::string::npos) untilSeen_ = true;
}

void DesktopHost::start() {
    BootOptions boot;
    boot.width = options_.width;
    boot.height = options_.height;
    boot.dataDir = options_.dataDir;
    boot.writableDir = options_.writableDir;
    boot.seed = options_.seed;
    boot.offline = options_.offline;
    boot.loggedInId = options_.loggedInId;
    boot_.prepare(boot);
    // Set-ups at the start are the world the game boots into.
    while (nextTouch_ < touches_.size() && touches_[nextTouch_].phase == ScriptedTouch::Phase::Setup &&
           touches_[nextTouch_].time <= 0) {
        // The loop stops at the first entry that is not a set-up due at time 0 or earlier. Moving
        // nextTouch_ on here keeps feedTouchesUpTo() from running these again.
        setUp(touches_[nextTouch_++]);
    }
    // Boxes, toasts, purchase results, the frontier gate and level results, as the player sees them.
    headsup::setListener([this](const char* kind, const std::string& text) {
        event(kind, text);
        const std::string shown = " shown";
        // The text must end in " shown" and be longer than that, so a name is left in front and
        // the subtraction of the two sizes cannot wrap round.
        const bool boxShown = std::string(kind) == "dialog" && text.size() > shown.size() &&
                              text.compare(text.size() - shown.size(), shown.size(), shown) == 0;
        // The flag is up while a scripted touch is being delivered, so a box shown then is taken
        // as the touch's answer. A box that appears in a later frame is reported as opened by
        // itself, even if a touch led to it.
        if (boxShown && !feedingTouches_ && currentMap() != nullptr) {
            event("map", "box " + text.substr(0, text.size() - shown.size()) + " opened by itself");
        }
    });
    if (!boot_.launch()) {
        event("launch", "refused");
        return;
    }
    const engine::Size design = engine::Director::getInstance()->getWindowSize();
    char text[160];
    std::snprintf(text, sizeof text, "design %.0fx%.0f", static_cast<double>(design.width),
                  static_cast<double>(design.height));
    event("launch", text);
    DatabaseController* state = DatabaseController::getInstance();
    std::snprintf(text, sizeof text, "level %d, lives %d, bean %d, gold %d; %d levels, %d tutorial levels",
                  state->getNowTarget(), state->getNowHeath(), state->getNowMoneyFree(), state->getNowMoneyPurchase(),
                  levelCount(*state, false), levelCount(*state, true));
    event("state", text);
    // The stored stars, so a run over a folder another run played in shows what it kept.
    std::string stars;
    // Stars are asked for by level number from 1, while levelCount() probes indexes from 0, so the
    // count itself is the last level. Levels without stars are left out, and substr(1) below cuts
    // the leading space: " 1:3 2:2" prints as "1:3 2:2".
    for (int level = 1; level <= levelCount(*state, false); ++level) {
        const int n = state->getStar(level);
        if (n > 0) stars += " " + std::to_string(level) + ":" + std::to_string(n);
    }
    event("stars", stars.empty() ? "none" : stars.substr(1));
    // Prints the first screen before any frame has run, and notes the loading state that later
    // calls compare with.
    printScreenAndLoading();
}

// Plays the script entries that are due, in list order. The list must be sorted by time, because
// an entry that is not yet due holds back everything behind it.
void DesktopHost::feedTouchesUpTo(double time) {
    engine::GLView* view = engine::Director::getInstance()->getGLView();
    feedingTouches_ = true;
    // Lowers the flag on any way out of the function, so a return or an exception cannot leave
    // later boxes marked as answers to a touch.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{feedingTouches_};
    // The small tolerance keeps a touch that falls exactly on a frame from slipping to the next
    // one through rounding. An entry is used up before it is handled, so one that fails is not
    // tried again.
    while (nextTouch_ < touches_.size() && touches_[nextTouch_].time <= time + 1e-9) {
        const ScriptedTouch& t = touches_[nextTouch_++];
        const std::vector<engine::ViewTouch> one{{t.id, t.x, t.y}};
        char text[96];
        // This is the text for the plain touch phases. Cases that leave with break are counted and
        // printed after the switch; those that use continue print their own event and skip that
        // common ending.
        std::snprintf(text, sizeof text, "%d (%.0f, %.0f)", t.id, static_cast<double>(t.x), static_cast<double>(t.y));
        switch (t.phase) {
            case ScriptedTouch::Phase::Began: view->touchesBegan(one); break;
            case ScriptedTouch::Phase::Moved: view->touchesMoved(one); break;
            case ScriptedTouch::Phase::Ended: view->touchesEnded(one); break;
            case ScriptedTouch::Phase::Cancelled: view->touchesCancelled(one); break;
            case ScriptedTouch::Phase::Back:
                // A back key is a press and a release delivered in the same gap between frames.
                engine::DeviceEvents::getInstance()->dispatchKey(engine::KeyCode::KEY_BACK, true);
                engine::DeviceEvents::getInstance()->dispatchKey(engine::KeyCode::KEY_BACK, false);
                break;
            case ScriptedTouch::Phase::Acceleration: {
                engine::Acceleration reading;
                reading.x = t.x;
                reading.y = t.y;
                reading.z = t.z;
                // The reading carries the script's time and not the clock's, so it is the same in
                // a repeated run.
                reading.timestamp = t.time;
                engine::DeviceEvents::getInstance()->dispatchAcceleration(reading);
                break;
            }
            case ScriptedTouch::Phase::Tap:
                // tapAt() is also given points from toWorldSpace() elsewhere, so a tap is in scene
                // coordinates, while the began, moved and ended phases hand view pixels straight
                // to the view.
                tapAt(t.x, t.y);
                std::snprintf(text, sizeof text, "tap (%.0f, %.0f)", static_cast<double>(t.x), static_cast<double>(t.y));
                break;
            case ScriptedTouch::Phase::TapImage: {
                // The picture is looked up at the moment of the touch, so it has to be in view by
                // then. If it is not, the entry is reported and dropped without counting as a
                // touch.
                WSprite* sprite = findVisibleSpriteByImage(engine::Director::getInstance()->getRunningScene(), t.image);
                if (sprite == nullptr) {
                    event("touch", "tap-image: no sprite in view shows " + t.image);
                    continue;
                }
                // The middle of the picture, where a finger lands: some buttons hang off their anchor.
                const engine::Size size = sprite->getContentSize();
                const engine::Vec2 p = sprite->toWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
                tapAt(p.x, p.y);
                std::snprintf(text, sizeof text, "tap (%.0f, %.0f) on ", static_cast<double>(p.x), static_cast<double>(p.y));
                event("touch", text + t.image);
                ++touchesSent_;
                continue;
            }
            case ScriptedTouch::Phase::Background:
                engine::host::enterBackground();
                event("host", "background");
                continue;
            case ScriptedTouch::Phase::Foreground:
                engine::host::enterForeground();
                event("host", "foreground");
                continue;
            case ScriptedTouch::Phase::Setup:
                setUp(t);
                continue;
            case ScriptedTouch::Phase::PlayLevel:
                // Runs the frames of a whole play inside this loop. `time` stays what it was, so
                // further entries due by then follow directly after the play.
                playLevelOnScreen();
                continue;
            case ScriptedTouch::Phase::Callback:
                std::snprintf(text, sizeof text, "%d", t.code);
                // Outside texts are printed only as quoted arguments of this fixed form.
                event("callback", std::string(text) + " \"" + t.texts[0] + "\" \"" + t.texts[1] + "\" \"" + t.texts[2] +
                                      "\" \"" + t.texts[3] + "\" \"" + t.texts[4] + "\"");
                // The event is printed before the call, so whatever the callback sets off appears
                // below it in the log.
                boot_.host().callback(t.code, t.texts[0], t.texts[1], t.texts[2], t.texts[3], t.texts[4]);
                continue;
        }
        ++touchesSent_;
        event("touch", text);
    }
}

void DesktopHost::printNewRequests() {
    fakeserver::FakeGameServer* server = boot_.server();
    if (!server || server->requestCount() == requestsPrinted_) return;
    const std::vector<fakeserver::LoggedRequest> log = server->requests();
    const std::size_t fresh = server->requestCount() - requestsPrinted_;
    // The server's count may exceed the entries its log still holds, so the new ones are taken
    // from the end. With 14 counted, 10 printed and 14 held, printing starts at index 10; with
    // only 3 held it starts at 0, where a plain subtraction would wrap round.
    for (std::size_t i = log.size() > fresh ? log.size() - fresh : 0; i < log.size(); ++i) {
        std::string line = fakeserver::requestTypeName(log[i].type);
        for (const auto& param : log[i].params) {
            // The common parameters say nothing; the key authenticates the game and is never printed.
            if (param.first == "key" || param.first == "request" || param.first == "version" || param.first == "os") continue;
            line += " " + param.first + "=" + param.second;
        }
        event("request", line + " (HTTP " + std::to_string(log[i].status) + ")");
    }
    requestsPrinted_ = server->requestCount();
}

void DesktopHost::printNewSounds() {
    const auto& entries = engine::audio::AudioLog::getInstance()->entries();
    if (entries.size() < soundsPrinted_) soundsPrinted_ = 0;  // the log was cleared
    // The position also moves past entries that are not plays, so each one is looked at once until
    // the log is cleared.
    for (; soundsPrinted_ < entries.size(); ++soundsPrinted_) {
        const engine::audio::AudioLogEntry& e = entries[soundsPrinted_];
        // Volume changes, pauses and stops are bookkeeping; what sounds is a play.
        if (e.operation.rfind("play", 0) != 0) continue;
        event("sound", e.operation + " " + e.name + (e.loop ? " (loop)" : ""));
    }
}

void DesktopHost::printNewHostCalls() {
    // Works on a list that is expected to grow: the position counts skipped queries too and is not
    // set back if the list gets shorter, unlike the one for sounds.
    const std::vector<engine::host::HostCall> calls = boot_.host().host().calls();
    for (; hostCallsPrinted_ < calls.size(); ++hostCallsPrinted_) {
        const engine::host::HostCall& call = calls[hostCallsPrinted_];
        if (isQuery(call.method)) continue;
        std::string text = call.method;
        for (const std::string& a : call.args) text += " \"" + a + "\"";
        event("host", text);
    }
}

void DesktopHost::printScreenAndLoading() {
    BaseScene* root = BaseScene::onRunningScene();
    if (root == nullptr) return;
    const engine::Node* screen = root->getCurrentScreen();
    // Screens are told apart by address, so a second screen of the same kind is printed again if
    // it is a different node. The remembered pointer is compared here and not followed, since its
    // screen may be gone.
    if (screen != lastScreen_ && screen != nullptr) {
        lastScreen_ = screen;
        event("scene", std::to_string(screen->getTag()) + " " + screenName(screen->getTag()));
    }
    if (screen != nullptr && screen->getTag() == SCENE_SPLASH) {
        // The tag alone vouches for this cast. A screen of another class carrying the splash tag
        // would make it undefined behaviour.
        const auto* splash = static_cast<const SplashScene*>(screen);
        if (splash->getLastBand() != lastBand_) {
            lastBand_ = splash->getLastBand();
            const WLabel* label = splash->getLoadingLabel();
            event("loading", "band " + std::to_string(lastBand_) + " \"" + (label ? label->getString() : "") + "\"");
        }
    }
    const bool loading = DatabaseController::getInstance()->getLoading();
    // "ready" marks the change from loading to not loading between two calls. Loading that starts
    // and ends between them leaves no line.
    if (wasLoading_ && !loading) event("ready", "");
    wasLoading_ = loading;
}

// Frames spent inside a scripted level play do not move the script's clock. With 600 frames run
// and 240 of them in plays, the script stands at 360 frame times, so later entries keep their
// distance however long the play took.
double DesktopHost::scriptTime() const { return (framesRun_ - framesInPlays_) * kFrameTime; }

void DesktopHost::setUp(const ScriptedTouch& line) {
    setUpRoad(boot_.host(), boot_.server());
    event("setup", line.image);
}

// Plays the level on screen to its end within one script entry. It steps frames itself instead of
// using advance(), which would feed script entries again from inside feedTouchesUpTo().
void DesktopHost::playLevelOnScreen() {
    BaseScene* root = BaseScene::onRunningScene();
    auto* scene = root != nullptr ? dynamic_cast<GameScene*>(root->getCurrentScreen()) : nullptr;
    if (scene == nullptr) {
        event("play-level", "no level on screen");
        return;
    }
    // levelIndex counts from 0, the printed level from 1.
    event("play-level", "level " + std::to_string(scene->levelIndex + 1));
    leveldriver::BoardEvents events(*scene);
    leveldriver::PlayLoopOptions options;
    // The move is logged before the board watcher is told of it. The watcher is held by reference
    // and declared before the loop, so it outlives the loop that calls this.
    options.onMove = [&events](const leveldriver::PlayMove& move) {
        engine::logTagged("desktop", "board: move %s", leveldriver::describeMove(move).c_str());
        events.moveMade();
    };
    leveldriver::PlayLoop loop(*scene, options);
    leveldriver::PlayLoop::State state = leveldriver::PlayLoop::State::Playing;
    // Neither the frame budget nor the `until` text ends this loop; it runs until the play reports
    // something other than Playing.
    while (state == leveldriver::PlayLoop::State::Playing) {
        if (!options_.realTime) boot_.waitForServerReply(true);
        printNewRequests();
        state = loop.step();
        ++framesRun_;
        // Counting the frame in both totals is what holds scriptTime() still during the play.
        ++framesInPlays_;
        printNewHostCalls();
        printBoardEvents(*scene, events);
    }
    event("play-level", state == leveldriver::PlayLoop::State::Stuck ? "stuck" : "ended");
    // Makes run() return 1 later, even if the `until` text was seen.
    if (state == leveldriver::PlayLoop::State::Stuck) playStuck_ = true;
}

int DesktopHost::frameBudget() const {
    // Seconds win over a frame count when they are above 0. A part of a frame rounds up, and the
    // tolerance stops a rounding error from adding one: at 60 frames a second, 2 s gives 120
    // frames and 2.001 s gives 121.
    return options_.seconds > 0 ? static_cast<int>(std::ceil(options_.seconds / kFrameTime - 1e-9)) : options_.frames;
}

// Runs up to `frames` frames and stops early once the `until` text has been printed. Everything a
// frame produced is printed before the next one starts, which keeps the log in the order of play.
void DesktopHost::advance(int frames) {
    engine::Director* director = engine::Director::getInstance();
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < frames && !untilSeen_; ++i) {
        // Touches reach the engine between frames, as the host's do.
        feedTouchesUpTo(scriptTime());
        // Outside real time the game stands still until the server has answered, so a reply
        // reaches the game at the same frame whatever the speed of the machine.
        if (!options_.realTime) boot_.waitForServerReply(true);
        // Printed once its reply is in, so the server has surely logged it: the line does not
        // depend on how fast the server thread ran.
        printNewRequests();
        director->step(static_cast<float>(kFrameTime));
        ++framesRun_;
        printNewHostCalls();
        printScreenAndLoading();
        printMapPanels();
        printNewSounds();
        if (options_.realTime) {
            // The deadline moves on from the last deadline and not from now, so a slow frame is
            // caught up by shorter waits and the pace does not drift.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    // Waits for requests made by the last frame too, so their lines come before whatever the
    // caller prints next.
    if (!options_.realTime) boot_.waitForServerReply(true);
    printNewRequests();
}

namespace {

// The level and seed come as arguments and not from the options, because autoplay() varies both
// between plays.
leveldriver::DriverOptions driverOptions(const HostOptions& options, int level, std::uint32_t seed) {
    leveldriver::DriverOptions driver;
    driver.level = level;
    driver.seed = seed;
    driver.dataDir = options.dataDir;
    driver.width = options.width;
    driver.height = options.height;
    return driver;
}

}  // namespace

void DesktopHost::printBoardEvents(const GameScene& scene, leveldriver::BoardEvents& events) {
    for (const std::string& line : events.poll(scene)) engine::logTagged("desktop", "board: %s", line.c_str());
    // The whole board is dumped when asked for and when the watcher reports a move as settled, not
    // in each frame.
    if (options_.printBoard && events.moveSettled(scene)) {
        engine::logTagged("desktop", "board:\n%s", dumpBoard(scene).c_str());
    }
    // Plays driven outside advance() come through here, so their sounds are printed from here.
    printNewSounds();
}

int DesktopHost::playScripted() {
    leveldriver::LevelDriver driver;
    GameScene* scene = driver.start(driverOptions(options_, options_.level, options_.seed));
    if (!scene) {
        engine::logTagged("desktop", "host: level %d could not be set up", options_.level);
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    // Began, moved and ended touches are given in view pixels, so the cells are converted to
    // those. Cells (0,0) and (1,1) differ on both axes, so one subtraction gives the pitch in x
    // and in y for whoever writes a script.
    const engine::Vec2 origin = director->glToView(scene->boardNode->toWorldSpace(scene->positionOfCell(0, 0)));
    const engine::Vec2 next = director->glToView(scene->boardNode->toWorldSpace(scene->positionOfCell(1, 1)));
    engine::logTagged("desktop", "level %d board:\n%s", options_.level, dumpBoard(*scene).c_str());
    engine::logTagged("desktop", "cell (0,0) centre at view pixel (%.0f, %.0f), pitch (%.1f, %.1f)", origin.x,
                      origin.y, next.x - origin.x, next.y - origin.y);
    leveldriver::BoardEvents events(*scene);
    const int budget = frameBudget();
    // Ends with the budget or as soon as a result is shown. The `until` text is not looked at
    // here.
    for (int i = 0; i < budget && scene->resultShown == 0; ++i) {
        feedTouchesUpTo(framesRun_ * kFrameTime);
        // A swap made by the touches shows before the frame that settles it.
        printBoardEvents(*scene, events);
        director->step(static_cast<float>(kFrameTime));
        ++framesRun_;
        printBoardEvents(*scene, events);
    }
    const leveldriver::PlayResult result = driver.stop(nullptr);
    engine::logTagged("desktop", "host: ran %d frames (%.2f s), %d touches; %s", framesRun_, framesRun_ * kFrameTime,
                      touchesSent_, leveldriver::outcomeName(result.outcome));
    // A lost or unfinished level still returns 0; the outcome is in the log line. 1 is returned
    // only when the level could not be set up.
    return 0;
}

int DesktopHost::autoplay() {
    // A single level takes the place of the range, as a range of one.
    const int from = options_.level > 0 ? options_.level : options_.levelsFrom;
    const int to = options_.level > 0 ? options_.level : options_.levelsTo;
    leveldriver::LevelDriver driver;
    int stuck = 0;
    int plays = 0;
    for (int level = from; level <= to; ++level) {
        for (int k = 0; k < options_.plays; ++k) {
            // Repeated plays of a level differ by their seed: with seed 7 and three plays, every
            // level is played with 7, 8 and 9, so a single play can be repeated by its own seed.
            leveldriver::DriverOptions play = driverOptions(options_, level, options_.seed + static_cast<std::uint32_t>(k));
            // The watcher needs the scene, which exists only once the driver has started the play.
            // The callbacks therefore hold the pointer by reference and test it before use.
            std::unique_ptr<leveldriver::BoardEvents> events;
            play.onStart = [&events](GameScene& scene) { events.reset(new leveldriver::BoardEvents(scene)); };
            play.onFrame = [this, &events](const GameScene& scene) {
                if (events) printBoardEvents(scene, *events);
            };
            play.onMove = [&events](const leveldriver::PlayMove& move) {
                engine::logTagged("desktop", "board: move %s", leveldriver::describeMove(move).c_str());
                if (events) events->moveMade();
            };
            const leveldriver::PlayResult result = driver.play(play);
            framesRun_ += result.frames;
            ++plays;
            if (result.outcome == leveldriver::Outcome::Stuck) ++stuck;
            engine::logTagged("desktop", "%s", result.summary().c_str());
        }
    }
    engine::logTagged("desktop", "host: %d plays, %d stuck", plays, stuck);
    // One stuck play is enough to fail the whole run; losing a level is not counted as a failure.
    return stuck == 0 ? 0 : 1;
}

int DesktopHost::runLevels() {
    return options_.autoplay ? autoplay() : playScripted();
}

// Gives the screen only when it is of the wanted kind and the curtain over it is fully transparent
// with no action running. During a change of screens it gives null, so a tap does not land in the
// fade.
engine::Node* DesktopHost::screenAtRest(int type) const {
    BaseScene* root = BaseScene::onRunningScene();
    if (root == nullptr) return nullptr;
    engine::Node* screen = root->getCurrentScreen();
    const engine::ColorLayer* curtain = root->getCurtain();
    if (screen == nullptr || screen->getTag() != type || curtain->getOpacity() != 0 || curtain->runningActionCount() != 0) {
        return nullptr;
    }
    return screen;
}

MapScene* DesktopHost::currentMap() const {
    BaseScene* root = BaseScene::onRunningScene();
    return root != nullptr ? dynamic_cast<MapScene*>(root->getCurrentScreen()) : nullptr;
}

// Frames a slid panel must keep its place before it counts as come to rest (a frame may pass
// without a step of its slide, when a box opens in it).
constexpr int kPanelRestFrames = 10;

void DesktopHost::printMapPanels() {
    MapScene* map = currentMap();
    if (map == nullptr) {
        // A map built again brings its own panels, watched afresh.
        newGamePanel_ = PanelWatch();
        giftComboPanel_ = PanelWatch();
        return;
    }
    auto watch = [this](PanelWatch& w, const engine::Node* panel, const char* name) {
        // A different panel address means the map was rebuilt, so the watch starts afresh with
        // nothing reported.
        if (panel != w.panel) w = PanelWatch{panel};
        if (panel == nullptr || w.reported) return;
        if (!panel->isVisible()) {
            // Hiding a panel makes its next showing record a new starting place.
            w.shown = false;
            return;
        }
        const float x = panel->getPositionX();
        if (!w.shown) w.firstX = x;
        // Counts frames in a row at exactly the same x. A panel shown at -500 that slides to 0 has
        // count 0 in its first frame there and is reported ten frames later. One that stays at
        // -500 is not reported, as it has not left its first place.
        w.stillFrames = w.shown && x == w.lastX ? w.stillFrames + 1 : 0;
        // At rest for a while, away from where it stood parked when it was shown.
        if (w.stillFrames >= kPanelRestFrames && x != w.firstX) {
            w.reported = true;
            char text[96];
            std::snprintf(text, sizeof text, "panel %s slid in to (%.0f, %.0f)", name, static_cast<double>(x),
                          static_cast<double>(panel->getPositionY()));
            event("map", text);
        }
        w.shown = true;
        w.lastX = x;
    };
    watch(newGamePanel_, map->getNewGamePanel(), "new-game");
    watch(giftComboPanel_, map->getGiftComboPanel(), "gift-combo");
}

// Asks before each frame, so a condition that already holds costs no frame, and once more after
// the last. Once the `until` text was seen, advance() runs no frames, and the remaining turns pass
// without the game moving on.
bool DesktopHost::advanceUntil(const std::function<bool()>& ready, double seconds) {
    const int cap = static_cast<int>(std::ceil(seconds / kFrameTime));
    for (int i = 0; i < cap; ++i) {
        if (ready()) return true;
        advance(1);
    }
    return ready();
}

bool DesktopHost::tapSpriteImage(const std::string& image) {
    WSprite* sprite = findVisibleSpriteByImage(engine::Director::getInstance()->getRunningScene(), image);
    if (sprite == nullptr) return false;
    const engine::Size size = sprite->getContentSize();
    const engine::Vec2 p = sprite->toWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    char text[96];
    std::snprintf(text, sizeof text, "tap (%.0f, %.0f) on ", static_cast<double>(p.x), static_cast<double>(p.y));
    // Printed before the tap, so what the tap causes follows it in the log.
    event("touch", text + image);
    // Raised by hand because this tap does not go through feedTouchesUpTo(). Without it, a box
    // opened by the tap on the map would be reported as opening by itself.
    feedingTouches_ = true;
    tapAt(p.x, p.y);
    feedingTouches_ = false;
    ++touchesSent_;
    return true;
}

// Walks the way a player takes: home screen, map, mission box, level. Each stage has a time limit,
// and missing one ends the run with 1 and a line saying where it stopped.
int DesktopHost::playFromMap() {
    start();
    const engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    // A screen at rest is not enough, since a tap sent while the dispatcher is disabled would be
    // lost. The lambda returns the screen itself, so it serves as the test and later as the way to
    // fetch the map.
    auto restingOn = [this, input](int type) { return input->isEnabled() ? screenAtRest(type) : nullptr; };
    // The home screen's own intro settles first, as a player would wait for it.
    if (!advanceUntil([&] { return restingOn(SCENE_HOME) != nullptr; }, 60.0)) {
        engine::logTagged("desktop", "host: the home screen never came");
        return 1;
    }
    advance(60);
    // The order matters: if the play button is not in view, the wait for the map is skipped and
    // the failure is reported at once.
    if (!tapSpriteImage("btn_play_home.png") || !advanceUntil([&] { return restingOn(SCENE_MAP) != nullptr; }, 30.0)) {
        engine::logTagged("desktop", "host: the map never came");
        return 1;
    }
    auto* map = dynamic_cast<MapScene*>(restingOn(SCENE_MAP));
    MapItem* node = map != nullptr ? map->getMapItem(options_.play) : nullptr;
    if (node == nullptr || node->getButton() == nullptr) {
        engine::logTagged("desktop", "host: the map has no level %d", options_.play);
        return 1;
    }
    // The node is brought on screen the way a drag would leave the map, then tapped.
    engine::ScrollView* view = map->getScrollView();
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    // The furthest the content can scroll, or 0 when it fits in the window.
    const float highest = std::max(0.0f, view->getInnerContainerSize().height - height);
    // Centres the node where the content allows it. With a height of 1920 and content of 10000, a
    // node at 3000 gives -2040, while one at 500 would give a negative offset and is held at 0.
    view->setInnerContainerPosition(
        engine::Vec2(0.0f, -std::min(highest, std::max(0.0f, node->getPositionY() - height / 2))));
    advance(1);
    const engine::Vec2 p = node->getButton()->toWorldSpace(node->getButton()->getAnchorPointInPoints());
    char text[96];
    std::snprintf(text, sizeof text, "tap (%.0f, %.0f) on level %d", static_cast<double>(p.x), static_cast<double>(p.y),
                  options_.play);
    event("touch", text);
    feedingTouches_ = true;
    tapAt(p.x, p.y);
    feedingTouches_ = false;
    ++touchesSent_;
    TopLayer* top = TopLayer::getInstance();
    // The box slides in; its play button takes taps once it stands still.
    const bool boxUp = advanceUntil(
        [top] {
            // The box is read again from the layer on each poll, because it may not exist when the
            // wait begins.
            const BoxMissionMap* box = top->boxMissionMap;
            return box != nullptr && box->isVisible() && box->getPlayButton() != nullptr &&
                   box->getPlayButton()->isVisibleInScene() && box->runningActionCount() == 0;
        },
        5.0);
    advance(30);
    // All three must succeed in turn: the box stands still, its play button is tapped, and the
    // level comes to rest within ten seconds.
    if (!boxUp || !tapSpriteImage("btn_play.png") || !advanceUntil([&] { return restingOn(SCENE_LEVEL) != nullptr; }, 10.0)) {
        engine::logTagged("desktop", "host: level %d was not entered from the map", options_.play);
        return 1;
    }
    if (!options_.autoplay) {
        // The budget is counted from the entry into the level, on top of the frames it took to get
        // here. The script's clock has run since the start, so entries due on the way have already
        // been fed.
        advance(frameBudget());
        return 0;
    }
    auto* scene = dynamic_cast<GameScene*>(screenAtRest(SCENE_LEVEL));
    if (scene == nullptr) return 1;
    // The level's intro box stands over the board until the player goes on past it.
    auto introUp = [top] { return top->boxIntroGame != nullptr && top->boxIntroGame->isVisible(); };
    // A level without an intro box is no failure: after five seconds the play starts anyway.
    if (advanceUntil(introUp, 5.0)) {
        advance(60);
        if (WButtonSprite* go = top->boxIntroGame->getContinueButton()) {
            const engine::Vec2 at = go->toWorldSpace(go->getAnchorPointInPoints());
            std::snprintf(text, sizeof text, "tap (%.0f, %.0f) on the intro's continue", static_cast<double>(at.x),
                          static_cast<double>(at.y));
            event("touch", text);
            feedingTouches_ = true;
            tapAt(at.x, at.y);
            feedingTouches_ = false;
            ++touchesSent_;
        }
        // The result is not used. If the box is still up after three seconds, the play loop starts
        // all the same.
        advanceUntil([&] { return !introUp(); }, 3.0);
    }
    leveldriver::BoardEvents events(*scene);
    leveldriver::PlayLoopOptions loopOptions;
    loopOptions.onMove = [&events](const leveldriver::PlayMove& move) {
        engine::logTagged("desktop", "board: move %s", leveldriver::describeMove(move).c_str());
        events.moveMade();
    };
    leveldriver::PlayLoop loop(*scene, loopOptions);
    leveldriver::PlayLoop::State state = leveldriver::PlayLoop::State::Playing;
    // Script entries are not fed during this loop, and its frames are not added to framesInPlays_.
    // The script's clock moves on with the play, and entries that fell due are delivered by the
    // advance() after it.
    while (state == leveldriver::PlayLoop::State::Playing) {
        boot_.waitForServerReply(true);
        printNewRequests();
        state = loop.step();
        ++framesRun_;
        printNewHostCalls();
        printBoardEvents(*scene, events);
    }
    // The result box and what it sends come in the frames after the level's end.
    advance(120);
    const bool stuck = state == leveldriver::PlayLoop::State::Stuck;
    engine::logTagged("desktop", "host: level %d from the map %s after %d frames", options_.play,
                      stuck ? "stuck" : "played to its end", loop.frames());
    // The exit code tells only whether the play got stuck, so a lost level also returns 0.
    return stuck ? 1 : 0;
}

// Direct level play is tried first and does not go through start(); entering from the map comes
// next, and the plain boot is what remains.
int DesktopHost::run() {
    if (options_.playsLevels()) return runLevels();
    if (options_.play > 0) return playFromMap();
    start();
    advance(frameBudget());
    engine::logTagged("desktop", "host: ran %d frames (%.2f s), %d touches, %d requests", framesRun_,
                      framesRun_ * kFrameTime, touchesSent_, requestsSeen());
    // A stuck scripted play outranks the `until` text. Without such a text, reaching the end of
    // the budget counts as success; with one, it must have been seen.
    if (playStuck_) return 1;
    if (options_.until.empty()) return 0;
    return untilSeen_ ? 0 : 1;
}

}  // namespace desktop
