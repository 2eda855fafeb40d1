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
// Runs frames until the predicate holds (checked before each frame); fails the calling test
// when maxSeconds of frame time pass first. Returns whether the predicate came true.
bool runUntil(const std::function<bool()>& predicate, double maxSeconds, float dt = kFrameTime);

}  // namespace testsupport
