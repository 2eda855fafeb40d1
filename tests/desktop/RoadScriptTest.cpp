#include "desktop/TouchScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using desktop::ScriptedTouch;

TEST(RoadScript, ReadsTheSetUpAndLevelPlayLinesAndRefusesTheirMisspelledForms) {
    std::vector<ScriptedTouch> lines;
    std::string error;
    ASSERT_TRUE(desktop::parseTouchScript("0 setup road\n12.5 play-level\n", lines, error)) << error;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].phase, ScriptedTouch::Phase::Setup);
    EXPECT_EQ(lines[0].image, "road");
    EXPECT_EQ(lines[1].phase, ScriptedTouch::Phase::PlayLevel);
    EXPECT_DOUBLE_EQ(lines[1].time, 12.5);

    const char* const bad[] = {"0 setup\n", "0 setup shop\n", "0 setup road now\n", "1 play-level 2\n"};
    for (const char* text : bad) {
        EXPECT_FALSE(desktop::parseTouchScript(text, lines, error)) << text;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

}  // namespace
