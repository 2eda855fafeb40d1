// The top bar as the owner of every box: made on first showing, slid in over the dim that keeps
// taps from the screen, closed by its own close button together with every other box.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialogs/BoxBoosterItems.h"
#include "dialogs/BoxBuyHeath.h"
#include "dialogs/BoxBuyMoves.h"
#include "dialogs/BoxHelp.h"
#include "dialogs/BoxInappPurchase.h"
#include "dialogs/BoxIntroGame.h"
#include "dialogs/BoxInviteBig.h"
#include "dialogs/BoxInviteSmall.h"
#include "dialogs/BoxMail.h"
#include "dialogs/BoxMissionMap.h"
#include "dialogs/BoxNewGame.h"
#include "dialogs/BoxPauseGame.h"
#include "dialogs/BoxPokeFriend.h"
#include "dialogs/BoxPokeList.h"
#include "dialogs/BoxQuitLevel.h"
#include "dialogs/BoxResult.h"
#include "dialogs/BoxSendLive.h"
#include "dialogs/BoxThemeSelect.h"
#include "dialogs/BoxWebContent.h"
#include "engine/director/Director.h"
#include "engine/scene/ColorLayer.h"
#include "scenes/HeadsUpFixture.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/SettingController.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSkeleton.h"

namespace {

using engine::Vec2;
using Setter = std::function<void(TopLayer*, bool, bool)>;
// Wraps a member call in a captureless lambda that fits Setter, so setters of different boxes can
// sit in one table. The first bool shows or hides the box; the second is handed through unchanged.
#define SETTER(name) [](TopLayer* t, bool v, bool k) { t->name(v, k); }

// One box of the table, reached through functions rather than pointers because the layer makes
// boxes late and may replace them. A lowered box rests a twentieth of the visible height below the
// middle: at height 1000 its y is 450 instead of 500. When scaled is false the test expects scale
// 1, and also does not expect the same box on a second showing.
struct Row {
    const char* name;
    Setter setter;
    std::function<engine::Node*(TopLayer*)> box;
    std::function<engine::Node*(TopLayer*)> closer;
    bool lowered;
    bool scaled;
};

// The lambdas capture the pointer to member, not the box, so box gives null before the first
// showing and the current box after a rebuild. closer dereferences that member without a check, so
// call it only once box has returned something.
template <class Box>
Row row(const char* name, Setter setter, Box* TopLayer::*member, bool lowered, bool scaled = true) {
    return {name, setter, [member](TopLayer* t) -> engine::Node* { return t->*member; },
            [member](TopLayer* t) -> engine::Node* { return (t->*member)->getCloseButton(); }, lowered, scaled};
}

// For boxes whose closing button comes from a getter named by the row, such as the cancel button
// of the quit box. Button is deduced from the getter's return type, and scaled is fixed to true.
template <class Box, class Button>
Row rowWith(const char* name, Setter setter, Box* TopLayer::*member, bool lowered, Button* (Box::*button)() const) {
    return {name, setter, [member](TopLayer* t) -> engine::Node* { return t->*member; },
            [member, button](TopLayer* t) -> engine::Node* { return ((t->*member)->*button)(); }, lowered, true};
}

// The table is made anew at every call and holds no box state, so madeBoxes can walk it in the
// middle of a test's own walk. A new box needs a row here; without one, neither its showing nor
// its hiding along with the others is checked.
std::vector<Row> rows() {
    return {
        row("Inapp", SETTER(setVisibleInapp), &TopLayer::boxInappPurchase, true),
        row("InformationMap", SETTER(setVisibleInformationMap), &TopLayer::boxMissionMap, false),
        row("SendLive", SETTER(setVisibleSendLive), &TopLayer::boxSendLive, true),
        row("PokeFriend", SETTER(setVisiblePokeFriend), &TopLayer::boxPokeFriend, true),
        row("InviteSmall", SETTER(setVisibleInviteSmall), &TopLayer::boxInviteSmall, true),
        row("NewGame", SETTER(setVisibleNewGame), &TopLayer::boxNewGame, true),
        row("Mail", SETTER(setVisibleMail), &TopLayer::boxMail, true),
        row("InviteBig", SETTER(setVisibleInviteBig), &TopLayer::boxInviteBig, true),
        row("Result", SETTER(setVisibleResult), &TopLayer::boxResult, true),
        row("BoosterItem", SETTER(setVisibleBoosterItem), &TopLayer::boxBoosterItems, true),
        rowWith("BuyMoves", SETTER(setVisibleBuyMoves), &TopLayer::boxBuyMoves, true, &BoxBuyMoves::getCloseButton),
        rowWith("QuitLevel", SETTER(setVisibleQuitLevel), &TopLayer::boxQuitLevel, true,
                &BoxQuitLevel::getCancelButton),
        rowWith("PauseGame", SETTER(setVisiblePauseGame), &TopLayer::boxPauseGame, true,
                &BoxPauseGame::getResumeButton),
        rowWith("IntroGame", SETTER(setVisibleIntroGame), &TopLayer::boxIntroGame, true,
                &BoxIntroGame::getContinueButton),
        row("Help", SETTER(setVisibleHelp), &TopLayer::boxHelp, false),
        row("BuyHeath", SETTER(setVisibleBuyHeath), &TopLayer::boxBuyHeath, false),
        row("PokeList", SETTER(setVisiblePokeList), &TopLayer::boxPokeList, true),
        row("ThemeSelect", SETTER(setVisibleThemeSelect), &TopLayer::boxThemeSelect, true),
        row("BoxWebContent", SETTER(setVisibleBoxWebContent), &TopLayer::boxWebContent, false, false),
    };
}

class DialogControllerTest : public HeadsUpFixture {
protected:
    engine::Size visible() const { return engine::Director::getInstance()->getVisibleSize(); }
    // Where a put-away box must stand: centred, at twice the visible height. On a 640 by 960 view
    // that is (320, 1920), a full screen height above the top edge.
    Vec2 hidden() const { return Vec2(visible().width / 2, 2 * visible().height); }
    // Every box the layer has made so far.
    std::vector<engine::Node*> madeBoxes() {
        std::vector<engine::Node*> out;
        // A member that is null is skipped, which covers boxes not shown yet and the web page once
        // its slide-out has dropped it.
        for (const Row& r : rows())
            if (engine::Node* b = r.box(top)) out.push_back(b);
        return out;
    }
};

// All rows run against the same layer, so boxes pile up: when a later row's close button is
// tapped, the boxes of the earlier rows are checked for their hidden place too.
TEST_F(DialogControllerTest, EveryBoxSlidesInOverTheDimAndItsCloseHidesEveryBox) {
    const float scale = SettingController::getInstance()->getScale();
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.name);
        r.setter(top, true, false);
        engine::Node* box = r.box(top);
        ASSERT_NE(box, nullptr);
        // The slide must be over within this time, as the checks below expect the resting place
        // and not a box on its way.
        frames(0.35);
        EXPECT_EQ(box->getParent(), top);
        EXPECT_EQ(box->getLocalZOrder(), TopLayer::Z_BOX);
        EXPECT_FLOAT_EQ(box->getScale(), r.scaled ? scale : 1.0f);
        const float y = visible().height / 2 - (r.lowered ? visible().height / 20 : 0);
        EXPECT_NEAR(box->getPositionX(), visible().width / 2, 0.5f);
        EXPECT_NEAR(box->getPositionY(), y, 0.5f);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(top->getDimLayer()->getOpacity(), TopLayer::DIM_OPACITY);
        // The same count serves both taps: unchanged while the dim is up, exactly one higher after
        // the close. A tap held back by the dim and delivered later would give before + 2.
        const int before = probeTaps;
        tapScreen();
        EXPECT_EQ(probeTaps, before) << "the dim keeps taps from the screen";

