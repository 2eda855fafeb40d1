#include "support/dialogs/TopBarFixture.h"

#include "scenes/HeadsUpEvents.h"
#include "scenes/TopLayer.h"

void TopBarFixture::SetUp() {
    DialogFixture::SetUp();
    if (HasFatalFailure()) return;
    top_ = TopLayer::getInstance();
    ASSERT_NE(top_, nullptr);
    scene()->addChild(top_, 49);
    headsup::setListener([this](const char* kind, const std::string& text) { events_.emplace_back(kind, text); });
}

void TopBarFixture::TearDown() {
    headsup::setListener(nullptr);
    if (top_) {
        top_->setVisibleAll(false);
        wait(kSlide);
        // The layer and its boxes go with the scene's last reference.
        top_->removeFromParent();
        top_ = nullptr;
    }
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

std::vector<std::string> TopBarFixture::eventsOf(const std::string& kind) const {
    std::vector<std::string> texts;
    for (const auto& event : events_)
        if (event.first == kind) texts.push_back(event.second);
    return texts;
}
