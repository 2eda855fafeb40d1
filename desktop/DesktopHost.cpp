#include "desktop/DesktopHost.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioLog.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/input/DeviceEvents.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "state/DatabaseController.h"
#include "state/GameHostStandIn.h"
#include "state/RequestController.h"
#include "state/ServerProtocol.h"
#include "state/WHelper.h"
#include "toolkit/ResourceCipher.h"
#include "gameplay/BoardDump.h"
#include "gameplay/GameScene.h"
#include "tools/fake-server/DemoState.h"
#include "level_driver/BoardEvents.h"
#include "level_driver/LevelDriver.h"
#include "tools/fake-server/FakeGameServer.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>

namespace desktop {
namespace {

constexpr int kMaxLevels = 1000;

std::string absoluteFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(folder, error);
    return (error ? folder : path.lexically_normal().string());
}

int levelCount(const DatabaseController& state, bool tutorial) {
    int n = 0;
    while (n < kMaxLevels && !(tutorial ? state.getTutorialMap(n) : state.getInformationMap(n)).isDefault) ++n;
    return n;
}

}  // namespace

DesktopHost::DesktopHost(const HostOptions& options, std::vector<ScriptedTouch> touches)
    : options_(options), touches_(std::move(touches)) {}

DesktopHost::~DesktopHost() {
    // Transfers in flight end before the server they talk to.
    engine::host::shutdown();
}

void DesktopHost::start() {
    startEngine();
    bootGame();
}

void DesktopHost::startEngine() {
    engine::FileSystem* files = engine::FileSystem::getInstance();
    // The file layer takes absolute folders; the command line may give relative ones.
    if (!options_.dataDir.empty()) files->setResourceRoot(absoluteFolder(options_.dataDir));
    if (!options_.writableDir.empty()) files->setWritablePath(absoluteFolder(options_.writableDir));
    if (options_.seedGiven) engine::Random::shared().seed(options_.seed);

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("fruitmatch");
    view->setFrameSize(static_cast<float>(options_.width), static_cast<float>(options_.height));
    director->setGLView(view);
    // Portrait design: 1080 points wide, as high as the frame's proportions give.
    view->setDesignResolution(1080.0f, 1080.0f * options_.height / options_.width);
    director->runScene(engine::Scene::create());
}

void DesktopHost::bootGame() {
    // What the application's launch does before anything reads the data.
    engine::FileSystem* files = engine::FileSystem::getInstance();
    ResourceCipher::installHooks();
    files->setKeyResources(GAME_RESOURCE_KEY);
    files->setSearchPaths({"Resources_encrytion/"});

    host_.reset(new GameHostStandIn());
    host_->setNetworked(!options_.offline);
    host_->install();
    installHostCallback();

    if (!options_.offline) {
        try {
            server_.reset(new fakeserver::FakeGameServer());
        } catch (const std::exception& e) {
            engine::logTagged("desktop", "host: no fake game server (%s); running offline", e.what());
            host_->setNetworked(false);
        }
    }
    if (server_) {
        fakeserver::addDemoState(*server_);
        ServerProtocol::setServerUrl(server_->baseUrl());
        engine::logTagged("desktop", "host: fake game server on 127.0.0.1:%u", static_cast<unsigned>(server_->port()));
    }

    DatabaseController* state = DatabaseController::getInstance();
    engine::logTagged("desktop", "state: level %d, lives %d, bean %d, gold %d; %d levels, %d tutorial levels",
                      state->getNowTarget(), state->getNowHeath(), state->getNowMoneyFree(),
                      state->getNowMoneyPurchase(), levelCount(*state, false), levelCount(*state, true));
    // The splash's hand-over: loading is over, and the first server batch goes out.
    state->setLoading(false);
    if (server_) RequestController::getInstance()->_getAllInformation(false);
}

void DesktopHost::feedTouchesUpTo(double time) {
    engine::GLView* view = engine::Director::getInstance()->getGLView();
    while (nextTouch_ < touches_.size() && touches_[nextTouch_].time <= time + 1e-9) {
        const ScriptedTouch& t = touches_[nextTouch_++];
        const std::vector<engine::ViewTouch> one{{t.id, t.x, t.y}};
        switch (t.phase) {
            case ScriptedTouch::Phase::Began: view->touchesBegan(one); break;
            case ScriptedTouch::Phase::Moved: view->touchesMoved(one); break;
            case ScriptedTouch::Phase::Ended: view->touchesEnded(one); break;
            case ScriptedTouch::Phase::Cancelled: view->touchesCancelled(one); break;
            case ScriptedTouch::Phase::Back:
                engine::DeviceEvents::getInstance()->dispatchKey(engine::KeyCode::KEY_BACK, true);
                engine::DeviceEvents::getInstance()->dispatchKey(engine::KeyCode::KEY_BACK, false);
                break;
            case ScriptedTouch::Phase::Acceleration: {
                engine::Acceleration reading;
                reading.x = t.x;
                reading.y = t.y;
                reading.z = t.z;
                reading.timestamp = t.time;
                engine::DeviceEvents::getInstance()->dispatchAcceleration(reading);
                break;
            }
        }
        ++touchesSent_;
        engine::logTagged("desktop", "touch %d %.3f (%.0f, %.0f)", t.id, t.time, t.x, t.y);
    }
}

