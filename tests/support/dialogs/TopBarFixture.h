// The dialog fixture with the real top bar on the running scene where the root node puts it, so
// boxes are shown and hidden by their setters and slide in and out as in the game, and with
// what the heads-up listener is told recorded.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/dialogs/DialogFixture.h"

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
    // The texts the heads-up listener was told under `kind`, oldest first.
    std::vector<std::string> eventsOf(const std::string& kind) const;

    TopLayer* top_ = nullptr;
    std::vector<std::pair<std::string, std::string>> events_;
};
