// The player marker: where it stands, the one-level walk to a newly opened level, the input
// lock that walk holds through the curtain, and the level box the next-level choice opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioLog.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "MapVisit.h"
#include "scenes/BaseScene.h"
#include "scenes/MapItem.h"
#include "scenes/MapScene.h"
#include "state/DatabaseController.h"
#include "state/StoredSettings.h"
#include "toolkit/WSprite.h"

namespace {

// Each test stores a preset, boots a MapVisit and lets the real root change to the map, then reads
// the marker, the event dispatcher's switch and the level box at chosen moments. Those moments are
// counted from the frame mapAppears() returns, and runTo() plays frames up to them, because the
// walk, the input lock and the opening of the box all hang on the same three seconds. The stored
// marker level and the next-level choice must be set before the map is entered.
const engine::Vec2 kMarkerOffset(50.0f, 30.0f);

bool inputOn() { return engine::Director::getInstance()->getEventDispatcher()->isEnabled(); }

// Searches all effects heard so far, so a test clears the audio log just before the step it asks
// about.
bool heard(const MapVisit& visit, const std::string& sound) {
    const auto played = visit.effects();
    return std::find(played.begin(), played.end(), sound) != played.end();
}

struct MarkerCase {
    int marker;    // stored marker level
    int unlocked;  // newest level
    int start;     // where the marker stands on entry
    // True when the marker starts one level below the newest and has to catch up.
    bool walks;
};

// Lets a failing case name its levels in the test output; it must stay in the struct's namespace
// to be found.
void PrintTo(const MarkerCase& c, std::ostream* out) { *out << "marker " << c.marker << ", unlocked " << c.unlocked; }

class MapMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MapMarker, StandsWhereTheStoreSaysAndWalksAtMostOneLevel) {
    const MarkerCase c = GetParam();
    MapPreset preset = MapPreset::upTo(c.unlocked, c.marker);
    // Stars go to the levels below the newest, so the level a walk starts from has some to fly in.
    for (int level = 1; level < c.unlocked; ++level) preset.stars[level] = 3;
    MapVisit visit(preset);
    // Booted in two steps so the log can be cleared between the home screen and the map.
    ASSERT_TRUE(visit.bootToHome());
    engine::audio::AudioLog::getInstance()->clear();
    visit.game.root()->changeScene(SCENE_MAP);
    ASSERT_TRUE(visit.game.runUntilScreen(SCENE_MAP, 5.0));
    const WSprite* marker = visit.map()->getMarker();
    ASSERT_NE(marker, nullptr);
    // Read on arrival, before the walk has moved the marker. A stored 5 with level 9 open starts
    // at 8: the gap shrinks to one level.
    EXPECT_EQ(marker->getPosition(), visit.node(c.start)->getPosition() + kMarkerOffset);
    EXPECT_EQ(heard(visit, "snd_new_target.mp3"), c.walks);
    if (c.walks) {
        // The stars of the level just won fly in from nothing.
        const WSprite* star = visit.node(c.start)->getStar(0);
        ASSERT_NE(star, nullptr);
        EXPECT_LT(star->getScale(), 1.0f);
    }
    visit.game.runFor(3.5);
    EXPECT_EQ(marker->getPosition(), visit.node(c.unlocked)->getPosition() + kMarkerOffset);
    if (c.walks) {
        EXPECT_EQ(visit.node(c.start)->getStar(0)->getScale(), 1.0f);
        EXPECT_EQ(DatabaseController::getInstance()->getLastTarget(), c.unlocked);
    }
    // Only a walk writes the store: 5 becomes 9, while 12 stays 12 although the marker stands on
    // 9. The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(stored::getInt("VL_TARGET_LAST", -1), c.walks ? c.unlocked : c.marker);
    EXPECT_TRUE(inputOn());
}

// In order: nothing stored yet, a marker far behind, one level behind, level with the newest, and
// ahead of it.
INSTANTIATE_TEST_SUITE_P(Table, MapMarker,
                         ::testing::Values(MarkerCase{0, 1, 1, false}, MarkerCase{5, 9, 8, true},
                                           MarkerCase{8, 9, 8, true}, MarkerCase{9, 9, 9, false},
                                           MarkerCase{12, 9, 9, false}));

// Time of the first frame whose current screen is the map (the curtain is still closed).
double mapAppears(MapVisit& visit) {
    visit.game.root()->changeScene(SCENE_MAP);
    visit.game.runUntil([&] { return visit.map() != nullptr; }, 3.0);
    return visit.game.frameTime();
}

void runTo(MapVisit& visit, double time) {
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    // The limit is the time left plus one second.
    visit.game.runUntil([&] { return visit.game.frameTime() >= time - 1e-6; }, time - visit.game.frameTime() + 1.0);
}

