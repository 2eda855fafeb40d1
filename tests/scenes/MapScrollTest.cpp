// Scrolling the map: centring on the newest level, drags and flings under the map's fixed step,
// and which nodes and tiles are drawn around the screen.
#include <gtest/gtest.h>

#include "desktop/GameBoot.h"
#include "dialogs/BoxHelp.h"
#include "dialogs/BoxInviteSmall.h"
#include "dialogs/BoxMail.h"
#include "dialogs/BoxMissionMap.h"
#include "dialogs/BoxPokeFriend.h"
#include "dialogs/BoxPokeList.h"
#include "dialogs/BoxSendLive.h"
#include "engine/director/Director.h"
#include "engine/ui/ScrollView.h"
#include "MapVisit.h"
#include "scenes/MapItem.h"
#include "scenes/MapScene.h"
#include "scenes/TopLayer.h"
#include "support/engine/TouchDriver.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

namespace {

struct CentringCase {
    int unlocked;
    int width;
    int height;
    bool top;  // true: clamped at the top, false: at the bottom
};

void PrintTo(const CentringCase& c, std::ostream* out) {
    *out << "level " << c.unlocked << " at " << c.width << "x" << c.height;
}

class MapCentring : public ::testing::TestWithParam<CentringCase> {};

// A level at either end of the path cannot be brought to the middle of the screen without showing
// space beyond the map, so the view must stop exactly at the map's edge.
TEST_P(MapCentring, TheFirstAndTheLastLevelClampTheMapAtItsEnds) {
    const CentringCase c = GetParam();
    MapPreset preset = MapPreset::upTo(c.unlocked, c.unlocked);
    preset.width = c.width;
    preset.height = c.height;
    MapVisit visit(preset);
    ASSERT_TRUE(visit.enter());
    const engine::ScrollView* view = visit.map()->getScrollView();
    const float visible = engine::Director::getInstance()->getVisibleSize().height;
    const float inner = view->getInnerContainerSize().height;
    EXPECT_FLOAT_EQ(inner, 18 * 1920.0f) << "the tiles' heights";
    // The inner container's y is 0 at the bottom of the map and falls as the view climbs. The
    // tiles add up to 18 * 1920 = 34,560, so the top is at -(34,560 - 1,920) = -32,640 on a 1920
    // high screen and at -32,292 on a 2268 high one.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, c.top ? -(inner - visible) : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Ends, MapCentring,
                         ::testing::Values(CentringCase{1, 1080, 1920, false}, CentringCase{363, 1080, 1920, true},
                                           CentringCase{1, 1080, 2268, false}, CentringCase{363, 1080, 2268, true},
                                           CentringCase{363, 1080, 1440, true}));

// Every node within 100 points of the screen's lower and upper edges is drawn, every other
// one is not; tiles are kept up to 200 points beyond.
void expectDrawnAroundTheScreen(const MapVisit& visit) {
    const MapScene* map = visit.map();
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    // Adding the container's y to a node's own gives its height on the screen. With an offset of
    // -5000, a node at 5050 stands at 50 and is drawn, while one at 4850 stands at -150 and is
    // not.
    const float offset = map->getScrollView()->getInnerContainerPosition().y;
    int drawn = 0;
    for (int level = 1; level <= MapScene::kLevelCount; ++level) {
        const MapItem* item = visit.node(level);
        const float y = item->getPositionY() + offset;
        const bool near = y >= -100.0f && y <= screen.height + 100.0f;
        EXPECT_EQ(item->isVisible(), near) << "level " << level << " at screen y " << y;
        drawn += near ? 1 : 0;
    }
    // Some nodes must be drawn and some not; without these two checks a screen that happened to
    // hold none or all of them would prove nothing about the culling.
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, MapScene::kLevelCount);
    for (const auto& tile : map->getTiles()) {
        const float y = tile->getPositionY() + offset;
        // A tile's position is its centre, so its edges lie half its height away. One that is 1920
        // high is kept until its centre falls below -1160, where its upper edge passes -200.
        const float half = tile->getContentSize().height / 2;
        EXPECT_EQ(tile->isVisible(), y + half >= -200.0f && y - half <= screen.height + 200.0f) << "tile at " << y;
    }
}

TEST(MapCulling, OnlyNodesAndTilesNearTheScreenAreDrawnAndTheSetsFollowAScroll) {
    MapVisit visit(MapPreset::upTo(200, 200));
    ASSERT_TRUE(visit.enter());
    expectDrawnAroundTheScreen(visit);
    engine::ScrollView* view = visit.map()->getScrollView();
    const float before = view->getInnerContainerPosition().y;
    // Raising the container's y moves everything up the screen by 1500 points, so level 200, on
    // which the map was centred, ends up above the upper margin. A frame is run before the drawn
    // sets are compared again.
    view->setInnerContainerPosition(engine::Vec2(0.0f, before + 1500.0f));
    visit.game.frame();
    expectDrawnAroundTheScreen(visit);
    EXPECT_FALSE(visit.node(200)->isVisible()) << "level 200 is now far above the screen";
}

