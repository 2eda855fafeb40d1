/*
 * Puts the top bar and notification layer on the running scene and records heads-up events as
 * (kind, text) pairs in events_. Showing or hiding a box calls its setter and then runs 0.35 s of
 * frames, so the slide is over on return. The event queries filter that record.
 */
#include "support/dialogs/TopBarFixture.h"

#include <algorithm>

#include "scenes/HeadsUpEvents.h"
#include "scenes/NotificationLayer.h"
#include "scenes/TopLayer.h"
#include "support/engine/EngineFixture.h"

void TopBarFixture::SetUp() {
    DialogFixture::SetUp();
    // A fatal assertion only leaves the base's SetUp, so its failure has to be checked here.
    if (HasFatalFailure()) return;
    top_ = TopLayer::getInstance();
    notes_ = NotificationLayer::getInstance();
    ASSERT_TRUE(top_ && notes_);
    scene()->addChild(top_, 49);
    scene()->addChild(notes_, 50);
    headsup::setListener([this](const char* kind, const std::string& text) { events_.emplace_back(kind, text); });
}

void TopBarFixture::TearDown() {
    // The listener captures this fixture, so it is dropped first; the hiding below is no longer
    // recorded.
    headsup::setListener(nullptr);
    if (top_) {
        top_->setVisibleAll(false);
        wait(kSlide);
    }
    // The layers and their boxes go with the scene's last reference.
    removeLayers();
    DialogFixture::TearDown();
}

void TopBarFixture::showBox(Setter setter) {
    (top_->*setter)(true, false);
    wait(kSlide);
}

void TopBarFixture::hideBox(Setter setter) {
    (top_->*setter)(false, false);
    wait(kSlide);
}

void TopBarFixture::removeLayers() {
    if (top_) top_->removeFromParent();
    if (notes_) notes_->removeFromParent();
    testsupport::runFrames(1);
    // Cleared so that TearDown, after a test has called this itself, skips the layers.
    top_ = nullptr;
    notes_ = nullptr;
}

std::vector<std::string> TopBarFixture::eventsOf(const std::string& kind) const {
    std::vector<std::string> texts;
    for (const auto& event : events_)
        if (event.first == kind) texts.push_back(event.second);
    return texts;
}

int TopBarFixture::timesShown(const std::string& box) const {
    const std::vector<std::string> dialogs = eventsOf("dialog");
    return static_cast<int>(std::count(dialogs.begin(), dialogs.end(), box + " shown"));
}

void TopBarFixture::forgetEvents(const std::string& kind) {
    events_.erase(
        std::remove_if(events_.begin(), events_.end(), [&](const auto& event) { return event.first == kind; }),
        events_.end());
}
