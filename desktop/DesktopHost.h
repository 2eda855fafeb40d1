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
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
}
class GameHostStandIn;
class GameScene;
class MapScene;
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
    // --play N: the home screen's play, then level N's node on the map and the information
    // box's play button, through the dispatcher; with --autoplay the level is played to its end.
    // Returns the exit code: 1 when the level was not entered or an autoplayed play ended stuck.
    int playFromMap();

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
    // A "setup" line: the road's answers and records.
    void setUp(const ScriptedTouch& line);
    // A "play-level" line: the play loop plays the level on screen to its end.
    void playLevelOnScreen();
    // The script's clock: frame time outside the plays of "play-level" lines.
    double scriptTime() const;
    // The map's promotion panels: one line when a panel has come to rest after sliding in.
    void printMapPanels();
    // Frames until `ready` holds, at most `seconds` of frame time.
    bool advanceUntil(const std::function<bool()>& ready, double seconds);
    // The current screen when it has this type and the curtain and the input are at rest.
    engine::Node* screenAtRest(int type) const;
    // The map when it is the current screen, curtain or not.
    MapScene* currentMap() const;
    bool tapSpriteImage(const std::string& image);

    // How far a panel of the map has come: it slid in once it is shown and stops moving.
    struct PanelWatch {
        const engine::Node* panel = nullptr;
        bool shown = false;
        float firstX = 0.0f;
        float lastX = 0.0f;
        int stillFrames = 0;
        bool reported = false;
    };

    HostOptions options_;
    std::vector<ScriptedTouch> touches_;
    GameBoot boot_;
    std::size_t nextTouch_ = 0;
    std::size_t requestsPrinted_ = 0;
    std::size_t soundsPrinted_ = 0;
    std::size_t hostCallsPrinted_ = 0;
    int framesRun_ = 0;
    int framesInPlays_ = 0;
    bool playStuck_ = false;
    int touchesSent_ = 0;
    bool untilSeen_ = false;
    const engine::Node* lastScreen_ = nullptr;
    int lastBand_ = 0;
    bool wasLoading_ = true;
    // True while scripted or --play touches are being handed to the engine: a box shown then
    // is a tap's, any other one opened by itself.
    bool feedingTouches_ = false;
    PanelWatch newGamePanel_;
    PanelWatch giftComboPanel_;
};

}  // namespace desktop
