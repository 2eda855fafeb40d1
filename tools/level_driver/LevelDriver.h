// The headless level player: sets level N of a demo tree up on its own (fresh state, seeded
// draws, a fixed wall clock, hooks that let the result through), plays it to its end with the
// play loop and sums the play up. A play depends only on (level, seed, options).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "level_driver/PlayLoop.h"

class GameScene;

namespace leveldriver {

class TextGridLevel;

struct DriverOptions {
    int level = 1;                // 1-based
    std::uint32_t seed = 5489;
    std::string dataDir;          // the demo tree: the folder holding "Resources_encrytion/"
    // A level of its own instead of level `level` of the demo tree (its pictures still come
    // from the demo tree).
    std::shared_ptr<const TextGridLevel> fixture;
    int width = 1080;             // the headless view's frame
    int height = 1920;
    bool render = false;
    bool directSwaps = false;
    int frameCap = 20 * 60 * 60;
    // Added to the store before the play, per booster slot 0 to 4.
    std::array<int, 5> boosterStock{};
    // Booster slots pressed, each confirmed with OK, one after the other before the first move.
    std::vector<int> boosterPresses;
    // Called with each move the driver makes.
    std::function<void(const PlayMove&)> onMove;
    // Called after every frame (the desktop host prints board events from it).
    std::function<void(const GameScene&)> onFrame;
    // Called once the scene is attached, before the first frame.
    std::function<void(GameScene&)> onStart;
};

enum class Outcome { Won, Lost, Stuck };
const char* outcomeName(Outcome outcome);

// What the tests read at the end of a play.
struct PlayEndState {
    int busyCount = 0;
    int activeEffects = 0;
    int effectsToFree = 0;
    int destroyQueue = 0;
    int taskFlights = 0;
    bool boosterBusy = false;
    int resultRequests = 0;
    int busyRefusals = 0;
    int fruitsTakenByEffect = 0;
    // Why a stuck play did not go on: the swipe guard's inputs.
    int movesLeft = 0;
    bool levelOver = false;
    bool inputReady = false;
    bool boardMoving = false;
    bool boardDirty = false;
    float delayTime = 0.0f;
    float coverEffectsRunning = 0.0f;

    // "busy 0 delay 0 moving 0 dirty 0 input 1 over 0 moves 3 covers 0 effects 0 queue 0 flights 0".
    std::string describe() const;
    // Idle nodes per pool after the scene went back, and before the play.
    std::map<std::string, int> poolSizesAfter;
    std::map<std::string, int> poolSizesBefore;
};

struct PlayResult {
    Outcome outcome = Outcome::Stuck;
    int level = 0;
    std::uint32_t seed = 0;
    int movesUsed = 0;
    int score = 0;
    int stars = 0;
    int frames = 0;
    std::vector<PlayMove> moves;
    PlayEndState end;
    // Wall-clock seconds of the per-play set-up (state rebuilt from the level files), apart from
    // the play itself; reported, never part of the summary.
    double setUpSeconds = 0.0;

    // "level 1 seed 5489 won moves 9 score 2400 stars 3 frames 5210".
    std::string summary() const;
};

// Everything a play's hooks and host saw, in order, as text lines.
using CallLog = std::vector<std::string>;

class LevelDriver {
public:
    LevelDriver();
    ~LevelDriver();
    LevelDriver(const LevelDriver&) = delete;
    LevelDriver& operator=(const LevelDriver&) = delete;

    // Sets the level up, plays it to its end and gives the scene back.
    PlayResult play(const DriverOptions& options);

    // The two ends of a play, for a caller that steps the frames itself: set up and attach
    // (the scene, or null when the level could not be built), then give the scene back and
    // sum up with the frames run.
    GameScene* start(const DriverOptions& options);
    PlayResult stop(const PlayLoop* loop);
    GameScene* scene() const;

    // The hook and host calls of the play running or of the last one, in order
    // ("hook setVisibleResult true false", "host actionType 1", ...).
    const CallLog& calls() const;

private:
    struct Session;
    std::unique_ptr<Session> session_;
    CallLog calls_;
};

}  // namespace leveldriver
