// The thread helper: system threads run their own copies, the UI thread runs in the next frame.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "support/engine/EngineFixture.h"
#include "toolkit/WThread.h"

namespace {

class ThreadTest : public testsupport::EngineFixture {};

TEST_F(ThreadTest, SystemThreadsRunTheirOwnCopiesAndNothingWaits) {
    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        int ran = 0;
    };
    auto shared = std::make_shared<Shared>();
    auto work = [shared] {
        std::lock_guard<std::mutex> lock(shared->m);
        ++shared->ran;
        shared->cv.notify_all();
    };
    {
        WThread thread;
        thread.runOnGLThread(work);
        thread.runOnGLThread(work);
    }  // destroyed while the threads may still run
    std::unique_lock<std::mutex> lock(shared->m);
    const bool both = shared->cv.wait_for(lock, std::chrono::seconds(30), [&] { return shared->ran == 2; });
    EXPECT_TRUE(both);
}

TEST_F(ThreadTest, UiThreadRunsInTheNextFrame) {
    WThread thread;
    int ran = 0;
    thread.runOnUIThread([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    testsupport::runFrames(1);
    EXPECT_EQ(ran, 1);
    testsupport::runFrames(1);
    EXPECT_EQ(ran, 1);
}

}  // namespace
