// The dialog fixture with the real top bar and notification layer on the running scene where
// the root node puts them, so boxes are shown and hidden by their setters and slide in and out
// as in the game, and with what the heads-up listener is told recorded.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/dialogs/DialogFixture.h"

class NotificationLayer;
class TopLayer;

class TopBarFixture : public DialogFixture {
protected:
    // Longer than a box's slide in or out.
    static constexpr double kSlide = 0.35;

    void SetUp() override;
    void TearDown() override;

    using Setter = void (TopLayer::*)(const bool&, const bool&);
    // The box's setter with (visible, false), then the frames of its slide.
    void showBox(Setter setter);
    void hideBox(Setter setter);
    // Takes both layers off the scene at once, boxes and all, as a screen change does; the
    // frame after lets the autorelease pool free them.
    void removeLayers();
    // The texts the heads-up listener was told under `kind`, oldest first.
    std::vector<std::string> eventsOf(const std::string& kind) const;
    // How often the listener was told "`box` shown".
    int timesShown(const std::string& box) const;
    // Forgets what was told under `kind`, so a later look sees only what came after.
    void forgetEvents(const std::string& kind);

    TopLayer* top_ = nullptr;
    NotificationLayer* notes_ = nullptr;
    std::vector<std::pair<std::string, std::string>> events_;
};
