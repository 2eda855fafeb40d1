// The world a level scene needs outside a real game run: a fresh game state on a scratch store
// over the demo data, a parking node and the pools filled as the splash fills them, the host
// stand-in offline and logged out, and a recording filling of the level's hook table. Tests,
// benchmarks and the level driver build their scenes on it; the engine itself (director, view,
// running scene) is the caller's.
#pragma once

#include <memory>
#include <string>

#include "level_driver/CallRecorder.h"
#include "level_driver/StateWorld.h"

class GameHostStandIn;
class GameScene;
namespace engine {
class Node;
}

namespace leveldriver {

struct WorldOptions {
    // Folder holding "Resources_encrytion/"; empty: the demo data set.
    std::string resourceRoot;
    int playTarget = 1;
    bool helpMode = false;
    int tutorialTarget = 1;
    // The start-up loading flag (the splash clears it).
    bool loading = false;
    bool fillPools = true;
};

// Pool sizes the splash fills.
constexpr int kSpritePool = 300;
constexpr int kButtonPool = 300;
constexpr int kEffectSpritePool = 200;
constexpr int kCellSpritePool = 100;
constexpr int kFruitSpritePool = 130;

class GameplayWorld {
public:
    GameplayWorld();
    ~GameplayWorld();
    GameplayWorld(const GameplayWorld&) = delete;
    GameplayWorld& operator=(const GameplayWorld&) = delete;

    // Needs a running engine scene for the parking node. False when the scratch state could
    // not be made.
    bool begin(const WorldOptions& options = WorldOptions());
    void end();

    // A level scene built as the root node builds one (not yet attached).
    GameScene* buildScene();
    // Adds `scene` to the running engine scene, where its timers start.
    void attach(GameScene* scene);
    // Takes `scene` off the way the root node does: every pooled node under it goes back.
    void remove(GameScene* scene);

    CallRecorder& recorder() { return recorder_; }
    GameHostStandIn& host() { return *host_; }
    StateWorld& state() { return state_; }
    engine::Node* parkingNode() const { return parking_; }

private:
    StateWorld state_;
    CallRecorder recorder_;
    std::unique_ptr<GameHostStandIn> host_;
    engine::Node* parking_ = nullptr;
    bool active_ = false;
};

// Fills the pools as the splash does.
void fillBoardAndScreenPools();

// Nothing is moving or pending on the board: no busy count or wait, not dirty, not falling, not
// moving, stable, no task piece in flight and input ready; or the level result was requested.
bool isBoardIdle(const GameScene& scene);

// A headless engine for programs without a test fixture: a GL view of `width` x `height`
// design points and a running empty scene.
void startHeadlessEngine(float width, float height);
void stopHeadlessEngine();

}  // namespace leveldriver
