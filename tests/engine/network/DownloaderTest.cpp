// The downloader as the game uses it: callbacks only in the posted phase of a frame, one per
// task, none after release; against a loopback server and against the scripted transport.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LoopbackHttpServer.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/io/FileSystem.h"
#include "engine/network/CurlTransport.h"
#include "engine/network/Downloader.h"
#include "engine/network/ScriptedTransport.h"
#include "support/engine/EngineFixture.h"
#include "tools/testsupport/ScratchFolder.h"

namespace engine {
namespace network {
namespace {

namespace fs = std::filesystem;

// One record per callback received, whichever of the three fired. Fields that do not apply keep an
// empty or zero value, so `kind` has to be checked before the rest means anything.
struct Outcome {
    std::string kind;  // "data", "file" or "error"
    DownloadTask task;
    std::string body;
    int errorCode = 0;
    int internalCode = 0;
    bool insideStep = false;
};

// Counts steps so that callbacks can tell whether they run inside one.
class DownloaderTest : public testsupport::EngineFixture {
protected:
    // File tasks are accepted only below the writable path, so it is pointed at the scratch folder
    // before a test starts one.
    void SetUp() override {
        EngineFixture::SetUp();
        FileSystem::getInstance()->setWritablePath(scratch.path());
    }
    // Network shutdown comes first, so no transfer is running while the transport is replaced and
    // the server stops. Dropping the transport keeps a scripted one from leaking into the next
    // test, and the file system forgets the scratch path last.
    void TearDown() override {
        network::shutdown();
        setTransport(nullptr);
        server.stop();
        EngineFixture::TearDown();
        FileSystem::getInstance()->resetForTesting();
    }
    // The caller owns the reference made by `new`. Most tests put the result in a RefPtr, which
    // takes a second reference, and then call release(), leaving the RefPtr as sole owner. The
    // callbacks store into this fixture, so they must not run after it is gone.
    Downloader* make() {
        Downloader* d = new Downloader();
        d->onDataTaskSuccess = [this](const DownloadTask& t, std::vector<unsigned char>& data) {
            outcomes.push_back({"data", t, std::string(data.begin(), data.end()), 0, 0, inStep});
        };
        d->onFileTaskSuccess = [this](const DownloadTask& t) { outcomes.push_back({"file", t, "", 0, 0, inStep}); };
        d->onTaskError = [this](const DownloadTask& t, int code, int internal, const std::string&) {
            outcomes.push_back({"error", t, "", code, internal, inStep});
        };
        return d;
    }
    // A callback made by the Director's frame sees inStep true, one made at another moment sees
    // false; each Outcome keeps the value it saw.
    void step() {
        inStep = true;
        Director::getInstance()->step(testsupport::kFrameTime);
        inStep = false;
    }
    // Steps until `n` outcomes arrived; the replies come from the transfer thread, so the bound is real time.
    void waitFor(size_t n) {
        // A failed ASSERT here returns only from this helper, not from the test, so callers check
        // outcomes.size() again before they index into it.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                // The count is tested first, so no further frame runs once enough outcomes are in.
                if (outcomes.size() < n) step();
                return outcomes.size() >= n;
            },
            30.0));
    }
    std::string path(const char* name) const { return (writable / name).string(); }

    testsupport::LoopbackHttpServer server;
    std::vector<Outcome> outcomes;
    bool inStep = false;
    testsupport::ScratchFolder scratch{"dl"};
    const fs::path writable{scratch.path()};
};

