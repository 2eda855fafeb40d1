#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/testsupport/ScratchFolder.h"

namespace {

struct HostRun {
    int exitCode = -1;
    std::vector<std::string> events;  // the event lines, without the log prefix
};

// Runs the desktop host on the demo data with `args`; a run is bounded by its own frame budget
// and by `timeout` on the wall clock.
HostRun runProgram(const std::string& args, const std::string& writable) {
    const char* data = std::getenv("GAME_TEST_DATA");
    HostRun run;
    if (data == nullptr) return run;
    const std::string command =
        std::string("timeout 120 ") + DESKTOP_PROGRAM + " --data " + data + " --writable " + writable + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(output);
    std::string line;
    const std::string prefix = "D/desktop: ";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        line = line.substr(prefix.size());
        // Event lines start with the frame number; the host's own notes do not.
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') run.events.push_back(line);
    }
    return run;
}

// The tour with extra arguments.
HostRun runHost(const std::string& args, const std::string& writable) {
    return runProgram(std::string("--script ") + DESKTOP_TOUR + " --seconds 40 " + args, writable);
}

std::string kindOf(const std::string& event) {
    std::istringstream fields(event);
    std::string frame, time, kind;
    fields >> frame >> time >> kind;
    return kind;
}

std::vector<std::string> withKind(const HostRun& run, const std::string& kind) {
    std::vector<std::string> found;
    for (const auto& e : run.events) {
        if (kindOf(e) == kind) found.push_back(e.substr(e.find(kind)));
    }
    return found;
}

TEST(DesktopTour, BootsThroughTheSplashToHomeAndStaysOnTheMap) {
    testsupport::ScratchFolder scratch("tour");
    // The tour's own budget, as ./run plays it.
    const HostRun run = runHost("--seconds 16", scratch / "w");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(withKind(run, "launch"), (std::vector<std::string>{"launch design 1080x1920"}));
    EXPECT_EQ(withKind(run, "scene"), (std::vector<std::string>{"scene 0 splash", "scene 1 home", "scene 2 map"}));
    EXPECT_EQ(withKind(run, "loading").size(), 7u);
    EXPECT_EQ(withKind(run, "ready").size(), 1u);
    const std::vector<std::string> host = withKind(run, "host");
    ASSERT_GE(host.size(), 3u);
    EXPECT_EQ(host[0].rfind("host actionType \"3\"", 0), 0u) << host[0];
    EXPECT_EQ(host[1], "host setEnableAdmob \"1\"");
    EXPECT_EQ(host[2], "host startLoadAllFriend");
    std::vector<std::string> types;
    for (const auto& r : withKind(run, "request")) types.push_back(r.substr(8, r.find(' ', 8) - 8));
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(types.begin(), types.begin() + 4),
              (std::vector<std::string>{"request_inapp", "request_newgame", "request_information", "request_sending"}));
    EXPECT_NE(std::find(host.begin(), host.end(), "host loginFacebook"), host.end()) << "the home screen's login";
    for (const auto& e : run.events) EXPECT_EQ(e.find("key="), std::string::npos) << e;
    // The map asks for a full refresh of its own once it is up, and the run ends on it.
    size_t mapLine = run.events.size();
    for (size_t i = 0; i < run.events.size(); ++i) {
        if (run.events[i].find(" scene 2 map") != std::string::npos) mapLine = i;
    }
    ASSERT_LT(mapLine, run.events.size());
    bool refreshed = false;
    for (size_t i = mapLine; i < run.events.size(); ++i) {
        refreshed = refreshed || run.events[i].find("request request_information") != std::string::npos;
    }
    EXPECT_TRUE(refreshed);
    // The promotion's reply comes first and opens its box by itself; both panels slide in.
    EXPECT_EQ(withKind(run, "map"), (std::vector<std::string>{"map box BoxNewGame opened by itself",
                                                              "map panel gift-combo slid in to (300, 1320)",
                                                              "map panel new-game slid in to (300, 1520)"}));
}

