// Throughput of the game's outside boundaries: requests sent one at a time through the real
// downloader to the fake game server on 127.0.0.1 and dispatched on the GL thread, and host
// callbacks posted from another thread and dispatched at the next frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/bridge/HostTransport.h"
#include "engine/director/Director.h"
#include "engine/io/FileSystem.h"
#include "engine/network/Transfer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "state/AvatarFacebookManager.h"
#include "state/DatabaseController.h"
#include "state/GameHostStandIn.h"
#include "state/RequestController.h"
#include "state/ServerProtocol.h"
#include "state/ServiceHooks.h"
#include "state/WHelper.h"
#include "tools/fake-server/FakeGameServer.h"

namespace {

// A scratch store and writable folder, a running scene, the fake server and the scripted host.
struct ServicesWorld {
    std::string folder;
    // Built before the constructor's body, which needs its address, and destroyed after the
    // destructor's body, when the network has been shut down.
    fakeserver::FakeGameServer server;
    GameHostStandIn host;

    // The file system and the settings store are pointed at the scratch folder before
    // DatabaseController is first asked for here, so the run works on an empty store and not on a
    // real one.
    ServicesWorld() {
        folder = (std::filesystem::temp_directory_path() / ("services_bench_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::Director* director = engine::Director::getInstance();
        director->resetForTests();
        director->runScene(engine::Scene::create());
        engine::FileSystem* files = engine::FileSystem::getInstance();
        files->setResourceRoot(folder);
        files->setWritablePath(folder);
        engine::SettingsStore::getInstance()->setDatabasePath(folder + "/settings.sqlite");
        ServerProtocol::setServerUrl(server.baseUrl());
        host.install();
        installHostCallback();
        installServiceHooks();
        DatabaseController::getInstance()->setLoading(false);
    }
    // Takes things down from the top: first the controllers that send requests, then the network
    // and the host transport beneath them, then the stored state. The folder goes once the store
    // has been reopened and the director reset, and logging returns last, so the teardown is
    // silent too.
    ~ServicesWorld() {
        RequestController::resetForTests();
        AvatarFacebookManager::resetForTests();
        engine::network::shutdown();
        engine::host::setTransport(nullptr);
        DatabaseController::resetInstanceForTests();
        engine::SettingsStore::getInstance()->reopen();
        engine::Director::getInstance()->resetForTests();
        std::filesystem::remove_all(folder);
        engine::setLogSink(nullptr);
    }

    // Steps the director until done() holds, or gives false after 60 s of wall-clock time. The
    // condition is tested before each step, so one that already holds costs no frame. The steps
    // carry zero game time: they let finished work be dispatched without moving timers on.
    template <typename Predicate>
    static bool pump(Predicate done) {
        const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > cap) return false;
            engine::Director::getInstance()->step(0);
        }
        return true;
    }
};

// The world is built outside the timed loop, so an iteration covers queueing 100 requests and
// pumping until the last one is through.
void BM_QueuedRequests(benchmark::State& state) {
    ServicesWorld world;
    RequestController* client = RequestController::getInstance();
    for (auto _ : state) {
        for (int level = 1; level <= 100; ++level) client->requestLeader(level);
        // Both tests are needed: the last request is in flight when none is waiting, and others
        // may still wait at a moment when none is in flight.
        if (!ServicesWorld::pump([client] { return !client->isBusy() && client->waitingCount() == 0; })) {
            state.SkipWithError("requests not dispatched");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
// Wall-clock time is used because much of the wait is for the server and the transfer, which this
// thread's CPU time would not show.
BENCHMARK(BM_QueuedRequests)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HostCallbacksFromAnotherThread(benchmark::State& state) {
    ServicesWorld world;
    int dispatched = 0;
    // The plain int needs no lock, since the host thread has been joined before the director steps
    // and the count is read.
    WHelper::getInstance()->mailActionListener = [&dispatched](const std::string&, const bool&, const int&) {
        ++dispatched;
    };
    for (auto _ : state) {
        dispatched = 0;
        std::thread hostThread([] {
            for (int i = 0; i < 1000; ++i) engine::host::deliverCallback(14, "mail", "1", "", "", "");
        });
        // Joined first, so all 1000 callbacks are posted before the single step; otherwise the
        // step could meet just part of them. Starting and joining the thread is part of the
        // measured time.
        hostThread.join();
        engine::Director::getInstance()->step(0);
        // An exact match, so a lost callback fails the run as much as one delivered twice.
        if (dispatched != 1000) {
            state.SkipWithError("callbacks not dispatched in one frame");
            return;
        }
    }
    WHelper::getInstance()->mailActionListener = nullptr;
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_HostCallbacksFromAnotherThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AvatarDownloads(benchmark::State& state) {
    ServicesWorld world;
    AvatarFacebookManager* avatars = AvatarFacebookManager::getInstance();
    // Holds the parent node across iterations, and through it the children that wait for pictures.
    engine::RefPtr<engine::Node> node(engine::Node::create());
    int round = 0;
    for (auto _ : state) {
        int served = 0;
        // Gives every iteration new ids, fb1_0 to fb1_19 and then fb2_0 onwards, so a picture
        // fetched in an earlier round cannot answer for a later one.
        ++round;
        for (int i = 0; i < 20; ++i) {
            // A node of its own per avatar: a node waits for one picture at a time.
            engine::Node* n = engine::Node::create();
            node->addChild(n);
            // An empty path adds 0, so served counts only avatars that arrived with a file.
            avatars->push_backId(n, "fb" + std::to_string(round) + "_" + std::to_string(i),
                                 [&served](const std::string& path) { served += !path.empty(); });
        }
        // Being idle is not enough, as a failed download also ends. With one failure served stops
        // at 19, and the pump runs to its time limit and reports the error.
        if (!ServicesWorld::pump([&] { return avatars->isIdle() && served == 20; })) {
            state.SkipWithError("avatars not downloaded");
            return;
        }
        // Done only when no avatar is pending, so no waiting node is removed and the tree does not
        // grow from round to round.
        node->removeAllChildren();
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_AvatarDownloads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