TEST_F(DownloaderTest, RepliesArriveOnlyInsideStepWithExactBytesAndUrl) {
    // Four bytes with a NUL in the middle, hence the explicit length.
    const std::string body("x\0y\xfe", 4);
    // The server compares the request target as sent, so the route matches only if the query and
    // its %20 arrive unchanged.
    server.route("/s?a=1&b=%20", {200, body});
    server.route("/missing", {404, "no"});
    RefPtr<Downloader> d(make());
    d->release();
    const std::string url = server.url("/s?a=1&b=%20");
    const DownloadTask task = d->startDataTask(url, "req");
    EXPECT_EQ(task.requestURL, url);
    EXPECT_EQ(task.identifier, "req");
    d->startDataTask(server.url("/missing"));
    // Gives the transfers time to finish without a frame, so the check below has a real chance to
    // catch a callback made straight from the transfer thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(outcomes.empty());  // nothing arrives between frames
    waitFor(2);
    ASSERT_EQ(outcomes.size(), 2u);
    for (const Outcome& o : outcomes) EXPECT_TRUE(o.insideStep);
    // The two transfers run side by side and may finish in either order, so they are told apart by
    // kind.
    const Outcome& ok = outcomes[0].kind == "data" ? outcomes[0] : outcomes[1];
    const Outcome& err = outcomes[0].kind == "data" ? outcomes[1] : outcomes[0];
    EXPECT_EQ(ok.body, body);
    EXPECT_EQ(ok.task.requestURL, url);
    EXPECT_EQ(err.kind, "error");
    EXPECT_EQ(err.errorCode, ERROR_HTTP);
    EXPECT_EQ(err.internalCode, 404);
    EXPECT_EQ(d->pendingCount(), 0u);
}

TEST_F(DownloaderTest, AFinishedTransferIsSeenWaitingUntilTheFrameThatDeliversIt) {
    server.route("/one", {200, "1"});
    RefPtr<Downloader> mine(make());
    mine->release();
    // The second downloader starts nothing; it is there to show that a waiting result is not
    // reported by a downloader it does not belong to.
    RefPtr<Downloader> other(make());
    other->release();
    EXPECT_FALSE(mine->hasResultWaiting());
    mine->startDataTask(server.url("/one"));
    // No frame runs while waiting: the result is posted by the transfer thread, not delivered.
    ASSERT_TRUE(testsupport::waitUntil([&] { return mine->hasResultWaiting(); }, 30.0));
    EXPECT_FALSE(other->hasResultWaiting()) << "a result waits for its own downloader only";
    EXPECT_TRUE(outcomes.empty());
    step();
    EXPECT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(mine->hasResultWaiting());
}

TEST_F(DownloaderTest, TimeOutAndTooLarge) {
    testsupport::LoopbackHttpServer::Route hang;
    hang.hang = true;
    server.route("/hang", hang);
    testsupport::LoopbackHttpServer::Route big{200, std::string(64 * 1024, 'b')};
    big.noLength = true;
    // One chunk more than fit in the limit: if it were 10 chunks, 11 would be sent. With no length
    // announced, the excess has to be noticed while receiving.
    big.repeat = MAX_DATA_BYTES / (64 * 1024) + 1;
    server.route("/big", big);
    RefPtr<Downloader> d(make());
    d->release();
    EXPECT_DOUBLE_EQ(d->getConnectTimeout(), 10);
    EXPECT_DOUBLE_EQ(d->getTotalTimeout(), 30);
    // The oversized body runs under the default time-outs, so a slow sanitizer build cannot
    // turn the size failure into a time-out; only the hanging transfer gets the short one.
    RefPtr<Downloader> quick(make());
    quick->release();
    quick->setTimeouts(0.5, 0.5);
    quick->startDataTask(server.url("/hang"), "hang");
    d->startDataTask(server.url("/big"), "big");
    waitFor(2);
    ASSERT_EQ(outcomes.size(), 2u);
    for (const Outcome& o : outcomes) {
        EXPECT_EQ(o.kind, "error") << o.task.identifier;
        if (o.task.identifier == "hang") {
            EXPECT_EQ(o.errorCode, ERROR_NETWORK);
            // 28 is libcurl's CURLE_OPERATION_TIMEDOUT.
            EXPECT_EQ(o.internalCode, 28);
        } else {
            EXPECT_EQ(o.errorCode, ERROR_TOO_LARGE);
        }
    }
}

TEST_F(DownloaderTest, FileTasksLeaveTheFileAndNoTmp) {
    server.route("/pic.png", {200, "PNG!"});
    RefPtr<Downloader> d(make());
    d->release();
    d->startFileTask(server.url("/pic.png"), path("avatar_download_1.png"), "a");
    // No route exists for this path, so the server answers 404 and the task must end in an error
    // without leaving a file.
    d->startFileTask(server.url("/none.png"), path("avatar_download_2.png"), "b");
    waitFor(2);
    for (const Outcome& o : outcomes) EXPECT_EQ(o.kind, o.task.identifier == "a" ? "file" : "error");
    EXPECT_TRUE(fs::exists(path("avatar_download_1.png")));
    EXPECT_FALSE(fs::exists(path("avatar_download_1.png.tmp")));
    EXPECT_FALSE(fs::exists(path("avatar_download_2.png")));
    EXPECT_FALSE(fs::exists(path("avatar_download_2.png.tmp")));
}

