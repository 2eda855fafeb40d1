// The whole game booted to the home screen, with the top bar the root node put on it, for the
// boxes whose ways run through the root's screen changes, the fake server or the purchase layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bridge/InProcessHost.h"
#include "support/scenes/BootHarness.h"

class DatabaseController;
class TopLayer;

class BootedTopBarFixture : public ::testing::Test {
protected:
    // Longer than either slide of the top bar's boxes.
    static constexpr double kSlide = 0.35;

    void TearDown() override;

    // Boots with `settings` until the home screen runs, then takes the top bar.
    void boot(testsupport::BootSettings settings = testsupport::BootSettings());
    // The calls the host stand-in received for `method`, oldest first.
    std::vector<engine::host::HostCall> hostCalls(const std::string& method);
    static DatabaseController* db();

    std::unique_ptr<testsupport::BootHarness> game_;
    TopLayer* top_ = nullptr;
};