void DesktopHost::printNewRequests() {
    if (!server_ || server_->requestCount() == requestsPrinted_) return;
    const std::vector<fakeserver::LoggedRequest> log = server_->requests();
    const std::size_t fresh = server_->requestCount() - requestsPrinted_;
    for (std::size_t i = log.size() > fresh ? log.size() - fresh : 0; i < log.size(); ++i) {
        std::string line = fakeserver::requestTypeName(log[i].type);
        for (const auto& param : log[i].params) {
            // The common parameters say nothing; the key authenticates the game and is never printed.
            if (param.first == "key" || param.first == "request" || param.first == "version" || param.first == "os") continue;
            line += " " + param.first + "=" + param.second;
        }
        engine::logTagged("desktop", "request: %s (HTTP %d)", line.c_str(), log[i].status);
    }
    requestsPrinted_ = server_->requestCount();
}

void DesktopHost::printNewSounds() {
    const auto& entries = engine::audio::AudioLog::getInstance()->entries();
    if (entries.size() < soundsPrinted_) soundsPrinted_ = 0;  // the log was cleared
    for (; soundsPrinted_ < entries.size(); ++soundsPrinted_) {
        const engine::audio::AudioLogEntry& e = entries[soundsPrinted_];
        // Volume changes, pauses and stops are bookkeeping; what sounds is a play.
        if (e.operation.rfind("play", 0) != 0) continue;
        engine::logTagged("desktop", "sound: %s %s%s", e.operation.c_str(), e.name.c_str(), e.loop ? " (loop)" : "");
    }
}

int DesktopHost::frameBudget() const {
    return options_.seconds > 0 ? static_cast<int>(std::ceil(options_.seconds / kFrameTime - 1e-9)) : options_.frames;
}

void DesktopHost::waitForServerReply() const {
    // Frames run far faster than the loopback replies; waiting here makes a reply arrive
    // between two frames, as on a fast network, and keeps a scripted run the same each time.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    RequestController* client = RequestController::getInstance();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    while (client->isBusy() && scheduler->postedCount() == 0 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void DesktopHost::advance(int frames) {
    engine::Director* director = engine::Director::getInstance();
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        // Touches reach the engine between frames, as the host's do.
        feedTouchesUpTo(framesRun_ * kFrameTime);
        if (server_ && !options_.realTime) waitForServerReply();
        director->step(static_cast<float>(kFrameTime));
        ++framesRun_;
        printNewRequests();
        printNewSounds();
        if (options_.realTime) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
}

namespace {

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
    if (options_.printBoard && events.moveSettled(scene)) {
        engine::logTagged("desktop", "board:\n%s", dumpBoard(scene).c_str());
    }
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
    const engine::Vec2 origin = director->glToView(scene->boardNode->toWorldSpace(scene->positionOfCell(0, 0)));
    const engine::Vec2 next = director->glToView(scene->boardNode->toWorldSpace(scene->positionOfCell(1, 1)));
    engine::logTagged("desktop", "level %d board:\n%s", options_.level, dumpBoard(*scene).c_str());
    engine::logTagged("desktop", "cell (0,0) centre at view pixel (%.0f, %.0f), pitch (%.1f, %.1f)", origin.x,
                      origin.y, next.x - origin.x, next.y - origin.y);
    leveldriver::BoardEvents events(*scene);
    const int budget = frameBudget();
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
    return 0;
}

int DesktopHost::autoplay() {
    const int from = options_.level > 0 ? options_.level : options_.levelsFrom;
    const int to = options_.level > 0 ? options_.level : options_.levelsTo;
    leveldriver::LevelDriver driver;
    int stuck = 0;
    int plays = 0;
    for (int level = from; level <= to; ++level) {
        for (int k = 0; k < options_.plays; ++k) {
            leveldriver::DriverOptions play = driverOptions(options_, level, options_.seed + static_cast<std::uint32_t>(k));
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
    return stuck == 0 ? 0 : 1;
}

int DesktopHost::runLevels() {
    return options_.autoplay ? autoplay() : playScripted();
}

int DesktopHost::run() {
    if (options_.playsLevels()) return runLevels();
    start();
    advance(frameBudget());
    engine::logTagged("desktop", "host: ran %d frames (%.2f s), %d touches, %d requests", framesRun_,
                      framesRun_ * kFrameTime, touchesSent_, requestsSeen());
    return 0;
}

}  // namespace desktop
