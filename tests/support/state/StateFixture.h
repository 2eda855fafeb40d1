// A fresh game state per test: its own writable folder and resource folder, its own settings
// store, an injected wall clock, a seeded random engine, recording hooks and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "level_driver/StateWorld.h"
#include "support/engine/EngineFixture.h"

class DatabaseController;

class StateFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rebuilds every game-state singleton over the same store, as a restart does.
    void restart();

    // The injected wall clock, in milliseconds since the epoch.
    void setNow(double ms) { now_ = static_cast<int64_t>(ms); }
    void advanceMinutes(double minutes) { now_ += static_cast<int64_t>(minutes * 60000); }
    double now() const { return static_cast<double>(now_); }

    DatabaseController* db();

    // The visible size in design points becomes 1080 x height.
    void setVisibleHeight(float height);

    // The stored text under a logical settings name, exactly as in the store.
    std::string raw(const std::string& logicalName);
    bool hasStored(const std::string& logicalName);

    // Writes a resource the file layer finds under `name`.
    void writeResource(const std::string& name, const std::string& bytes);
    std::string resourceFolder() const { return folder_ + "/res/Resources_encrytion/"; }

    std::string folder_;
    std::vector<std::string> calls;  // one entry per recorded hook call

private:
    leveldriver::StateWorld world_;
    int64_t now_ = 0;
};