        // A second showing reuses the box, except the web page, which is built again.
        r.setter(top, true, false);
        frames(0.35);
        if (r.scaled) {
            EXPECT_EQ(r.box(top), box);
        }

        // Fetched after the second showing, since the web page's closer belongs to its newly built
        // box. For the same reason box is no longer dereferenced once the setter has run again.
        engine::Node* closer = r.closer(top);
        ASSERT_NE(closer, nullptr);
        testsupport::tapNode(closer);
        frames(0.35);
        for (engine::Node* other : madeBoxes()) {
            EXPECT_EQ(other->getPosition(), hidden());
            EXPECT_FALSE(other->isVisible());
        }
        EXPECT_EQ(top->getDimLayer()->getOpacity(), 0);
        tapScreen();
        EXPECT_EQ(probeTaps, before + 1) << "the screen takes taps again";
    }
}

TEST_F(DialogControllerTest, TheWebPageIsBuiltForEveryShowingAndAShowDuringItsSlideOutKeepsOneBox) {
    top->setVisibleBoxWebContent(true, false);
    BoxWebContent* first = top->boxWebContent;
    ASSERT_NE(first, nullptr);
    frames(0.35);
    top->setVisibleBoxWebContent(false, false);
    EXPECT_EQ(top->boxWebContent, first) << "kept while it slides out";
    frames(0.35);
    EXPECT_EQ(top->boxWebContent, nullptr);

    top->setVisibleBoxWebContent(true, false);
    BoxWebContent* second = top->boxWebContent;
    ASSERT_NE(second, nullptr);
    frames(0.35);
    top->setVisibleBoxWebContent(false, false);
    frames(0.1);
    // This show comes 0.1 s into the slide-out, while the box still exists. The 0.5 s run below
    // goes past the 0.35 s after which the first slide-out had cleared the member, so a removal
    // still pending would show up as a null member.
    top->setVisibleBoxWebContent(true, false);
    EXPECT_EQ(top->boxWebContent, second) << "the same box comes back";
    frames(0.5);
    EXPECT_EQ(top->boxWebContent, second);
    // Counting children catches what the member can't show: a second web box left in the tree
    // beside the one the layer points to.
    int webBoxes = 0;
    for (engine::Node* child : top->getChildren()) webBoxes += dynamic_cast<BoxWebContent*>(child) != nullptr;
    EXPECT_EQ(webBoxes, 1);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(DialogControllerTest, SwitchingBoxesSlidesTheOldOneOutAndLeavesTheDimUp) {
    top->setVisibleMail(true, false);
    frames(0.35);
    // No call hides the mail box; showing another box has to send it out.
    top->setVisibleInformationMap(true, false);
    frames(0.35);
    EXPECT_EQ(top->boxMail->getPosition(), hidden());
    EXPECT_FALSE(top->boxMail->isVisible());
    EXPECT_TRUE(top->boxMissionMap->isVisible());
    EXPECT_EQ(top->getDimLayer()->getOpacity(), TopLayer::DIM_OPACITY);

    top->setVisibleAll(false);
    frames(0.35);
    EXPECT_FALSE(top->boxMissionMap->isVisible());
    EXPECT_EQ(top->getDimLayer()->getOpacity(), 0);
}

TEST_F(DialogControllerTest, PerBoxBindings) {
    // The level-information box plays through the controller: with lives, the level; without,
    // the lives box.
    top->setVisibleInformationMap(true, false);
    // Calling an empty std::function throws, so the binding is asserted before use. The test sets
    // none itself, so the showing must have done it.
    ASSERT_TRUE(top->boxMissionMap->onPlay);
    while (db()->getNowHeath() > 0) db()->subHeath();
    // The lives are used up by now, so playing has to lead to the lives box and put the level box
    // away.
    top->boxMissionMap->onPlay();
    frames(0.35);
    ASSERT_NE(top->boxBuyHeath, nullptr);
    EXPECT_TRUE(top->boxBuyHeath->isVisible());
    EXPECT_FALSE(top->boxMissionMap->isVisible());

    // The small invite box's invite opens the big one and hides itself.
    top->setVisibleInviteSmall(true, false);
    ASSERT_TRUE(top->boxInviteSmall->onInvite);
    top->boxInviteSmall->onInvite();
    frames(0.35);
    EXPECT_FALSE(top->boxInviteSmall->isVisible());
    ASSERT_NE(top->boxInviteBig, nullptr);
    EXPECT_TRUE(top->boxInviteBig->isVisible());

    // The booster shop starts every showing with its own close and no after-close.
    top->setVisibleBoosterItem(true, false);
    int taken = 0;
    // Both handlers are planted after a showing and must be gone after the next one. taken stays 0
    // only if neither the hide in between nor the onClose call below runs them; a leftover onClose
    // would make it 1.
    top->boxBoosterItems->onClose = [&] { ++taken; };
    top->boxBoosterItems->onAfterClose = [&] { ++taken; };
    top->setVisibleBoosterItem(false, false);
    top->setVisibleBoosterItem(true, false);
    EXPECT_FALSE(top->boxBoosterItems->onAfterClose);
    top->boxBoosterItems->onClose();
    frames(0.35);
    EXPECT_EQ(taken, 0);
    EXPECT_FALSE(top->boxBoosterItems->isVisible());
}

TEST_F(DialogControllerTest, HidingTheResultHidesItsSkeletonEvenBeforeTheBoxExists) {
    // The skeleton is reached through the layer, not the box, so the hide has to work on it while
    // boxResult is still null.
    top->getResultSkeleton()->setVisible(true);
    top->setVisibleResult(false, false);
    EXPECT_EQ(top->boxResult, nullptr);
    EXPECT_FALSE(top->getResultSkeleton()->isVisible());

    // A box never made is not made by a hide; the dim only fades.
    top->setVisibleInapp(true, false);
    frames(0.35);
    top->setVisibleQuitLevel(false, true);
    EXPECT_EQ(top->boxQuitLevel, nullptr);
    frames(0.35);
    EXPECT_EQ(top->getDimLayer()->getOpacity(), 0);
}

}  // namespace
