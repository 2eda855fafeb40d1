/*
 * Boots a whole game as far as its home screen for top bar tests, then gives them the calls the
 * host received and the database controller. boot() must succeed before hostCalls() is used, as
 * that reads the running game.
 */
#include "support/dialogs/BootedTopBarFixture.h"

#include <utility>

#include "scenes/HeadsUpEvents.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "support/dialogs/HostCalls.h"

void BootedTopBarFixture::TearDown() {
    // The listener is registered outside the fixture and would otherwise outlive the test.
    headsup::setListener(nullptr);
}

void BootedTopBarFixture::boot(testsupport::BootSettings settings) {
    game_ = std::make_unique<testsupport::BootHarness>(std::move(settings));
    ASSERT_TRUE(game_->boot());
    ASSERT_TRUE(game_->runUntilScreen(SCENE_HOME));
    top_ = TopLayer::getInstance();
    ASSERT_NE(top_, nullptr);
}

std::vector<engine::host::HostCall> BootedTopBarFixture::hostCalls(const std::string& method) {
    return testsupport::hostCallsTo(game_->host(), method);
}

DatabaseController* BootedTopBarFixture::db() {
    return DatabaseController::getInstance();
}
