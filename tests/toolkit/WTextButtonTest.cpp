/*
 * Runs the same touch, scale and lifetime tests on a text button built from each of four label
 * sources, then checks the cell arithmetic of the character map separately. The fixture writes the
 * small font pictures, and make() puts a button under a parent node in the middle of the scene and
 * lets its callback count taps. Tests drive it with simulated touches and compare the count. Scale
 * effects need frames to pass, so those tests run frames before reading the scale.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PictureFolder.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/label/BitmapFont.h"
#include "engine/label/CharMap.h"
#include "engine/label/SystemFont.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"
#include "support/engine/TouchDriver.h"
#include "toolkit/WTextButton.h"

using engine::Vec2;
using testsupport::runFrames;

namespace {

// The four ids are the character codes of P, L, A and Y, the letters of the Bitmap button's text.
// The page size stated here matches the 64 by 64 picture made in SetUp().
const char* kFnt =
    "info face=\"t\" size=20\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"font.png\"\n"
    "chars count=4\n"
    "char id=80 x=0 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=12 page=0\n"
    "char id=76 x=10 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=12 page=0\n"
    "char id=65 x=20 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=12 page=0\n"
    "char id=89 x=30 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=12 page=0\n";

// The order matters: kindName() uses the value as an index into its list of names.
enum class Kind { System, TrueType, Bitmap, CharMap };

class TextButtonTest : public testsupport::EngineFixture, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        pictures.picture("font.png", 64, 64);
        pictures.file("font.fnt", kFnt);
        // Cells of 12 by 20 cut this picture into ten, enough for '0' to '9' in the CharMap
        // button.
        pictures.picture("digits.png", 120, 20);
    }
    // Builds the button for the current parameter. The extra parent gives tests an ancestor to
    // hide and one node to remove, and the scene graph then owns both.
    WTextButton* make() {
        WTextButton* b = nullptr;
        switch (GetParam()) {
            case Kind::System: b = WTextButton::createWithSystemFont("PLAY", "Arial", 30); break;
            case Kind::TrueType: b = WTextButton::createWithTTF("PLAY", engine::systemFontFile(""), 30); break;
            case Kind::Bitmap: b = WTextButton::createWithBMFont("font.fnt", "PLAY"); break;
            case Kind::CharMap: b = WTextButton::createWithCharMap("1207", "digits.png", 12, 20, U'0'); break;
        }
        EXPECT_NE(b, nullptr);
        parent = engine::Node::create();
        scene()->addChild(parent);
        parent->addChild(b);
        b->setPosition(centre);
        b->setOnTouchFunc([this] { ++taps; });
        return b;
    }
    testsupport::PictureFolder pictures;
    testsupport::TouchDriver touches;
    engine::Node* parent = nullptr;
    // The middle of a 1080 by 1920 area. Touch offsets in the tests are added to this point.
    const Vec2 centre{540, 960};
    int taps = 0;
};

TEST_P(TextButtonTest, TouchCases) {
    struct Case {
        const char* what;
        std::function<void(WTextButton*)> setup;
        std::function<void(testsupport::TouchDriver&, Vec2)> touch;
        bool tap;
    };
    // The offset is captured by value because the returned function runs long after this call has
    // ended.
    auto tapAt = [](Vec2 offset) {
        return [offset](testsupport::TouchDriver& t, Vec2 c) { t.tap(c + offset); };
    };
    auto pressRelease = [](Vec2 from, Vec2 to) {
        return [from, to](testsupport::TouchDriver& t, Vec2 c) {
            t.begin(1, c + from);
            t.move(1, c + to);
            t.end(1, c + to);
        };
    };
    // The rows sit on both sides of each limit. Opacity 253 blocks a tap and 254 lets it through,
    // unless opacity is ignored. A box set with setRect() is relative to the button, so -50 to 50
    // holds an offset of 45 but not 55. Without swallowing, a drag from -10 to 10 covers 20 and
    // still taps, while one to 10.5 covers 20.5 and does not. With swallowing, a drag of 90 inside
    // the box still taps.
    const Case cases[] = {
        {"plain tap", [](WTextButton*) {}, tapAt({0, 0}), true},
        {"opacity 253", [](WTextButton* b) { b->setOpacity(253); }, tapAt({0, 0}), false},
        {"opacity 254", [](WTextButton* b) { b->setOpacity(254); }, tapAt({0, 0}), true},
        {"opacity 100, ignored", [](WTextButton* b) { b->setOpacity(100); b->enableOpacity(true); }, tapAt({0, 0}), true},
        {"invisible ancestor", [](WTextButton* b) { b->getParent()->setVisible(false); }, tapAt({0, 0}), false},
        {"touch disabled", [](WTextButton* b) { b->enableTouch(false); }, tapAt({0, 0}), false},
        {"outside the box", [](WTextButton*) {}, tapAt({300, 0}), false},
        {"custom box, inside", [](WTextButton* b) { b->setRect(engine::Rect(-50, -50, 100, 100)); }, tapAt({45, 45}), true},
        {"custom box, outside", [](WTextButton* b) { b->setRect(engine::Rect(-50, -50, 100, 100)); }, tapAt({55, 0}), false},
        {"no swallow, 20.0 drag", [](WTextButton* b) { b->enableSwallow(false); b->setRect(engine::Rect(-50, -50, 100, 100)); },
         pressRelease({-10, 0}, {10, 0}), true},
        {"no swallow, 20.5 drag", [](WTextButton* b) { b->enableSwallow(false); b->setRect(engine::Rect(-50, -50, 100, 100)); },
         pressRelease({-10, 0}, {10.5f, 0}), false},
        {"swallow, far drag inside", [](WTextButton* b) { b->setRect(engine::Rect(-50, -50, 100, 100)); },
         pressRelease({-45, 0}, {45, 0}), true},
        {"cancelled", [](WTextButton*) {},
         [](testsupport::TouchDriver& t, Vec2 c) { t.begin(1, c); t.cancel(1, c); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        taps = 0;
        // Each row gets a new button, since the setups change opacity, box and flags that would
        // otherwise leak into the next row.
        WTextButton* b = make();
        c.setup(b);
        c.touch(touches, centre);
        EXPECT_EQ(taps, c.tap ? 1 : 0);
        // Without this the old button would stay at the same point and could take the next row's
        // touch.
        parent->removeFromParent(true);
        runFrames(1);
    }
}

TEST_P(TextButtonTest, OneClickTapsAtTouchStartAndLeavesTheTouchToNodesBelow) {
    int below = 0;
    engine::Node* under = engine::Node::create();
    under->setContentSize(engine::Size(1080, 1920));
    scene()->addChild(under, -5);
    engine::OneByOneTouchListener* l = engine::OneByOneTouchListener::create();
    // Returning true claims the touch, but the count rises only if the button above has not
    // swallowed it.
    l->onBegan = [&](engine::Touch*, engine::Event*) { ++below; return true; };
    engine::Director::getInstance()->getEventDispatcher()->addListener(l, under);

    WTextButton* b = make();
    b->enableOneClick(true);
    touches.begin(1, centre);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(below, 1);
    touches.end(1, centre);
    // The release must not count as a second tap.
    EXPECT_EQ(taps, 1);
}

TEST_P(TextButtonTest, PressAndReleaseEffectsAroundTheBaseScale) {
    WTextButton* b = make();
    b->setScale(0.8f);
    touches.begin(1, centre);
    runFrames(10);
    // The press grows the button to 1.1 times its own scale, 0.8 * 1.1 = 0.88, not to a fixed 1.1.
    EXPECT_NEAR(b->getScaleX(), 0.88f, 1e-4f);
    touches.end(1, centre);
    runFrames(5);
    EXPECT_LT(b->getScaleX(), 0.8f) << "the release dips below the base";
    runFrames(10);
    EXPECT_NEAR(b->getScaleX(), 0.8f, 1e-4f);
    EXPECT_EQ(taps, 1);

    touches.begin(1, centre);  // hidden between press and release: the press is still undone
    b->setVisible(false);
    touches.end(1, centre);
    runFrames(20);
    EXPECT_NEAR(b->getScaleX(), 0.8f, 1e-4f);
    // Still the one tap from the first touch: a release on a hidden button does not call the
    // callback.
    EXPECT_EQ(taps, 1);
}

TEST_P(TextButtonTest, ATapThatDropsTheButtonIsSafe) {
    WTextButton* b = make();
    b->setOnTouchFunc([this, b] {
        ++taps;
        // Clearing the callback from inside itself may destroy the running function, and the next
        // line still reads its captured this. The button therefore has to keep the function alive
        // during the call, and cope with being removed before the call returns.
        b->setOnTouchFunc(nullptr);
        parent->removeFromParent(true);
    });
    touches.tap(centre);
    runFrames(2);
    EXPECT_EQ(taps, 1);
}

// Gives each run a readable suffix. The test framework accepts only letters, digits and
// underscores here.
std::string kindName(const ::testing::TestParamInfo<Kind>& info) {
    static const char* const names[] = {"System", "TrueType", "Bitmap", "CharMap"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(FourKinds, TextButtonTest,
                         ::testing::Values(Kind::System, Kind::TrueType, Kind::Bitmap, Kind::CharMap), kindName);

TEST(CharMapCells, CellsRowByRow) {
    testsupport::PictureFolder pictures;
    pictures.picture("map.png", 40, 40);
    auto map = engine::CharMap::load("map.png", 20, 20, U'a');
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getCellCount(), 4);
    // The 40 by 40 picture holds two cells in each row, so 'c', with index 2, starts the second
    // row at x 0, y 20. 'e' would be index 4, past the last cell, and 'A' lies below the first
    // character.
    EXPECT_EQ(*map->cellOf(U'c'), engine::Rect(0, 20, 20, 20));
    EXPECT_FALSE(map->cellOf(U'e').has_value());
    EXPECT_FALSE(map->cellOf(U'A').has_value());
    // 'z' has no cell but still takes a full cell's width: 3 * 20 = 60.
    EXPECT_EQ(map->measure("abz"), engine::Size(60, 20));
    // A cell wider than the picture leaves no column, so loading fails just as it does for a
    // missing file.
    EXPECT_EQ(engine::CharMap::load("map.png", 50, 20, U'a'), nullptr);
    EXPECT_EQ(engine::CharMap::load("none.png", 10, 10, U'a'), nullptr);
    engine::CharMapLabel* label = engine::CharMapLabel::create("ab", "map.png", 20, 20, U'a');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), engine::Size(40, 20));
    EXPECT_EQ(WTextButton::createWithCharMap("1", "none.png", 10, 10, U'0'), nullptr);
}

}  // namespace