TEST(DesktopTour, OfflineSendsNothingAndReachesTheSameScreens) {
    testsupport::ScratchFolder scratch("tour-offline");
    const HostRun run = runHost("--offline --until \" scene 2 \"", scratch / "w");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(withKind(run, "request").empty());
    EXPECT_EQ(withKind(run, "scene"), (std::vector<std::string>{"scene 0 splash", "scene 1 home", "scene 2 map"}));
}

TEST(DesktopTour, TheSameSeedPrintsTheSameLinesAndThePackedTreeToo) {
    testsupport::ScratchFolder scratch("tour-twice");
    // Up to level 1 entered from the map: the login, the map's promotion and the level box's
    // leaderboard with its pictures, whose downloads run on threads of their own.
    const HostRun first = runHost("--seed 7 --until \" scene 3 \"", scratch / "a");
    const HostRun second = runHost("--seed 7 --until \" scene 3 \"", scratch / "b");
    const char* data = std::getenv("GAME_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const HostRun packed = runHost(std::string("--seed 7 --data ") + data + "-packed --until \" scene 3 \"", scratch / "c");
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_FALSE(first.events.empty());
    EXPECT_FALSE(withKind(first, "request").empty());
    EXPECT_EQ(first.events, second.events);
    EXPECT_EQ(packed.events, first.events);
}

struct PlayCase {
    int level;
    bool entered;
    const char* tap;  // the map line of the node's tap
};

void PrintTo(const PlayCase& c, std::ostream* out) { *out << "level " << c.level; }

class DesktopPlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(DesktopPlay, TapsTheLevelsNodeOnTheMapAndEntersItThroughTheBoxsPlay) {
    const PlayCase c = GetParam();
    testsupport::ScratchFolder scratch("play");
    const HostRun run = runProgram("--offline --seconds 2 --play " + std::to_string(c.level), scratch / "w");
    ASSERT_EQ(run.exitCode, c.entered ? 0 : 1);
    const std::vector<std::string> scenes = withKind(run, "scene");
    std::vector<std::string> expected{"scene 0 splash", "scene 1 home", "scene 2 map"};
    if (c.entered) expected.push_back("scene 3 level");
    EXPECT_EQ(scenes, expected);
    EXPECT_EQ(withKind(run, "map"), std::vector<std::string>{c.tap});
    const std::vector<std::string> boxes = withKind(run, "dialog");
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "dialog BoxMissionMap shown"), c.entered ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, DesktopPlay,
                         ::testing::Values(PlayCase{1, true, "map level 1 tapped"},
                                           PlayCase{50, false, "map level 50 tapped, locked"}));

// No --seed: the default seed must seed the shared random engine as a given one would; a level
// entered from the map draws from it, so an unseeded engine parts two plays within their first moves.
TEST(DesktopPlayFromMap, TwoAutoplayedRunsWithTheDefaultSeedPrintTheSameLines) {
    testsupport::ScratchFolder scratch("play-twice");
    const HostRun first = runProgram("--offline --play 1 --autoplay", scratch / "a");
    const HostRun second = runProgram("--offline --play 1 --autoplay", scratch / "b");
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_FALSE(withKind(first, "sound").empty());
    EXPECT_EQ(first.events, second.events);
}

TEST(DesktopTour, ALandscapeFrameRunsInPortrait) {
    testsupport::ScratchFolder scratch("tour-landscape");
    const HostRun run = runHost("--offline --size 1920x1080 --frames 5 --seconds 0", scratch / "w");
    EXPECT_EQ(withKind(run, "launch"), (std::vector<std::string>{"launch design 1080x1920"}));
}

TEST(DesktopTour, UntilFailsWhenItsTextNeverComes) {
    testsupport::ScratchFolder scratch("tour-until");
    const HostRun run = runHost("--offline --seconds 2 --until \"no such event\"", scratch / "w");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.events.empty());
}

}  // namespace
