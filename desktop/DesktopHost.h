// The desktop host's run: sets up the file layer and the headless GL view as the Android
// activity would, answers the host bridge with the desktop's behaviour (networked, logged out,
// purchases succeed), serves the game server from a fake one on 127.0.0.1 unless offline,
// boots the game's state, then steps the director at a fixed 1/60 s and feeds scripted touches.
// It prints one line per event: requests as the server decoded them (never the URL or key)
// and sounds played.
#pragma once

#include "desktop/HostOptions.h"
#include "desktop/TouchScript.h"

#include <cstddef>
#include <memory>
#include <vector>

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

    // Runs until the frame or time budget is spent; returns the process exit code.
    int run();

    // The two halves of run(), for tests: set the engine and the game up, then step `frames`.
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
    fakeserver::FakeGameServer* server() const { return server_.get(); }

private:
    void startEngine();
    void bootGame();
    void feedTouchesUpTo(double time);
    void printNewRequests();
    void printNewSounds();
    void waitForServerReply() const;
    int playScripted();
    int autoplay();
    void printBoardEvents(const GameScene& scene, leveldriver::BoardEvents& events);

    HostOptions options_;
    std::vector<ScriptedTouch> touches_;
    std::unique_ptr<GameHostStandIn> host_;
    std::unique_ptr<fakeserver::FakeGameServer> server_;
    std::size_t nextTouch_ = 0;
    std::size_t requestsPrinted_ = 0;
    std::size_t soundsPrinted_ = 0;
    int framesRun_ = 0;
    int touchesSent_ = 0;
};

}  // namespace desktop
