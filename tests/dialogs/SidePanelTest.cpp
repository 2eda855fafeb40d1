// The map's side panel: its handle, the close on a touch anywhere else while it is open, what
// reaches the map below it, its menu buttons, the player's card and the tall-screen layout.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/BoxSettingSlide.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "state/DatabaseController.h"
#include "support/dialogs/DialogFixture.h"
#include "support/engine/TouchDriver.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

namespace {

using engine::Vec2;
using testsupport::tapNode;

// Longer than the panel's slide.
constexpr double kSlide = 0.35;

// Puts the side panel above a plain node that takes touches as the map would, and tells from that
// node's counter whether a tap got through. Taps move the panel by a timed slide, so the tests
// wait longer than the slide to read its resting place and less to catch it moving. Calling
// showContent with false as its second argument sets the open or closed state at once. The panel
// is added to the scene above the map, which gives it the first chance at a touch.
class SidePanelTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // A fatal failure in the base set-up returns only from that function, so without this
        // check the lines below would go on with a scene that may not exist.
        if (HasFatalFailure()) return;
        // The map under the panel, taking every touch that comes through to it.
        engine::Node* map = engine::Node::create();
        scene()->addChild(map, 1);
        auto* listener = engine::OneByOneTouchListener::create();
        listener->setSwallowTouches(true);
        // Counts when the touch begins, so one tap adds one; returning true claims the touch.
        listener->onBegan = [this](engine::Touch*, engine::Event*) {
            ++mapTouches_;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addListener(listener, map);
    }

    // A panel where the map puts it, closed at once as the map leaves it.
    BoxSettingSlide* makePanel() {
        BoxSettingSlide* panel = BoxSettingSlide::create();
        scene()->addChild(panel, 20);
        panel->showContent(false, false);
        return panel;
    }

    // Reads the part that slides and not the box around it: 0 is fully open, kClosedX fully
    // closed.
    static float panelX(const BoxSettingSlide* panel) { return panel->getPanel()->getPositionX(); }
    // Taps a point instead of a node, so whatever lies at that point decides who gets the touch.
    static void tapAt(const Vec2& point) { testsupport::TouchDriver().tap(point); }

    // Touches that got past the panel. It is not reset within a test, so the checks compare
    // running totals.
    int mapTouches_ = 0;
};

TEST_F(SidePanelTest, TheHandleOpensThePanelAndASecondTapWhileItSlidesChangesNothing) {
    BoxSettingSlide* panel = makePanel();
    EXPECT_FLOAT_EQ(panelX(panel), BoxSettingSlide::kClosedX);
    EXPECT_FALSE(panel->getContentShow());

    tapNode(panel->getHandle());
    wait(0.1);
    // A tenth of a second in, the panel must lie strictly between its two ends, which proves the
    // second tap lands during the slide.
    EXPECT_GT(panelX(panel), BoxSettingSlide::kClosedX);
    EXPECT_LT(panelX(panel), 0.0f);
    // Were this tap obeyed, the panel would turn back and end at kClosedX instead of 0.
    tapNode(panel->getHandle());
    wait(kSlide);
    EXPECT_FLOAT_EQ(panelX(panel), 0.0f);
    EXPECT_TRUE(panel->getContentShow());

    // Open and at rest, the handle closes it again.
    tapNode(panel->getHandle());
    wait(kSlide);
    EXPECT_FLOAT_EQ(panelX(panel), BoxSettingSlide::kClosedX);
    // Covers all three handle taps, the one made during the slide included: none may fall through
    // to the map.
    EXPECT_EQ(mapTouches_, 0);
}

