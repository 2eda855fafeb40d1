#include "support/state/ServicesFixture.h"

#include "engine/bridge/HostTransport.h"
#include "engine/director/Director.h"
#include "engine/network/Transfer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "state/DatabaseController.h"
#include "state/RequestController.h"
#include "state/ServerProtocol.h"
#include "state/ServiceHooks.h"
#include "state/StateHooks.h"
#include "state/WHelper.h"
#include "support/engine/EngineFixture.h"

void ServicesFixture::SetUp() {
    StateFixture::SetUp();
    server = std::make_unique<fakeserver::FakeGameServer>();
    ServerProtocol::setServerUrl(server->baseUrl());
    engine::network::setTransport(nullptr);
    host.install();
    RequestController::resetForTests();
    WHelper::resetForTests();
    installHostCallback();
    installServiceHooks();

    StateHooks& hooks = StateHooks::get();
    hooks.setSyncWifi = [this](bool on) { calls.push_back(on ? "syncWifi on" : "syncWifi off"); };
    hooks.reloadContent = [this] { calls.push_back("reloadContent"); };
    hooks.updateForNumberMap = [this] { calls.push_back("updateForNumberMap"); };
    hooks.setListFriend = [this](const std::string& list) { calls.push_back("setListFriend " + list); };
    hooks.processShowPoke = [this](const std::vector<StructPokeMyServer>& pokes) {
        calls.push_back("processShowPoke " + std::to_string(pokes.size()));
    };
    hooks.processShowMail = [this](const std::vector<StructMail>& mails) {
        calls.push_back("processShowMail " + std::to_string(mails.size()));
    };
    hooks.notificationGetCombo = [this](const std::string& kind) { calls.push_back("combo " + kind); };
    // The root node applies a server star text as it would.
    hooks.setListStar = [this](const std::string& digits) {
        // Recorded without the digits, unlike the base fixture's hook, which this one replaces.
        calls.push_back("setListStar");
        db()->applyStarDigits(digits);
    };

    root = engine::Node::create();
    scene()->addChild(root, 1, 999);
    db()->setLoading(false);
}

// The client is reset and the network shut down while the server still exists, and the base
// teardown comes last because it clears the hooks that capture this fixture.
void ServicesFixture::TearDown() {
    RequestController::resetForTests();
    engine::network::shutdown();
    engine::host::setTransport(nullptr);
    engine::host::setCallbackHandler(nullptr);
    WHelper::resetForTests();
    server.reset();
    ServerProtocol::setServerUrl(GAME_SERVER_URL);
    StateFixture::TearDown();
}

bool ServicesFixture::pump(const std::function<bool()>& predicate) {
    return testsupport::runUntil(predicate, 20.0, 0.0f);
}

bool ServicesFixture::pumpIdle() {
    RequestController* client = RequestController::getInstance();
    // Both conditions are needed, since a request may be in flight with an empty queue, or queued
    // before it is sent.
    return pump([client] { return !client->isBusy() && client->waitingCount() == 0; });
}

void ServicesFixture::forgetTraffic() {
    // Waiting comes first, otherwise a late reply would add entries to records that were just
    // emptied.
    pumpIdle();
    server->clearLog();
    host.host().clearCalls();
    calls.clear();
}

void ServicesFixture::loginAs(const std::string& id) {
    host.setLoggedIn(true);
    db()->setFacebookId(id);
    // The poke-friend fetch a new id starts has no scripted answer here: end it empty.
    db()->finishLoadFriendPoke(false);
    forgetTraffic();
}

int ServicesFixture::countCalls(const std::string& prefix) const {
    int n = 0;
    // The comparison yields 1 or 0, so "syncWifi" counts both "syncWifi on" and "syncWifi off".
    for (const std::string& c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
    return n;
}
