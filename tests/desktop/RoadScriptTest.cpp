/*
 * Tests the desktop host's touch scripts at two levels: the parser on short texts, and the whole
 * program run as a child process. eventsOf turns a run's output into a list of event lines, and
 * lineWith picks the first one holding a given text. The second test runs the program twice over
 * one scratch folder, and the order matters, because the second run is checked against what the
 * first one stored.
 */
#include "desktop/TouchScript.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tools/testsupport/ScratchFolder.h"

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

// The event lines of one run of the desktop host over `writable`, bounded by its own budget and
// by `timeout` on the wall clock; "" lines when the program did not end with 0.
std::vector<std::string> eventsOf(const std::string& args, const std::string& writable, int& exitCode) {
    const char* data = std::getenv("GAME_TEST_DATA");
    std::vector<std::string> events;
    exitCode = -1;
    if (data == nullptr) return events;
    // popen hands over standard output alone, so 2>&1 is needed for log lines written to standard
    // error.
    const std::string command = std::string("timeout 280 ") + DESKTOP_PROGRAM + " --data " + data + " --writable " +
                                writable + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return events;
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = pclose(pipe);
    // A child ended by a signal has no exit status and is reported as -1, like a run that never
    // started.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(output);
    std::string line;
    const std::string prefix = "D/desktop: ";
    while (std::getline(lines, line)) {
        // The size check keeps the index inside the line, and the cast is there because isdigit is
        // undefined for negative char values.
        if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() && std::isdigit(static_cast<unsigned char>(line[prefix.size()]))) {
            events.push_back(line.substr(prefix.size()));
        }
    }
    return events;
}

std::string lineWith(const std::vector<std::string>& events, const std::string& text) {
    for (const std::string& e : events) {
        if (e.find(text) != std::string::npos) return e;
    }
    return "";
}

TEST(RoadScript, ASecondRunOverTheTourFolderBootsWithTheStarsAndLivesTheTourLeft) {
    testsupport::ScratchFolder scratch("road-twice");
    int exitCode = -1;
    // The tour through both levels: level 1 won, level 2 lost, back on the map.
    const std::vector<std::string> tour =
        eventsOf(std::string("--script ") + DESKTOP_TOUR + " --seconds 52", scratch / "w", exitCode);
    ASSERT_EQ(exitCode, 0);
    EXPECT_NE(lineWith(tour, " stars none"), "") << "the tour starts from an empty store";
    const std::string won = lineWith(tour, " result win stars ");
    ASSERT_NE(won, "");
    ASSERT_NE(lineWith(tour, " result lose stars 0"), "");
    // The searched text is 18 characters long, so this takes the single character after it, the
    // star count.
    const std::string stars = won.substr(won.find(" result win stars ") + 18, 1);

    // No script is given here, so the level, lives and stars checked below come from the folder
    // the tour wrote.
    const std::vector<std::string> again = eventsOf("--frames 5", scratch / "w", exitCode);
    ASSERT_EQ(exitCode, 0);
    EXPECT_NE(lineWith(again, " state level 2, lives 4,"), "") << lineWith(again, " state ");
    EXPECT_NE(lineWith(again, " stars 1:" + stars), "") << lineWith(again, " stars ");
}

}  // namespace