TEST(MapWalkLock, TapsReachNothingUntilThreeSecondsAfterTheMapAppears) {
    MapVisit visit(MapPreset::upTo(9, 5));
    ASSERT_TRUE(visit.bootToHome());
    const double shown = mapAppears(visit);
    ASSERT_NE(visit.map(), nullptr);
    // Level 8 is open, so it is the lock that keeps the box away; 2.9 here and 3.1 below close in
    // on its end from both sides.
    for (const double after : {1.0, 2.0, 2.9}) {
        runTo(visit, shown + after);
        EXPECT_FALSE(inputOn()) << after << " s after the map appeared";
        visit.tapLevel(8);
        visit.game.frame();
        EXPECT_FALSE(visit.boxShown()) << after << " s after the map appeared";
    }
    runTo(visit, shown + 3.1);
    EXPECT_TRUE(inputOn());
    visit.tapLevel(8);
    visit.game.frame();
    EXPECT_TRUE(visit.boxShown()) << "a tap 3.1 s after the map appeared";
}

TEST(MapWalkLock, LeavingTheMapMidWalkLetsItGoAndTheCurtainGivesInputBack) {
    MapVisit visit(MapPreset::upTo(9, 5));
    ASSERT_TRUE(visit.bootToHome());
    const double shown = mapAppears(visit);
    // Holding a reference keeps the map alive after it is left, so its count can still be read.
    engine::RefPtr<MapScene> held(visit.map());
    ASSERT_TRUE(held);
    runTo(visit, shown + 1.5);
    ASSERT_FALSE(inputOn()) << "the walk holds the input";
    visit.game.root()->changeScene(SCENE_HOME);
    ASSERT_TRUE(visit.game.runUntilScreen(SCENE_HOME, 3.0));
    // Runs to at least 4.5 s after the map appeared, past the moment the walk would have ended by
    // itself.
    visit.game.runFor(3.0);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(held->referenceCount(), 1u) << "nothing but this test holds the map it left";
    EXPECT_EQ(held->getParent(), nullptr);
}

class MapNextLevel : public ::testing::TestWithParam<bool> {};

TEST_P(MapNextLevel, TheNewLevelsBoxOpensByItselfAtTheWalksEndOnlyWhenTheNextLevelWasChosen) {
    const bool next = GetParam();
    MapVisit visit(MapPreset::upTo(9, 8));
    ASSERT_TRUE(visit.bootToHome());
    DatabaseController* state = DatabaseController::getInstance();
    // Set before the map is entered; the walk's end reads it and clears it, whichever way it was
    // set.
    state->setNexting(next);
    const double shown = mapAppears(visit);
    runTo(visit, shown + 2.9);
    EXPECT_FALSE(visit.boxShown());
    EXPECT_EQ(state->getNexting(), next) << "read only at the walk's end";
    runTo(visit, shown + 3.2);
    EXPECT_EQ(visit.boxShown(), next);
    EXPECT_FALSE(state->getNexting());
    if (next) {
        EXPECT_EQ(state->getPlayTarget(), 9);
    }
    // Looks again later, so a box that opened late or closed by itself would show.
    runTo(visit, shown + 5.0);
    EXPECT_EQ(visit.boxShown(), next);
}

INSTANTIATE_TEST_SUITE_P(Choice, MapNextLevel, ::testing::Bool());

TEST(MapRefresh, ARaisedNewestLevelReDressesTheNodesAndWalksTheMarker) {
    MapPreset preset = MapPreset::upTo(9, 9);
    for (int level = 1; level < 9; ++level) preset.stars[level] = 2;
    MapVisit visit(preset);
    ASSERT_TRUE(visit.enter());
    ASSERT_EQ(visit.node(10)->getType(), 4);
    engine::audio::AudioLog::getInstance()->clear();
    // The stars and the newest level change while the map is on screen; updateMap() then has to
    // bring nodes and marker in line without a change of scene.
    DatabaseController* state = DatabaseController::getInstance();
    state->setStar(9, 3);
    state->setNowTarget(10, false);
    visit.game.root()->updateMap();
    EXPECT_EQ(visit.node(10)->getType(), 2);
    EXPECT_FALSE(visit.node(10)->getShowStar());
    EXPECT_TRUE(visit.node(9)->getShowStar());
    EXPECT_EQ(visit.node(9)->getNumberStar(), 3);
    EXPECT_TRUE(heard(visit, "snd_new_target.mp3"));
    // Long enough for the walk from 9 to 10 and for the input to come back, which the tap below
    // needs.
    visit.game.runFor(3.5);
    EXPECT_EQ(visit.map()->getMarker()->getPosition(), visit.node(10)->getPosition() + kMarkerOffset);
    EXPECT_TRUE(inputOn());
    visit.tapLevel(10);
    visit.game.frame();
    EXPECT_TRUE(visit.boxShown()) << "the new level takes taps";
}

}  // namespace