TEST_F(SidePanelTest, OpenItTakesATapAnywhereElseAndClosesWhileClosedTapsReachTheMap) {
    BoxSettingSlide* panel = makePanel();
    const Vec2 farRight(1000, 700);
    tapAt(farRight);
    EXPECT_EQ(mapTouches_, 1) << "a closed panel lets the map have its taps";

    panel->showContent(true, false);
    // A tap on the panel's own picture is the panel's: it stays open.
    tapAt(Vec2(200, 700));
    // Waits a full slide, so that a close started by mistake would have ended and be seen in both
    // checks.
    wait(kSlide);
    EXPECT_TRUE(panel->getContentShow());
    EXPECT_FLOAT_EQ(panelX(panel), 0.0f);

    tapAt(farRight);
    EXPECT_EQ(mapTouches_, 1) << "the tap that closes the panel is not the map's";
    // While it slides out every touch is still the panel's.
    wait(0.1);
    tapAt(farRight);
    EXPECT_EQ(mapTouches_, 1);
    wait(kSlide);
    EXPECT_FALSE(panel->getContentShow());
    EXPECT_FLOAT_EQ(panelX(panel), BoxSettingSlide::kClosedX);
    tapAt(farRight);
    // The total goes from 1 to 2 only now: at rest and closed, the panel leaves touches to the map
    // again.
    EXPECT_EQ(mapTouches_, 2);
}

TEST_F(SidePanelTest, EachMenuButtonRunsItsCallbackAndClosesThePanelWithoutAClick) {
    BoxSettingSlide* panel = makePanel();
    EXPECT_FALSE(panel->getMenuButton(BoxSettingSlide::kFirst)->isVisible());
    struct Case {
        BoxSettingSlide::MenuButton button;
        const char* picture;
        const char* callback;
    };
    const Case cases[] = {
        {BoxSettingSlide::kHome, "btn_setting_slide_3.png", "home "},
        {BoxSettingSlide::kPage, "btn_setting_slide_2.png", "page "},
        {BoxSettingSlide::kTheme, "btn_setting_slide_4.png", "theme "},
    };
    // Collects a word from each callback that runs. After two passes it must read "home page ", so
    // a wrong callback, a repeated one or a missing one breaks the comparison at that pass.
    std::string ran;
    panel->onSlideHome = [&] { ran += "home "; };
    panel->onSlidePage = [&] { ran += "page "; };
    panel->onSlideTheme = [&] { ran += "theme "; };
    // The hidden first button gets a callback as well, so that running it by mistake would add its
    // word and fail the test.
    panel->onSlideFirst = [&] { ran += "first "; };
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Opened again on each pass, because the button tapped in the pass before has closed the
        // panel.
        panel->showContent(true, false);
        clearSounds();
        WButtonSprite* button = panel->getMenuButton(c.button);
        EXPECT_EQ(button->getimageNameNow(), c.picture);
        tapNode(button);
        expected += c.callback;
        EXPECT_EQ(ran, expected);
        wait(kSlide);
        EXPECT_FALSE(panel->getContentShow());
        EXPECT_FLOAT_EQ(panelX(panel), BoxSettingSlide::kClosedX);
        // Checked after the slide, so a click sound played at any point of the closing would be
        // counted.
        EXPECT_EQ(soundsPlayed("snd_button_click.mp3"), 0);
    }
    // A button without its callback still closes the panel.
    panel->onSlideHome = nullptr;
    panel->showContent(true, false);
    tapNode(panel->getMenuButton(BoxSettingSlide::kHome));
    wait(kSlide);
    EXPECT_FALSE(panel->getContentShow());
    EXPECT_EQ(mapTouches_, 0);
}

