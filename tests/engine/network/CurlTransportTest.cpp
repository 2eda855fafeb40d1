// The libcurl transport on its own, against a loopback server (no frame loop involved).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "LoopbackHttpServer.h"
#include "engine/network/CurlTransport.h"
#include "tools/testsupport/ScratchFolder.h"

namespace engine {
namespace network {
namespace {

namespace fs = std::filesystem;
using Server = testsupport::LoopbackHttpServer;

// Gives each test a server, a transport and a scratch folder of its own. Tests describe a request
// with data() and pass it to run(), which blocks until the result; those that cancel or shut down
// in mid-transfer call transport.start() themselves.
class CurlTransportTest : public ::testing::Test {
protected:
    // The transport goes first, so its transfers are dropped before the server they talk to is
    // taken away.
    void TearDown() override {
        transport.shutdown();
        server.stop();
    }
    // Runs one transfer and waits for its result (bounded, so a fault fails instead of hanging).
    TransferResult run(TransferRequest rq) {
        // Replaces whatever id the caller set, so successive runs in one test get 1, 2, 3 and so
        // on.
        rq.id = ++lastId;
        // Shared so that the callback can be copied and a result arriving after the time limit
        // still finds a live promise.
        auto promise = std::make_shared<std::promise<TransferResult>>();
        auto future = promise->get_future();
        transport.start(rq, [promise](TransferResult r) { promise->set_value(std::move(r)); });
        if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "no result for " << rq.url;
            return {};
        }
        return future.get();
    }
    TransferRequest data(const std::string& path) {
        TransferRequest rq;
        rq.url = server.url(path);
        return rq;
    }
    std::string file(const char* name) const { return (folder / name).string(); }

