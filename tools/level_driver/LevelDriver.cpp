/*
 * Plays one level from set-up to summary by stepping the director by hand. start prepares engine,
 * clock, world and seed, attaches the scene and presses the chosen boosters; play then steps a
 * PlayLoop until it stops reporting Playing; stop reads the scene, takes it apart and ends the
 * world. A Session holds everything between start and stop, and its presence marks a play in
 * progress. Clock, random generator, pools and director are shared by the process, so plays must
 * run one after another.
 */
#include "level_driver/LevelDriver.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "engine/audio/AudioLog.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WallClock.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "gameplay/FruitSprite.h"
#include "gameplay/GameScene.h"
#include "level_driver/GameplayWorld.h"
#include "level_driver/TextGridLevel.h"
#include "state/DatabaseController.h"
#include "state/GameFunction.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

namespace leveldriver {
namespace {

// Each step advances the game by this fixed amount whatever the real time, so 3600 steps are one
// minute of game time.
constexpr float FRAME = 1.0f / 60.0f;
// The wall clock every play sees: the lives arithmetic of the win reads it.
constexpr std::int64_t FIXED_NOW_MS = 1767225600000LL;
// Where the root node puts a level and under which tag.
constexpr int LEVEL_Z = 1;
constexpr int LEVEL_TAG = 3;
// Frames a booster press may take to settle before the play goes on without it.
constexpr int BOOSTER_SETTLE_CAP = 60 * 60;

const char* const POOLS[] = {WPoolManager::SPRITE, WPoolManager::BUTTON, WPoolManager::EFFECT_SPRITE,
                             WPoolManager::CELL_SPRITE, WPoolManager::FRUIT_SPRITE};

std::map<std::string, int> poolSizes() {
    std::map<std::string, int> sizes;
    for (const char* name : POOLS) sizes[name] = WPoolManager::getInstance()->getPoolSize(name);
    return sizes;
}

// With /w as the working directory, "a/../demo" becomes "/w/demo". The ".." is resolved on the
// text alone, without following symbolic links, and on an error the folder is returned as given.
std::string absolute(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(folder, error);
    return error ? folder : path.lexically_normal().string();
}

void setUpEngine(const DriverOptions& options) {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getGLView();
    if (!view) {
        view = engine::GLView::create("level driver");
        director->setGLView(view);
    }
    view->setFrameSize(static_cast<float>(options.width), static_cast<float>(options.height));
    // The design width is fixed at 1080 and the height follows the frame's shape: a 720 x 1600
    // frame gives 1080 x 2400. options.width must therefore be above zero.
    view->setDesignResolution(1080.0f, 1080.0f * static_cast<float>(options.height) / static_cast<float>(options.width));
    // Drawing plays no part in a play; it is only switched on to show that.
    director->setRenderEnabled(options.render);
    // A running scene left by an earlier play or by the caller is used again. One must be running
    // before GameplayWorld::begin, which hangs the parking node under it.
    if (!director->getRunningScene()) {
        director->runScene(engine::Scene::create());
        // The scene given to runScene becomes the running one on the next frame.
        director->step(FRAME);
    }
}

// Every action and timer under `node` ends: nothing the level started may run once the scene
// is gone (callbacks on effect, booster, creature and end-of-level pieces hold the scene itself).
void stopEverything(engine::Node* node) {
    node->stopAllActions();
    node->unscheduleAll();
    for (engine::Node* child : node->getChildren()) stopEverything(child);
}

int fruitsTakenByEffect(const GameScene& scene) {
    int taken = 0;
    for (int c = 0; c < scene.columns(); ++c) {
        for (int r = 0; r < scene.rows(); ++r) {
            // Cells without a fruit are passed over.
            if (const FruitSprite* fruit = scene.fruitAt(c, r)) taken += fruit->isEffect() ? 1 : 0;
        }
    }
    return taken;
}

// The board as a booster slot wants it: idle, no guide showing, no booster running.
bool takesBooster(const GameScene& scene) {
    // Unlike isBoardIdle this turns false once the level is over, so a loop waiting on it needs
    // its own check for that.
    return !scene.boosterBusy && scene.getBusyCount() == 0 && scene.delayTime <= 0.0f && !scene.boardDirty &&
           scene.inputReady && !scene.boardMoving && !scene.levelOver && scene.taskFlights == 0 &&
           !(scene.guideDim && scene.guideDim->isVisible());
}

// Presses one booster slot and OK, then lets the booster run until the board is idle again.
void pressBooster(GameScene& scene, int slot) {
    // A slot number outside the scene's list is ignored, without a press or a frame.
    if (slot < 0 || slot >= static_cast<int>(scene.boosterSlots_.size())) return;
    engine::Director* director = engine::Director::getInstance();
    // Waits 3600 frames at most; the press follows even when the board has not come to rest by
    // then.
    for (int f = 0; f < BOOSTER_SETTLE_CAP && !takesBooster(scene); ++f) director->step(FRAME);
    if (WSprite* slotSprite = scene.boosterSlots_[static_cast<size_t>(slot)]) {
        // The button's function is called directly instead of through a touch. Calling a local
        // copy keeps it valid even if the press changes the function on the sprite.
        if (std::function<void()> touch = slotSprite->getFunction()) touch();
    }
    // Gives the scene one frame with the slot pressed before OK is called.
    director->step(FRAME);
    if (scene.boosterOk_) {
        if (std::function<void()> ok = scene.boosterOk_->getFunction()) ok();
    }
    // levelOver has to end this wait, because takesBooster can't become true while it is set and
    // the loop would run to its cap.
    for (int f = 0; f < BOOSTER_SETTLE_CAP && !scene.levelOver && !takesBooster(scene); ++f) director->step(FRAME);
}

}  // namespace

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Won:
        return "won";
    case Outcome::Lost:
        return "lost";
    // Takes Stuck and any value outside the enum, so the result is never null.
    default:
        return "stuck";
    }
}

