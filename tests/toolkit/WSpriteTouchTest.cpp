// Touches turned into taps: acceptance, hit boxes, drags, one-click, cancels, overlapping
// buttons and the scene base, all through the engine's dispatcher.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ToolkitNodeFixture.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WScene.h"

using engine::Node;
using engine::Vec2;

namespace testsupport {
namespace {

// Position of the buttons under test; the gestures in the table are offsets from it.
const Vec2 kCentre(540.0f, 960.0f);

class TouchTest : public ToolkitNodeFixture {
protected:
    // A node under everything that records whether a touch reached it.
    void addListenerBelow() {
        // Placed at z -10 so that it comes after the buttons in touch order. A touch swallowed
        // above never gets here.
        below = Node::create();
        scene()->addChild(below, -10);
        auto* listener = engine::OneByOneTouchListener::create();
        listener->onBegan = [this](engine::Touch*, engine::Event*) {
            belowBegan = true;
            // Refusing the touch makes this a pure observer: it notes the began but never claims
            // the touch, so it can't change the result.
            return false;
        };
        engine::Director::getInstance()->getEventDispatcher()->addListener(listener, below);
    }

    // The tap handler adds to the fixture's counter, which each test or table row has to bring to
    // a known value itself. Every button sits on the same point, so gestures need no position of
    // their own.
    WButtonSprite* buttonIn(Node* parent, const char* picture) {
        WButtonSprite* button = WButtonSprite::create(picture, "");
        button->setPosition(kCentre);
        button->setOnTouchFunc([this] { ++taps; });
        parent->addChild(button);
        return button;
    }

