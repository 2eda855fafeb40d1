// Test helpers for everything that runs on the engine: a fixture with fresh engine state and
// functions that drive frames.
#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace testsupport {

constexpr float kFrameTime = 1.0f / 60.0f;

// Resets every engine singleton (engine/app/TestReset.h: all but the file layer and the
// settings store, which the fixtures that set up files own), installs a 1080 x 1920 GL view
// with that design resolution, runs a fresh empty scene, seeds the shared random engine with
// 5489 and captures the log. Tearing down resets the engine again.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Scene* scene() const;
    engine::testing::LogCapture& logs() { return *logs_; }

private:
    std::unique_ptr<engine::testing::LogCapture> logs_;
};

// Runs n frames of dt each.
void runFrames(int n, float dt = kFrameTime);
// Runs frames until the accumulated time reaches `seconds`; returns the number run.
int runFor(double seconds, float dt = kFrameTime);
// Runs frames of dt until the predicate holds (checked before each frame), for waits on other
// threads; fails the calling test when wallSeconds of real time pass first. Real time, because
// empty frames run so fast that any frame budget can pass before a thread is scheduled at all.
// Returns whether the predicate came true.
bool runUntil(const std::function<bool()>& predicate, double wallSeconds, float dt = kFrameTime);
// Waits without running frames until the predicate holds; fails the calling test when
// wallSeconds of real time pass first. Returns whether the predicate came true.
bool waitUntil(const std::function<bool()>& predicate, double wallSeconds);

}  // namespace testsupport
