// The one start-up of the whole game outside a device, shared by the desktop host, the boot
// tests and the benchmarks: the headless view at a chosen frame size, the data and writable
// folders, the seed, the host stand-in with its answers, a stored social id written before the
// launch, the fake game server on 127.0.0.1, then the engine's launch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class GameHostStandIn;
namespace fakeserver {
class FakeGameServer;
}

namespace desktop {

struct BootOptions {
    int width = 1080;
    int height = 1920;
    std::string dataDir;      // resource root holding "Resources_encrytion/"; "" keeps the file layer's
    std::string writableDir;  // "" keeps the file layer's
    uint32_t seed = 5489;
    bool offline = false;     // no fake server; the stand-in reports no network
    std::string loggedInId;   // stored as the player's social id before the launch; the stand-in logs in
};

class GameBoot {
public:
    GameBoot();
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    // Everything up to the stand-in and the server, without launching (a caller may preset more).
    void prepare(const BootOptions& options);
    // engine::host::launch(); false when refused.
    bool launch();

    GameHostStandIn& host() { return *host_; }
    fakeserver::FakeGameServer* server() const { return server_.get(); }
    // Waits (at most 30 s of wall-clock time) while a server request is in flight and its reply has
    // not been posted yet, so that replies arrive between two frames as on a fast network. With
    // `pictures`, the picture downloads' transfers are waited for too (the desktop host's runs
    // print the frame each request reaches the server in); tests that hold a picture's reply
    // leave them out.
    void waitForServerReply(bool pictures = false) const;

private:
    std::unique_ptr<GameHostStandIn> host_;
    std::unique_ptr<fakeserver::FakeGameServer> server_;
};

}  // namespace desktop

namespace engine {
class Node;
}
class WSprite;

namespace desktop {

// The first sprite under `root` (depth first, in child order) that is visible up the tree and
// shows `image`; null when none does.
WSprite* findVisibleSpriteByImage(engine::Node* root, const std::string& image);
// A tap through the GL view's real touch path at a design point.
void tapAt(float x, float y);

}  // namespace desktop
