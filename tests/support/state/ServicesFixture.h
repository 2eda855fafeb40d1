// The game state wired to its outside world: a fake game server on 127.0.0.1 that the game's
// server URL points at, the scripted host stand-in as the host transport, the real libcurl
// downloader, recording hooks for the screens, and a plain node standing in for the root node.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "state/GameHostStandIn.h"
#include "support/state/StateFixture.h"
#include "tools/fake-server/FakeGameServer.h"

namespace engine {
class Node;
}

class ServicesFixture : public StateFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps frames of no frame time until the predicate holds; fails the test after a generous
    // cap of real time (replies arrive from another thread).
    bool pump(const std::function<bool()>& predicate);
    // Until the client has nothing queued and nothing in flight.
    bool pumpIdle();
    // A logged-in player with that social id; the traffic this causes is waited for and forgotten.
    void loginAs(const std::string& id);
    void forgetTraffic();
    // How many entries of `calls` start with `prefix`.
    int countCalls(const std::string& prefix) const;

    std::unique_ptr<fakeserver::FakeGameServer> server;
    GameHostStandIn host;
    engine::Node* root = nullptr;  // tag 999 on the running scene
};
