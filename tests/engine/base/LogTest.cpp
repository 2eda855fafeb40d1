/*
 * Checks the two ways to observe log output: a sink that receives level, tag and text, and a
 * scoped LogCapture that collects formatted lines. Both see a line when both are installed.
 * Captures nest, and the innermost one takes the lines until its scope ends.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using engine::LogLevel;
using engine::testing::LogCapture;

TEST(Log, CaptureHoldsExactFormattedLinesAndSinkSeesLevelAndTag) {
    struct Seen { LogLevel level; std::string tag, text; };
    std::vector<Seen> seen;
    engine::setLogSink([&](LogLevel level, const std::string& tag, const std::string& text) {
        seen.push_back({level, tag, text});
    });
    {
        LogCapture capture;
        engine::log("D1: %.2f %.2f", 1.0, 2.5);
        engine::logTagged("main", "Error 'checkTextureFile': %s", "a.png");
        // A text this long would be cut short by formatting into a small fixed buffer.
        engine::logAt(LogLevel::Error, "net", "%s", std::string(5000, 'x').c_str());

        ASSERT_EQ(capture.lines().size(), 3u);
        EXPECT_EQ(capture.lines()[0], "D1: 1.00 2.50");
        EXPECT_TRUE(capture.contains("Error 'checkTextureFile': a.png"));
        EXPECT_EQ(capture.lines()[2].size(), 5000u) << "no length limit";
    }
    // The sink refers to the local vector seen, so it has to be removed before the test returns.
    engine::setLogSink(nullptr);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].level, LogLevel::Debug);
    EXPECT_EQ(seen[1].tag, "main");
    EXPECT_EQ(seen[2].level, LogLevel::Error);
}

TEST(Log, NestedCapturesRestoreTheOuterOneAndLinesFromThreadsAreWhole) {
    LogCapture outer;
    {
        LogCapture inner;
        engine::log("inner");
        EXPECT_EQ(inner.count("inner"), 1);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 250; ++i) engine::log("thread %d line %d", t, i);
        });
    }
    // Joining first makes the count final: 4 threads with 250 lines each give 1000.
    for (auto& thread : threads) thread.join();
    EXPECT_FALSE(outer.contains("inner"));
    EXPECT_EQ(outer.lines().size(), 1000u);
    EXPECT_TRUE(outer.contains("thread 3 line 249"));
}

}  // namespace