TEST_F(DownloaderTest, RefusedWithoutAnyConnection) {
    RefPtr<Downloader> d(make());
    d->release();
    // Tasks 1 to 3 are refused for their scheme, the third although its target path is fine. Tasks
    // 4 to 6 have a good URL but a target outside the writable folder.
    d->startDataTask("file:///etc/passwd", "1");
    d->startDataTask("javascript:x", "2");
    d->startFileTask("file:///etc/passwd", path("p.png"), "3");
    d->startFileTask(server.url("/pic.png"), path("../escape.png"), "4");
    d->startFileTask(server.url("/pic.png"), "/etc/x.png", "5");
    // Resolves to one level above the writable folder, though it starts inside it; looking only at
    // the start of the path would let it through.
    d->startFileTask(server.url("/pic.png"), path("sub/../../up.png"), "6");
    // A refusal is not called back from inside the start call either; it waits for the next frame
    // like other results.
    EXPECT_TRUE(outcomes.empty());
    step();
    ASSERT_EQ(outcomes.size(), 6u);
    for (const Outcome& o : outcomes) {
        EXPECT_EQ(o.kind, "error") << o.task.identifier;
        EXPECT_EQ(o.errorCode, ERROR_REFUSED) << o.task.identifier;
    }
    // Tasks 4 to 6 name the running server, so a count of 0 proves that the path is checked before
    // anything is sent.
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(fs::exists(path("p.png")));
    // Also rules out a leftover "sub" folder or temporary file.
    EXPECT_TRUE(fs::is_empty(writable));
}

TEST_F(DownloaderTest, ReleasedMidTransferDeliversNothingAndLeavesNoTmp) {
    testsupport::LoopbackHttpServer::Route stall{200, std::string(4000, 's')};
    stall.stall = true;
    server.route("/stall", stall);
    // Kept as a raw pointer, so that the release() below drops the last reference while the
    // transfer is still open.
    Downloader* d = make();
    d->startFileTask(server.url("/stall"), path("x.png"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.requestCount() != 0; }, 30.0));
    ASSERT_EQ(server.requestCount(), 1);
    d->release();
    network::shutdown();  // joins the worker, so the abort has certainly happened
    // Frames run after the shutdown, so a result that was still queued would show up as an
    // outcome.
    testsupport::runFrames(3);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_FALSE(fs::exists(path("x.png.tmp")));
    EXPECT_FALSE(fs::exists(path("x.png")));
}

TEST_F(DownloaderTest, CallbackMayReleaseItsDownloaderAndStartTheNext) {
    auto scripted = std::make_shared<ScriptedTransport>();
    scripted->reply("http://s/1", 200, "one");
    scripted->reply("http://s/2", 200, "two");
    setTransport(scripted);
    Downloader* current = make();
    std::vector<std::string> bodies;
    // Declared before it is assigned, because the lambda refers to `handler` itself to install it
    // on the second downloader. It is captured by reference and so must outlive both downloaders'
    // callbacks.
    std::function<void(const DownloadTask&, std::vector<unsigned char>&)> handler;
    handler = [&](const DownloadTask&, std::vector<unsigned char>& data) {
        bodies.emplace_back(data.begin(), data.end());
        if (bodies.size() == 1) {
            // Drops the last reference to the downloader whose callback is running, so the
            // delivering code must cope with losing it in mid-call. Only the first reply does
            // this; the second is just recorded.
            current->release();  // the game releases the previous downloader as it starts the next
            current = make();
            current->onDataTaskSuccess = handler;
            current->startDataTask("http://s/2");
        }
    };
    current->onDataTaskSuccess = handler;
    current->startDataTask("http://s/1");
    testsupport::runFrames(3);
    EXPECT_EQ(bodies, (std::vector<std::string>{"one", "two"}));
    current->release();
}

