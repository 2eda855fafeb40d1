// Boots the whole game as the desktop host does (the same start-up routine) in a scratch
// writable folder, then drives it: frames at 1/60 s with the server's replies waited for, runs
// bounded by frame time and by wall-clock time, taps through the real dispatcher. The launch
// runs once per process, so a boot-level test is the only boot of its process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/GameBoot.h"
#include "engine/base/Log.h"
#include "gameplay/SceneType.h"

class BaseScene;
class GameHostStandIn;
class WSprite;
namespace engine {
class Node;
}
namespace leveldriver {
class TextGridLevel;
}

namespace testsupport {
class ScratchFolder;
}

namespace testsupport {

struct BootSettings {
    int width = 1080;
    int height = 1920;
    std::string dataDir;  // "" takes the demo tree the test environment names
    bool offline = false;
    uint32_t seed = 5489;
    std::string loggedInId;
    // Injected wall clock in milliseconds; the harness's clock starts here and moves only
    // when the test moves it.
    std::int64_t wallClockMs = INT64_C(1731622400000);
    // The clock also moves with the frames run (a frame's 1/60 s each), as on a device.
    bool wallClockFollowsFrames = false;
    // The writable folder to boot over (another run's, for a restart); "" makes one of its own.
    std::string writableDir;
    // Runs after the scratch folder and the stand-in are ready, before the launch (store
    // presets, files in the writable folder, stand-in answers).
    std::function<void(const std::string& writable)> beforeLaunch;
};

// The defaults with no game server to reach.
BootSettings offlineSettings();

class BootHarness {
public:
    explicit BootHarness(BootSettings settings = BootSettings());
    ~BootHarness();

    // Prepares and launches; false when the launch was refused or no data tree was found.
    bool boot();

    // One frame, after waiting (bounded) for a reply in flight.
    void frame();
    // Only the wait, for a caller that steps the frame itself (the level driver's play loop).
    void waitForReply() const { boot_.waitForServerReply(); }
    // seconds × 60 frames (they pass no time while the frame loop is stopped).
    void runFor(double seconds);
    // Frames until the predicate holds, at most `maxSeconds` of frame time and 60 s of wall
    // time; false (and a test failure) when it never holds.
    bool runUntil(const std::function<bool()>& predicate, double maxSeconds);
    // Until the root's current screen has this type and the curtain is at rest.
    bool runUntilScreen(SceneType type, double maxSeconds = 30.0);

    BaseScene* root() const;
    engine::Node* screen() const;
    // Taps the first visible sprite showing the image at its anchor; false when none shows it.
    bool tapImage(const std::string& image);

    GameHostStandIn& host() { return boot_.host(); }
    fakeserver::FakeGameServer* server() const { return boot_.server(); }
    const std::string& writable() const { return writable_; }
    double frameTime() const;
    void advanceWallClock(std::int64_t ms) { *clock_ += ms; }
    // What the game reads as the wall clock now.
    std::int64_t wallClockMs() const;
    engine::testing::LogCapture& logs() { return *logs_; }

private:
    BootSettings settings_;
    std::unique_ptr<ScratchFolder> scratch_;
    std::unique_ptr<engine::testing::LogCapture> logs_;
    std::shared_ptr<std::int64_t> clock_;
    std::string writable_;
    desktop::GameBoot boot_;
};

// The pools a screen hands out (sprite, button, effect, cell and fruit sprites, label), and
// their idle counts in that order.
const std::vector<std::string>& screenPools();
std::vector<int> idlePoolSizes();

// A 6 x 6 text-grid level whose swap at the top left makes a row of kind-1 fruits, with `moves`
// moves and one task of `kindOneFruits` of them.
std::shared_ptr<leveldriver::TextGridLevel> rowLevel(int number, int moves, int kindOneFruits);

}  // namespace testsupport