std::string PlayResult::summary() const {
    char text[160];
    std::snprintf(text, sizeof text, "level %d seed %u %s moves %d score %d stars %d frames %d", level,
                  static_cast<unsigned>(seed), outcomeName(outcome), movesUsed, score, stars, frames);
    return text;
}

// What lives for the length of one play.
struct LevelDriver::Session {
    DriverOptions options;
    PlayResult result;
    GameplayWorld world;
    // Declared after `world` and so destroyed before it: the scene's reference is gone by the time
    // the world's destructor ends the state and pools.
    engine::RefPtr<GameScene> scene;
    int movesAtStart = 0;
    int resultRequests = 0;
};

std::string PlayEndState::describe() const {
    char text[200];
    std::snprintf(text, sizeof text,
                  "busy %d delay %g moving %d dirty %d input %d over %d moves %d covers %g effects %d queue %d "
                  "flights %d",
                  busyCount, static_cast<double>(delayTime), boardMoving, boardDirty, inputReady, levelOver, movesLeft,
                  static_cast<double>(coverEffectsRunning), activeEffects, destroyQueue, taskFlights);
    return text;
}

LevelDriver::LevelDriver() = default;

LevelDriver::~LevelDriver() {
    // An unfinished play is closed in full, which also lifts the process-wide clock override.
    if (session_) stop(nullptr);
}

GameScene* LevelDriver::scene() const {
    return session_ ? session_->scene.get() : nullptr;
}

// During a play this refers to the recorder's own list, afterwards to the copy made by stop. A
// reference taken during the play must not be used once stop has run.
const CallLog& LevelDriver::calls() const {
    return session_ ? session_->world.recorder().calls() : calls_;
}

// A play still in progress is stopped first and its result dropped. Null can leave two states: for
// a bad level or a failed set-up no session remains, but when the scene could not be built the
// session stays until stop is called.
GameScene* LevelDriver::start(const DriverOptions& options) {
    if (session_) stop(nullptr);
    calls_.clear();
    // Applies to a play with a fixture too, even though its board does not come from the numbered
    // level.
    if (options.level < 1) return nullptr;
    session_.reset(new Session());
    Session& s = *session_;
    s.options = options;
    s.result.level = options.level;
    s.result.seed = options.seed;

    const auto setUpStart = std::chrono::steady_clock::now();
    setUpEngine(options);
    // Before the state is rebuilt: the lives clock it starts from reads the same moment.
    engine::WallClock::setOverride([]() { return FIXED_NOW_MS; });
    WorldOptions world;
    world.resourceRoot = options.dataDir.empty() ? std::string() : absolute(options.dataDir);
    world.playTarget = options.level;
    // The fixture is installed only after begin has succeeded, because begin drops any level
    // source. On failure, resetting the session ends the world through its destructor, and only
    // then is the clock released.
    if (!s.world.begin(world) || (options.fixture && !options.fixture->install())) {
        session_.reset();
        engine::WallClock::clearOverride();
        return nullptr;
    }
    GameFunction::readRandom();
    DatabaseController* database = DatabaseController::getInstance();
    for (size_t slot = 0; slot < options.boosterStock.size(); ++slot) {
        if (options.boosterStock[slot] != 0) {
            // Slots 0 to 4 stand for item types 4 to 8, so boosterStock[2] goes to type 6. An
            // amount of zero leaves the store as it is.
            database->addItemValue(static_cast<ItemType>(slot + 4), options.boosterStock[slot]);
        }
    }
    // Seeded after the set-up, so draws made there can't shift those of the play, and before the
    // scene is built, so that its own draws follow the seed.
    engine::Random::shared().seed(options.seed);
    engine::audio::AudioLog::getInstance()->clear();
    // The gate keeps a pointer to the session's counter. That holds because ending the world drops
    // the gate before the session is freed.
    int* requests = &s.resultRequests;
    s.world.recorder().gate = [requests](bool show, std::function<void()> onContinue, std::function<void()> onCancel,
                                         bool) {
        ++*requests;
        if (show) {
            if (onContinue) onContinue();
        } else if (onCancel) {
            onCancel();
        }
    };
    // Taken before the scene is built, so neither building it nor the booster presses count.
    // steady_clock is not touched by the fixed wall clock.
    s.result.setUpSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - setUpStart).count();
    // Counted before the scene takes nodes out, to be compared with poolSizesAfter.
    s.result.end.poolSizesBefore = poolSizes();

    s.scene = s.world.buildScene();
    // The session is kept on purpose here, so that stop can still undo the set-up.
    if (!s.scene || !engine::Director::getInstance()->getRunningScene()) return nullptr;
    s.world.attach(s.scene.get());
    s.scene->setTag(LEVEL_TAG);
    // Read before onStart and the boosters, so a change either makes to movesLeft shows up in
    // movesUsed.
    s.movesAtStart = s.scene->movesLeft;
    if (options.onStart) options.onStart(*s.scene);
    for (int slot : options.boosterPresses) pressBooster(*s.scene, slot);
    return s.scene.get();
}

