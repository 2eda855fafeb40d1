// The desktop stand-in for the Android host activity: creates the headless view at the chosen
// frame size, answers the host bridge through the stand-in (networked, logged out unless told,
// device "dev-1"), serves the game server from a fake one on 127.0.0.1 unless offline, runs
// the game's real launch, then steps the director at a fixed 1/60 s and plays a script.
// It prints one line per event, each with the frame number and the frame time (never wall
// time), so two runs with the same seed print the same lines. It never prints the server's URL or
// the key; the web pages the game opens are printed with their addresses.
#pragma once

#include "desktop/GameBoot.h"
#include "desktop/HostOptions.h"
#include "desktop/TouchScript.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
}
class GameHostStandIn;
class GameScene;
namespace leveldriver {
class BoardEvents;
}
namespace fakeserver {
class FakeGameServer;
}

namespace desktop {

class DesktopHost {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    DesktopHost(const HostOptions& options, std::vector<ScriptedTouch> touches);
    ~DesktopHost();

    // Runs until the frame or time budget is spent (or the --until text is seen); returns the
    // process exit code.
    int run();

    // The two halves of run(), for tests: launch the game, then step `frames`.
    void start();
    void advance(int frames);
    // Frames the options ask for (--seconds wins over --frames).
    int frameBudget() const;
    // Level play (--level / --levels): scripted touches, or the driver's moves with --autoplay.
    // Returns the exit code: 1 when an autoplayed play ended stuck.
    int runLevels();

    int framesRun() const { return framesRun_; }
    int touchesSent() const { return touchesSent_; }
    int requestsSeen() const { return static_cast<int>(requestsPrinted_); }
    bool untilSeen() const { return untilSeen_; }
    fakeserver::FakeGameServer* server() const { return boot_.server(); }
    GameBoot& boot() { return boot_; }

private:
    void event(const char* kind, const std::string& text);
    void feedTouchesUpTo(double time);
    void printNewRequests();
    void printNewSounds();
    void printNewHostCalls();
    void printScreenAndLoading();
    void waitForServerReply() const;
    int playScripted();
    int autoplay();
    void printBoardEvents(const GameScene& scene, leveldriver::BoardEvents& events);

    HostOptions options_;
    std::vector<ScriptedTouch> touches_;
    GameBoot boot_;
    std::size_t nextTouch_ = 0;
    std::size_t requestsPrinted_ = 0;
    std::size_t soundsPrinted_ = 0;
    std::size_t hostCallsPrinted_ = 0;
    int framesRun_ = 0;
    int touchesSent_ = 0;
    bool untilSeen_ = false;
    const engine::Node* lastScreen_ = nullptr;
    int lastBand_ = 0;
    bool wasLoading_ = true;
};

}  // namespace desktop