    Node* below = nullptr;
    bool belowBegan = false;
    int taps = 0;
};

TEST_F(TouchTest, TouchCasesOnOneButton) {
    // Press and release are offsets from kCentre. With cancelled set, the touch is ended by a
    // cancel at the release point and no move is sent.
    struct Gesture {
        Vec2 press;
        Vec2 release;
        bool cancelled = false;
    };
    struct Row {
        const char* name;
        std::function<void(WButtonSprite*, Node* panel)> setUp;
        const char* picture;
        Gesture gesture;
        // The two expected results: whether the handler ran, and whether the node underneath saw
        // the touch begin.
        bool tap;
        bool belowBegan;
    };
    const Gesture still{Vec2(0, 0), Vec2(0, 0)};
    // Edges fixed by the rows: opacity 254 is enough and 253 is not. The custom rectangle runs
    // from -50 to 50 around the button and includes its border, so 50 hits and 51 misses, even on
    // a 300 x 300 picture that covers both. Without swallowing a release may lie up to 20 away:
    // -10 to 10 is 20.0 and taps, -10 to 10.5 is too far. With swallowing, a drag of about 111
    // across the 100 x 60 picture still taps because it ends inside. One-click taps and leaves the
    // touch to the node below.
    const Row rows[] = {
        {"opacity 253", [](WButtonSprite* b, Node*) { b->setOpacity(253); }, kNormal, still, false, true},
        {"opacity 254", [](WButtonSprite* b, Node*) { b->setOpacity(254); }, kNormal, still, true, false},
        {"opacity 100, opacity ignored",
         [](WButtonSprite* b, Node*) {
             b->setOpacity(100);
             // Makes the opacity rule not apply, so a button at 100, far below the limit of 254,
             // still accepts the touch.
             b->enableOpacity(true);
         },
         kNormal, still, true, false},
        {"invisible ancestor", [](WButtonSprite*, Node* panel) { panel->setVisible(false); }, kNormal, still, false,
         true},
        {"touch disabled", [](WButtonSprite* b, Node*) { b->enableTouch(false); }, kNormal, still, false, true},
        {"custom rectangle, big picture, inside",
         [](WButtonSprite* b, Node*) { b->setRect(engine::Rect(-50, -50, 100, 100)); }, kBig,
         {Vec2(50, -50), Vec2(50, -50)}, true, false},
        {"custom rectangle, big picture, outside",
         [](WButtonSprite* b, Node*) { b->setRect(engine::Rect(-50, -50, 100, 100)); }, kBig,
         {Vec2(51, 0), Vec2(51, 0)}, false, true},
        {"custom rectangle, small picture, inside",
         [](WButtonSprite* b, Node*) { b->setRect(engine::Rect(-50, -50, 100, 100)); }, kSmall,
         {Vec2(-45, 45), Vec2(-45, 45)}, true, false},
        {"custom rectangle, small picture, outside",
         [](WButtonSprite* b, Node*) { b->setRect(engine::Rect(-50, -50, 100, 100)); }, kSmall,
         {Vec2(0, -51), Vec2(0, -51)}, false, true},
        {"no swallowing, released 20.0 away", [](WButtonSprite* b, Node*) { b->enableSwallow(false); }, kNormal,
         {Vec2(-10, 0), Vec2(10, 0)}, true, true},
        {"no swallowing, released 20.5 away", [](WButtonSprite* b, Node*) { b->enableSwallow(false); }, kNormal,
         {Vec2(-10, 0), Vec2(10.5f, 0)}, false, true},
        {"swallowing, released far but inside", [](WButtonSprite*, Node*) {}, kNormal,
         {Vec2(-48, -28), Vec2(48, 28)}, true, false},
        {"one-click", [](WButtonSprite* b, Node*) { b->enableOneClick(true); }, kNormal, still, true, true},
        {"cancelled inside", [](WButtonSprite*, Node*) {}, kNormal, {Vec2(0, 0), Vec2(0, 0), true}, false, false},
    };
    // One observer serves all rows, so belowBegan has to be cleared in each of them.
    addListenerBelow();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Node* panel = Node::create();
        scene()->addChild(panel);
        WButtonSprite* button = buttonIn(panel, row.picture);
        row.setUp(button, panel);
        taps = 0;
        belowBegan = false;

        press(1, kCentre + row.gesture.press);
        if (row.gesture.cancelled) {
            cancel(1, kCentre + row.gesture.release);
        } else {
            // The move comes before the release so that the button sees a drag, as with a real
            // finger, and not just a jump at the end.
            moveTo(1, kCentre + row.gesture.release);
            release(1, kCentre + row.gesture.release);
        }
        EXPECT_EQ(taps, row.tap ? 1 : 0);
        EXPECT_EQ(belowBegan, row.belowBegan);

        // Gives the button back to its pool before the panel goes. A later row may get the same
        // object again, so the reset has to undo this row's opacity, rectangle and switches.
        WPoolManager::getInstance()->privateCleanObject(panel);
        panel->removeFromParent();
        frames(1);
    }
}

TEST_F(TouchTest, OverlappingButtonsAndAHandlerThatGivesItsButtonBack) {
    int topTaps = 0;
    int lowerTaps = 0;
    WButtonSprite* lower = WButtonSprite::create(kNormal, kPressed);
    WButtonSprite* top = WButtonSprite::create(kNormal, kPressed);
    lower->setPosition(kCentre);
    top->setPosition(kCentre);
    lower->setOnTouchFunc([&lowerTaps] { ++lowerTaps; });
    top->setOnTouchFunc([&topTaps] { ++topTaps; });
    // Both buttons cover the same area, so z order alone decides: the one at 2 is asked before the
    // one at 1.
    scene()->addChild(lower, 1);
    scene()->addChild(top, 2);

    tap(kCentre);
    EXPECT_EQ(topTaps, 1);
    EXPECT_EQ(lowerTaps, 0) << "the top button swallows the touch";

    // With swallowing off on both, one tap counts for each: topTaps goes from 1 to 2 and lowerTaps
    // from 0 to 1.
    top->enableSwallow(false);
    lower->enableSwallow(false);
    tap(kCentre);
    EXPECT_EQ(topTaps, 2);
    EXPECT_EQ(lowerTaps, 1) << "without swallowing both see the touch";

    // The lower button stays without swallowing, but the upper one takes the touch again, so the
    // next tap adds nothing to lowerTaps.
    top->enableSwallow(true);
    // Returning the button to the pool in the middle of its own tap replaces the callback that is
    // running. The code that calls it must therefore keep the function alive until it returns, or
    // the captured values would be gone when topTaps is raised.
    top->setOnTouchFunc([top, &topTaps] {
        WPoolManager::getInstance()->privateCleanObject(top);
        ++topTaps;  // runs after the button's callback was replaced by the reset
    });
    frames(1);
    tap(kCentre);
    EXPECT_EQ(topTaps, 3);
    EXPECT_TRUE(WPoolManager::getInstance()->isParked(top));
    frames(2);
    // The parked button no longer takes part, so this tap goes to the lower one: topTaps stays at
    // 3 and lowerTaps rises from 1 to 2.
    tap(kCentre);
    EXPECT_EQ(topTaps, 3);
    EXPECT_EQ(lowerTaps, 2);
}

TEST_F(TouchTest, SceneBaseRefusesTouchesWithoutABeganCallback) {
    WButtonSprite* button = WButtonSprite::create(kNormal, "");
    button->setPosition(kCentre);
    button->setOnTouchFunc([this] { ++taps; });
    scene()->addChild(button, 1);
    auto* screen = new WScene();
    screen->init();
    screen->autorelease();
    // The scene lies at z 2 above the button at z 1, so it is asked first about each touch.
    scene()->addChild(screen, 2);
    screen->registerTouch(true);
    int ended = 0;
    screen->funcOnTouchEnded = [&ended](engine::Touch*, engine::Event*) { ++ended; };

    // Although registered as swallowing, the scene has no began callback and so claims nothing. A
    // listener that refused the began gets no end either, which keeps ended at 0.
    tap(kCentre);
    EXPECT_EQ(taps, 1) << "a scene without a began callback refuses the touch";
    EXPECT_EQ(ended, 0);

    screen->funcOnTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    screen->registerTouch(false);  // keeps the first listener, swallowing included
    // Now the began callback returns true, so the touch is claimed, the button gets nothing and
    // the release raises ended to 1.
    tap(kCentre);
    EXPECT_EQ(taps, 1) << "the scene claims and swallows the touch";
    EXPECT_EQ(ended, 1);

    // A cancel reaches the screen as a release, so it can reset its own state.
    press(1, kCentre);
    cancel(1, kCentre);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace testsupport