TEST(MapTouch, ADragStartingOnANodeScrollsTheMapAndATapOnItOpensIt) {
    MapVisit visit(MapPreset::upTo(100, 100));
    ASSERT_TRUE(visit.enter());
    engine::ScrollView* view = visit.map()->getScrollView();
    const float before = view->getInnerContainerPosition().y;
    // A node near the middle stays on the screen after the drag of 200 points, so the same one can
    // be tapped at the end.
    const int level = visit.levelNearTheMiddle();
    // A slow drag held still before the release, so nothing glides on after it.
    testsupport::TouchDriver finger;
    engine::Vec2 at = testsupport::worldPointOf(visit.node(level)->getButton());
    finger.begin(1, at);
    // Eight moves of 25 points make 200 in all, with a frame run after each so the view follows
    // step by step. The finger goes down, and the container's y falls by the same 200.
    for (int step = 0; step < 8; ++step) {
        at.y -= 25.0f;
        finger.move(1, at);
        visit.game.frame();
    }
    // Holding still lets the drag's speed die away before the release.
    visit.game.runFor(0.2);
    finger.end(1, at);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, before - 200.0f);
    // The position is compared again after two seconds, because a glide would only show some time
    // after the release.
    visit.game.runFor(2.0);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, before - 200.0f) << "no glide after a held drag";
    EXPECT_FALSE(visit.boxShown()) << "a drag is no tap";
    visit.tapLevel(level);
    visit.game.frame();
    EXPECT_TRUE(visit.boxShown());
}

TEST(MapTouch, AFlingSlowsToAStopWithinItsBoundsUnderTheFixedStep) {
    MapPreset preset;
    // With only level 1 open the map starts at its bottom, where y is 0, which leaves nearly its
    // whole height for the two flicks to climb.
    preset.unlocked = 1;
    MapVisit visit(preset);
    ASSERT_TRUE(visit.enter());
    engine::ScrollView* view = visit.map()->getScrollView();
    const float lowest = -(view->getInnerContainerSize().height - engine::Director::getInstance()->getVisibleSize().height);
    // Upwards through the map twice over, each time a quick flick from the screen's middle.
    for (int flick = 0; flick < 2; ++flick) {
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        const engine::Vec2 from(screen.width / 2, screen.height / 2 + 450.0f);
        // The finger moves 900 points down in three steps, from 450 above the middle to 450 below
        // it, which carries the view up the map.
        testsupport::TouchDriver().drag(from, from - engine::Vec2(0.0f, 900.0f), 3);
        EXPECT_GT(view->getVelocity().length(), 0.0f) << "the release carries on";
        int frames = 0;
        // The limit of 120 frames ends the loop even if the glide never stops, and the check after
        // it then fails instead of the test hanging. Within the loop the position must stay
        // between the map's two ends on every frame.
        while (view->getVelocity().length() > 0.0f && frames < 120) {
            visit.game.frame();
            ++frames;
            const float y = view->getInnerContainerPosition().y;
            ASSERT_GE(y, lowest);
            ASSERT_LE(y, 0.0f);
        }
        EXPECT_LT(frames, 60) << "flick " << flick << " stopped";
    }
    EXPECT_LT(view->getInnerContainerPosition().y, -900.0f) << "the glide went on past the drag";
}

// The map's fixed buttons lie above the scrolling map: a tap on one opens its box and the map
// under it does not move.
struct MapButtonCase {
    const char* image;  // what the button (or the icon on it) shows
    // A function and not a pointer to the box, because the table is built before any game runs. It
    // is called after the tap, when the box should exist.
    engine::Node* (*box)(const TopLayer*);
};

void PrintTo(const MapButtonCase& c, std::ostream* out) { *out << c.image; }

class MapButtons : public ::testing::TestWithParam<MapButtonCase> {};

TEST_P(MapButtons, ATapOpensItsBoxAndScrollsNothing) {
    const MapButtonCase c = GetParam();
    MapVisit visit(MapPreset::upTo(100, 100));
    ASSERT_TRUE(visit.enter());
    engine::ScrollView* view = visit.map()->getScrollView();
    const float before = view->getInnerContainerPosition().y;
    WSprite* button = desktop::findVisibleSpriteByImage(visit.map(), c.image);
    ASSERT_NE(button, nullptr) << c.image;
    testsupport::tapNode(button);
    visit.game.runFor(0.5);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, before);
    EXPECT_FALSE(visit.boxShown()) << "no level node under the button took the tap";
    // Fetched only now, since the box may not have been made before the tap; a null here means the
    // tap opened nothing.
    const engine::Node* box = c.box(TopLayer::getInstance());
    ASSERT_NE(box, nullptr) << c.image;
    EXPECT_TRUE(box->isVisible()) << c.image;
}

// The lambdas capture nothing, so they convert to plain function pointers, and the written return
// type turns each box's own pointer type into the common engine::Node*.
INSTANTIATE_TEST_SUITE_P(
    BottomBarHelpAndPokes, MapButtons,
    ::testing::Values(
        MapButtonCase{"img_map_bottom_send_heart.png", [](const TopLayer* top) -> engine::Node* { return top->boxSendLive; }},
        MapButtonCase{"img_map_bottom_add_friend.png",
                      [](const TopLayer* top) -> engine::Node* { return top->boxInviteSmall; }},
        MapButtonCase{"img_map_bottom_email.png", [](const TopLayer* top) -> engine::Node* { return top->boxMail; }},
        MapButtonCase{"img_map_bottom_foke.png", [](const TopLayer* top) -> engine::Node* { return top->boxPokeFriend; }},
        MapButtonCase{"btn_help.png", [](const TopLayer* top) -> engine::Node* { return top->boxHelp; }},
        MapButtonCase{"btn_pokinglist.png", [](const TopLayer* top) -> engine::Node* { return top->boxPokeList; }}));

}  // namespace