// `loop` may be null: frames and moves then stay empty, and the moves left are read from the
// scene. Without a session the result is a default one, with level 0 and outcome Stuck.
PlayResult LevelDriver::stop(const PlayLoop* loop) {
    if (!session_) return PlayResult();
    Session& s = *session_;
    PlayResult result = s.result;
    if (GameScene* scene = s.scene.get()) {
        const bool requested = scene->resultShown != 0;
        // Without a requested result the play is Stuck, even if its tasks happen to be complete;
        // checkComplete only separates won from lost.
        result.outcome = !requested ? Outcome::Stuck : (scene->checkComplete() ? Outcome::Won : Outcome::Lost);
        // The loop's count comes first and a negative one means it has none. With 20 moves at the
        // start and 11 reported by the loop, movesUsed is 9.
        const int movesLeftAtEnd = loop && loop->movesLeftAtEnd() >= 0 ? loop->movesLeftAtEnd() : scene->movesLeft;
        result.movesUsed = s.movesAtStart - movesLeftAtEnd;
        // Whole-number division: a resultScore of 9600 gives 2400, and so does 9603.
        result.score = scene->resultScore / 4;
        result.stars = scene->starsEarned;
        if (loop) {
            result.frames = loop->frames();
            result.moves = loop->moves();
        }
        PlayEndState& end = result.end;
        // All of this is read before the teardown below, which changes these values.
        end.busyCount = scene->getBusyCount();
        end.activeEffects = static_cast<int>(scene->activeEffects.size());
        end.effectsToFree = static_cast<int>(scene->effectsToFree.size());
        end.destroyQueue = static_cast<int>(scene->destroyQueue.size());
        end.taskFlights = scene->taskFlights;
        end.boosterBusy = scene->boosterBusy;
        end.resultRequests = s.resultRequests;
        end.busyRefusals = scene->getBusyRefusals();
        end.fruitsTakenByEffect = fruitsTakenByEffect(*scene);
        end.movesLeft = scene->movesLeft;
        end.levelOver = scene->levelOver;
        end.inputReady = scene->inputReady;
        end.boardMoving = scene->boardMoving;
        end.boardDirty = scene->boardDirty;
        end.delayTime = scene->delayTime;
        end.coverEffectsRunning = scene->coverEffectsRunning;
        // Must come before remove, while the pieces still hang under the scene; the walk would not
        // reach nodes that have gone back to their pools.
        stopEverything(scene);
        s.world.remove(scene);
    }
    s.scene = nullptr;
    // The pieces the recording boxes handed out go back too, and what the scene's teardown
    // handed back is drained, before the pools are counted.
    s.world.recorder().releasePieces();
    engine::Director::getInstance()->step(FRAME);
    result.end.poolSizesAfter = poolSizes();
    // Copied now because ending the world clears the recorder's list.
    calls_ = s.world.recorder().calls();
    s.world.end();
    engine::Director::getInstance()->setRenderEnabled(true);
    engine::WallClock::clearOverride();
    // `result` is a separate copy, so it outlives the session.
    session_.reset();
    return result;
}

PlayResult LevelDriver::play(const DriverOptions& options) {
    GameScene* scene = start(options);
    // Covers both kinds of failed start: stop returns a default result when no session is left,
    // and otherwise takes down what was set up.
    if (!scene) return stop(nullptr);
    PlayLoopOptions loopOptions;
    loopOptions.frameCap = options.frameCap;
    loopOptions.directSwaps = options.directSwaps;
    loopOptions.onMove = options.onMove;
    PlayLoop loop(*scene, loopOptions);
    while (loop.step() == PlayLoop::State::Playing) {
        if (options.onFrame) options.onFrame(*scene);
    }
    // The step that ends the loop does not enter its body, so this call reports that last frame.
    if (options.onFrame) options.onFrame(*scene);
    return stop(&loop);
}

}  // namespace leveldriver
