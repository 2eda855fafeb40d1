// The game state wired to the fake server and the host stand-in, over the generated demo data
// (pictures, fonts, the text table), with the loading flag cleared as the splash leaves it and
// a plain node on the running scene to hold the boxes under test.
#pragma once

#include <string>

#include "support/state/ServicesFixture.h"

class DialogFixture : public ServicesFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds `box` to the stage at the screen centre.
    void stage(engine::Node* box);
    // Frames of 1/60 s until `seconds` of frame time have passed.
    static void wait(double seconds);
    // One-shot effects played with that file name since the last clear.
    static int soundsPlayed(const std::string& name);
    static void clearSounds();
    // The same key's text in the table for the rest of the test.
    void setText(const std::string& key, const std::string& text);

    engine::Node* stage_ = nullptr;
};