    Server server;
    CurlTransport transport;
    // Must stay declared above `folder`, which is initialised from its path.
    testsupport::ScratchFolder scratch{"curl"};
    const fs::path folder{scratch.path()};
    std::uint64_t lastId = 0;
};

TEST_F(CurlTransportTest, RepliesAndErrors) {
    // The length of 6 is given because the second byte is NUL; the test shows that bodies are
    // neither cut there nor changed at line ends.
    const std::string binary("a\0b\xff\r\n", 6);
    server.route("/ok", {200, binary});
    server.route("/empty", {204, ""});
    server.route("/missing", {404, "gone"});
    server.route("/error", {503, "busy"});
    server.route("/hop", {302, "", {"Location: /ok"}});
    server.route("/tolocal", {302, "", {"Location: file:///etc/passwd"}});

    TransferResult r = run(data("/ok"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(std::string(r.body.begin(), r.body.end()), binary);
    r = run(data("/hop"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.body.size(), binary.size());
    r = run(data("/empty"));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.body.empty());

    struct Case { const char* path; int code; int internal; };
    // internalCode depends on the class: for ERROR_HTTP it is the HTTP status, for the refused
    // redirect it is libcurl's code. The error bodies "gone" and "busy" must not reach the caller.
    const Case failures[] = {{"/missing", ERROR_HTTP, 404}, {"/error", ERROR_HTTP, 503},
                             {"/tolocal", ERROR_REFUSED, 1 /* CURLE_UNSUPPORTED_PROTOCOL */}};
    for (const Case& c : failures) {
        r = run(data(c.path));
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_EQ(r.errorCode, c.code) << c.path;
        EXPECT_EQ(r.internalCode, c.internal) << c.path;
        EXPECT_FALSE(r.errorText.empty()) << c.path;
        EXPECT_TRUE(r.body.empty()) << c.path;
    }
}

TEST_F(CurlTransportTest, RedirectLoopStopsAtTheLimit) {
    server.route("/loop", {302, "", {"Location: /loop"}});
    const TransferResult r = run(data("/loop"));
    EXPECT_EQ(r.errorCode, ERROR_NETWORK);
    EXPECT_EQ(r.internalCode, 47);  // CURLE_TOO_MANY_REDIRECTS
    // The first request plus one for each redirect followed; the redirect that would exceed the
    // limit is not requested.
    EXPECT_EQ(server.requestCount(), 1 + MAX_REDIRECTS);
}

TEST_F(CurlTransportTest, SilentServerTimesOut) {
    Server::Route hang;
    // The server reads the request and never answers, so the 0.5 s total time-out ends the
    // transfer, long before run() would give up at 20 s.
    hang.hang = true;
    server.route("/hang", hang);
    TransferRequest rq = data("/hang");
    rq.totalTimeout = 0.5;
    const TransferResult r = run(rq);
    EXPECT_EQ(r.errorCode, ERROR_NETWORK);
    EXPECT_EQ(r.internalCode, 28);  // CURLE_OPERATION_TIMEDOUT
}

TEST_F(CurlTransportTest, BodiesOverTheLimitAreTooLarge) {
    // Two ways over a limit of 1999: one reply announces 2000 bytes in its Content-Length, the
    // other sends 3 * 1000 = 3000 without announcing a length, so the excess shows only while
    // bytes arrive.
    Server::Route declared{200, std::string(2000, 'x')};
    Server::Route streamed{200, std::string(1000, 'y')};
    streamed.noLength = true;
    streamed.repeat = 3;
    server.route("/declared", declared);
    server.route("/streamed", streamed);
    for (const char* path : {"/declared", "/streamed"}) {
        TransferRequest rq = data(path);
        rq.maxBytes = 1999;
        const TransferResult r = run(rq);
        EXPECT_EQ(r.errorCode, ERROR_TOO_LARGE) << path;
        EXPECT_TRUE(r.body.empty()) << path;
    }
    TransferRequest exact = data("/declared");
    // The limit is inclusive: 2000 bytes pass with maxBytes 2000.
    exact.maxBytes = 2000;
    EXPECT_TRUE(run(exact).ok);
}

TEST_F(CurlTransportTest, FileTransfersGoThroughTmpAndRename) {
    server.route("/pic", {200, "PNGDATA"});
    TransferRequest rq = data("/pic");
    rq.toFile = true;
    rq.storagePath = file("a.png");
    ASSERT_TRUE(run(rq).ok);
    EXPECT_EQ(fs::file_size(rq.storagePath), 7u);
    EXPECT_FALSE(fs::exists(rq.storagePath + ".tmp"));

    // A failed transfer leaves an existing file as it was and no ".tmp".
    rq.url = server.url("/nothing-here");
    // An unrouted path gets a 404 with the 8-byte body "no route", so a size of still 7 shows that
    // the error body did not replace the picture.
    const TransferResult r = run(rq);
    EXPECT_EQ(r.errorCode, ERROR_HTTP);
    EXPECT_EQ(fs::file_size(rq.storagePath), 7u);
    EXPECT_FALSE(fs::exists(rq.storagePath + ".tmp"));

    // The URL is still the one that answers 404, so ERROR_FILE here means the unusable path is
    // reported in preference to the HTTP status.
    rq.storagePath = file("no-such-folder/b.png");
    EXPECT_EQ(run(rq).errorCode, ERROR_FILE);
}

TEST_F(CurlTransportTest, CancelMidTransferDeliversNothingAndLeavesNoTmp) {
    // The server announces 4000 bytes, sends 2000 and then holds the connection, which keeps the
    // transfer open until it is cancelled.
    Server::Route stall{200, std::string(4000, 'z')};
    stall.stall = true;
    server.route("/stall", stall);
    TransferRequest rq = data("/stall");
    // Set by hand, because start() is called directly and cancel() needs the same id.
    rq.id = 99;
    rq.toFile = true;
    rq.storagePath = file("c.png");
    std::atomic<int> calls{0};
    transport.start(rq, [&](TransferResult) { ++calls; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Both conditions are needed: the request has arrived and the partial file exists. Cancelling
    // earlier would not test its removal.
    while (server.requestCount() == 0 || !fs::exists(rq.storagePath + ".tmp")) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "transfer never started";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    transport.cancel(99);
    // cancel() takes effect on the worker later, so the files are checked only after the active
    // count has dropped to 0.
    while (transport.activeCount() > 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "cancel never processed";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(fs::exists(rq.storagePath + ".tmp"));
    EXPECT_FALSE(fs::exists(rq.storagePath));
    EXPECT_EQ(calls.load(), 0);
}

TEST_F(CurlTransportTest, ShutdownAbortsAndJoinsTheWorker) {
    Server::Route hang;
    hang.hang = true;
    server.route("/hang", hang);
    std::atomic<int> calls{0};
    TransferRequest rq = data("/hang");
    rq.id = 1;
    rq.toFile = true;
    rq.storagePath = file("d.png");
    transport.start(rq, [&](TransferResult) { ++calls; });
    EXPECT_TRUE(transport.workerRunning());
    transport.shutdown();
    // A repeated call must do no harm; TearDown() makes yet another one.
    transport.shutdown();
    EXPECT_FALSE(transport.workerRunning());
    EXPECT_EQ(calls.load(), 0);
    EXPECT_FALSE(fs::exists(rq.storagePath + ".tmp"));
    // Usable again afterwards.
    server.route("/ok", {200, "x"});
    // run() hands out id 1, the same as the aborted transfer, so this also shows that the old id
    // left nothing behind.
    EXPECT_TRUE(run(data("/ok")).ok);
}

}  // namespace
}  // namespace network
}  // namespace engine