TEST_F(DownloaderTest, ScriptedTransportAnswersFailsAndHangsByRule) {
    auto scripted = std::make_shared<ScriptedTransport>();
    scripted->reply("http://srv/?cmd=info", 200, "{\"a\":1}");
    // The last two arguments make this rule match by prefix and answer in the third frame.
    // "cmd=info" fits the prefix as well but gets the exact rule above; "cmd=map" has only this
    // one.
    scripted->reply("http://srv/?cmd=", 200, "prefix", 3, true);
    scripted->fail("http://srv/down", ERROR_NETWORK, 7, "couldn't connect");
    scripted->reply("http://srv/500", 500, "");
    scripted->hang("http://srv/hang");
    scripted->reply("http://img/p.png", 200, "IMG");
    setTransport(scripted);
    RefPtr<Downloader> d(make());
    d->release();
    d->startDataTask("http://srv/?cmd=info", "exact");
    d->startDataTask("http://srv/?cmd=map", "prefix");
    d->startDataTask("http://srv/down", "fail");
    d->startDataTask("http://srv/500", "500");
    d->startDataTask("http://srv/hang", "hang");
    d->startDataTask("http://srv/unknown", "unknown");
    d->startFileTask("http://img/p.png", path("p.png"), "file");

    // Entry i lists the identifiers delivered by step i, taken from the outcomes added since
    // `before`, so both the frame and the order within it are compared.
    std::vector<std::vector<std::string>> perFrame;
    for (int i = 0; i < 5; ++i) {
        const size_t before = outcomes.size();
        step();
        std::vector<std::string> ids;
        for (size_t k = before; k < outcomes.size(); ++k) ids.push_back(outcomes[k].task.identifier);
        perFrame.push_back(ids);
    }
    // Results without a delay arrive together in the first frame, in the order started. "prefix"
    // follows in the third, and "hang" does not appear at all.
    EXPECT_EQ(perFrame, (std::vector<std::vector<std::string>>{
                            {"exact", "fail", "500", "unknown", "file"}, {}, {"prefix"}, {}, {}}));
    auto find = [&](const char* id) {
        for (const Outcome& o : outcomes)
            if (o.task.identifier == id) return o;
        // An identifier that never arrived yields an empty Outcome, so the comparisons below fail
        // instead of reading past the end.
        return Outcome{};
    };
    EXPECT_EQ(find("exact").body, "{\"a\":1}");
    EXPECT_EQ(find("prefix").body, "prefix");
    EXPECT_EQ(find("fail").errorCode, ERROR_NETWORK);
    EXPECT_EQ(find("fail").internalCode, 7);
    EXPECT_EQ(find("500").errorCode, ERROR_HTTP);
    EXPECT_EQ(find("500").internalCode, 500);
    // A URL without a rule is answered as 404, so a forgotten rule shows up as an error rather
    // than a wait.
    EXPECT_EQ(find("unknown").internalCode, 404);
    EXPECT_EQ(find("file").kind, "file");
    std::ifstream in(path("p.png"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "IMG");
    EXPECT_FALSE(fs::exists(path("p.png.tmp")));
    // Requests are logged in starting order, whether or not a rule matched or an answer came.
    EXPECT_EQ(scripted->requestedUrls(),
              (std::vector<std::string>{"http://srv/?cmd=info", "http://srv/?cmd=map", "http://srv/down",
                                        "http://srv/500", "http://srv/hang", "http://srv/unknown",
                                        "http://img/p.png"}));
    EXPECT_EQ(d->pendingCount(), 1u);  // the hanging one
}

TEST_F(DownloaderTest, ShutdownDeliversNothingAfterwardsAndJoinsTheWorker) {
    server.route("/ok", {200, "x"});
    RefPtr<Downloader> d(make());
    d->release();
    d->startDataTask(server.url("/ok"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.requestCount() != 0; }, 30.0));
    // The outcome does not hang on this wait: a reply already queued must be discarded, and one
    // still on its way must be aborted.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the reply reach the queue
    network::shutdown();
    network::shutdown();
    testsupport::runFrames(3);
    EXPECT_TRUE(outcomes.empty());
    // This test installs no transport, so the current one should be the libcurl one. The cast
    // gives null for another type, which is checked before use.
    auto curl = std::dynamic_pointer_cast<CurlTransport>(currentTransport());
    ASSERT_NE(curl, nullptr);
    EXPECT_FALSE(curl->workerRunning());
}

}  // namespace
}  // namespace network
}  // namespace engine