TEST_F(SidePanelTest, TheCardShowsThePlayerOrPlayerForNoSocialIdWithTheLevelAndPokesLeft) {
    struct Case {
        const char* id;
        const char* name;
        int level;
        int pokes;
        const char* shown;
    };
    // UNKNOW is the id of a player without a social id, so the stored name Somebody gives way to
    // PLAYER. With any other id here the stored name is shown as it is, even when it is empty.
    const Case cases[] = {
        {"UNKNOW", "Somebody", 1, 0, "PLAYER"},
        {"fb_7", "Anna", 12, 3, "Anna"},
        {"fb_8", "", 40, 7, ""},
    };
    BoxSettingSlide* panel = makePanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        db()->setFacebookId(c.id);
        db()->setFacebookName(c.name);
        db()->setNowTarget(c.level, true);
        db()->setPokeTurn(c.pokes, 0);
        // One panel serves all the cases, so a reload must replace everything the previous player
        // left on the card.
        panel->reloadContent();
        EXPECT_EQ(panel->getNameLabel()->getString(), c.shown);
        EXPECT_EQ(panel->getLevelLabel()->getString(), std::to_string(c.level));
        EXPECT_EQ(panel->getPokesLabel()->getString(), std::to_string(c.pokes));
    }
    // Lets any work started by the reloads finish before the test ends.
    pumpIdle();
}

TEST_F(SidePanelTest, TheCountsStartFivePointsRightOfTheirCaptionsWhateverTheCaptionsSay) {
    // Set before the panel is made, one caption long and the other short, so counts placed at
    // fixed positions would fail.
    setText("txt_info_left_joke", "Pokes you may still send today:");
    setText("txt_info_level_target", "Lvl");
    BoxSettingSlide* panel = makePanel();
    for (auto pair : {std::make_pair(panel->getPokesCaption(), panel->getPokesLabel()),
                      std::make_pair(panel->getLevelCaption(), panel->getLevelLabel())}) {
        const WLabel* caption = pair.first;
        const WLabel* count = pair.second;
        // The caption's right end, taking its x as its left edge: a caption at 40 that is 200 wide
        // ends at 240, and its count starts at 245. The count's anchor of 0 makes its own x a left
        // edge too.
        const float captionEnd = caption->getPositionX() + caption->getContentSize().width;
        EXPECT_NEAR(count->getPositionX(), captionEnd + 5.0f, 0.01);
        EXPECT_FLOAT_EQ(count->getPositionY(), caption->getPositionY());
        EXPECT_FLOAT_EQ(count->getAnchorPoint().x, 0.0f);
    }
    EXPECT_GT(panel->getPokesLabel()->getPositionX(), panel->getLevelLabel()->getPositionX() + 100)
        << "each count follows its own caption";
}

TEST_F(SidePanelTest, OnATallScreenTheCardAndTitleStandLowerAndTheButtonsHigher) {
    struct Layout {
        float cardFromTop;
        float titleFromTop;
        float homeY;
        float themeY;
    };
    // Sets the height first and then builds a new panel, so that each panel is laid out for its
    // own screen. Card and title are measured down from the top edge and the buttons by their
    // plain y, which makes the two heights comparable.
    const auto measure = [this](float height) {
        setVisibleHeight(height);
        BoxSettingSlide* panel = makePanel();
        const float top = engine::Director::getInstance()->getVisibleSize().height;
        return Layout{top - panel->getCard()->getPositionY(), top - panel->getTitle()->getPositionY(),
                      panel->getMenuButton(BoxSettingSlide::kHome)->getPositionY(),
                      panel->getMenuButton(BoxSettingSlide::kTheme)->getPositionY()};
    };
    // Both heights go with a width of 1080: 1920 / 1080 is about 1.78 and 2268 / 1080 is 2.1.
    const Layout usual = measure(1920);  // 16:9
    const Layout tall = measure(2268);   // a ratio of 2.1
    // A greater distance from the top means lower and a greater y means higher, so all four
    // differences come out as plus 100.
    EXPECT_FLOAT_EQ(tall.cardFromTop - usual.cardFromTop, 100);
    EXPECT_FLOAT_EQ(tall.titleFromTop - usual.titleFromTop, 100);
    EXPECT_FLOAT_EQ(tall.homeY - usual.homeY, 100);
    EXPECT_FLOAT_EQ(tall.themeY - usual.themeY, 100);
}

}  // namespace
