// Clients that send their request head a byte at a time, as many as the server has slots:
// a well-formed request that comes after them is still answered at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HttpGet.h"
#include "tools/fake-server/FakeGameServer.h"

namespace {

using fakeserver::FakeGameServer;
using testsupport::LoopbackSocket;

TEST(FakeServerSlowClients, HeadsTricklingInOnEverySlotDoNotHoldOffAWellFormedRequest) {
    FakeGameServer server;
    const std::size_t slots = FakeGameServer::Options().maxConnections;
    std::vector<std::unique_ptr<LoopbackSocket>> slow;
    for (std::size_t i = 0; i < slots; ++i) {
        slow.push_back(std::make_unique<LoopbackSocket>(server.port()));
        ASSERT_TRUE(slow.back()->send("GET /?key=")) << "client " << i;
    }
    // One byte a second on every slow connection, of a head that never ends.
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        while (!stop) {
            for (auto& client : slow) client->send("a");
            for (int i = 0; i < 20 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // The server has taken every slow client by now, and each has been on its head a while.
    std::this_thread::sleep_for(std::chrono::seconds(1));

    auto answer = std::async(std::launch::async, [&] { return testsupport::httpGet(server.requestUrl("request_newgame")); });
    // Bounded by wall-clock: a request that queues until the slow heads time out misses it.
    const bool answered = answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    stop = true;
    trickle.join();
    ASSERT_TRUE(answered) << "the well-formed request waited for the slow clients";
    EXPECT_EQ(answer.get().status, 200);
}

}  // namespace
