// Every box class builds its panel, its title and the button that closes it, at the places the
// frame's table gives, and that button runs the box's onClose.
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
#include "dialogs/BoxSetting.h"
#include "dialogs/BoxSettingSlide.h"
#include "dialogs/BoxThemeSelect.h"
#include "dialogs/BoxWebContent.h"
#include "dialogs/DialogLook.h"
#include "support/dialogs/DialogFixture.h"
#include "support/ui/NodeSearch.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

namespace {

using engine::Vec2;

// The parts of a box that the checks need, under common names, so that one loop can handle
// unrelated classes. The pointers own nothing.
struct Built {
    engine::Node* box = nullptr;
    WSprite* panel = nullptr;
    WButtonSprite* closer = nullptr;
    // Points at the box's own member, so it may be used only while the box is alive.
    std::function<void()>* onClose = nullptr;
};

// Fits a class that has getBackground, getCloseButton and onClose. The members are looked up at
// compile time, so the boxes need no common interface; those closed by a different button fill in
// Built by hand below.
template <typename Box>
Built built(Box* box) {
    return {box, box->getBackground(), box->getCloseButton(), &box->onClose};
}

struct Case {
    const char* name;
    DialogBox row;
    // A function instead of a finished box, so each box is created only when its turn comes, after
    // the one before has been taken off the stage.
    std::function<Built()> make;
    // The closing button when the box has no close button of its own: its picture, its place
    // in a panel of that size, and whether it has the 150 x 150 square.
    const char* ownButton = nullptr;
    // Takes the panel's size because that is known only once the panel has its picture. For a
    // panel 600 wide and 800 high, the resume button's place is (300, 400 - 90) = (300, 310).
    std::function<Vec2(const engine::Size&)> ownPlace = nullptr;
    bool ownSquare = false;
};

// Rows with a null ownButton use the common close button in the panel's corner. The last three
// name the button that closes them, with its picture and place. A box class left out of this list
// is not covered by the loop.
std::vector<Case> cases() {
    return {
        {"BoosterItems", DialogBox::BoosterItems, [] { return built(BoxBoosterItems::create()); }, nullptr, nullptr, false},
        {"BuyHeath", DialogBox::BuyHeath, [] { return built(BoxBuyHeath::create()); }, nullptr, nullptr, false},
        {"BuyMoves", DialogBox::BuyMoves, [] { return built(BoxBuyMoves::create()); }, nullptr, nullptr, false},
        {"Help", DialogBox::Help, [] { return built(BoxHelp::create()); }, nullptr, nullptr, false},
        {"InappPurchase", DialogBox::InappPurchase, [] { return built(BoxInappPurchase::create()); }, nullptr, nullptr, false},
        {"InviteBig", DialogBox::InviteBig, [] { return built(BoxInviteBig::create()); }, nullptr, nullptr, false},
        {"InviteSmall", DialogBox::InviteSmall, [] { return built(BoxInviteSmall::create()); }, nullptr, nullptr, false},
        {"Mail", DialogBox::Mail, [] { return built(BoxMail::create()); }, nullptr, nullptr, false},
        {"MissionMap", DialogBox::MissionMap, [] { return built(BoxMissionMap::create()); }, nullptr, nullptr, false},
        {"NewGame", DialogBox::NewGame, [] { return built(BoxNewGame::create()); }, nullptr, nullptr, false},
        {"PokeFriend", DialogBox::PokeFriend, [] { return built(BoxPokeFriend::create()); }, nullptr, nullptr, false},
        {"PokeList", DialogBox::PokeList, [] { return built(BoxPokeList::create()); }, nullptr, nullptr, false},
        {"Result", DialogBox::Result, [] { return built(BoxResult::create()); }, nullptr, nullptr, false},
        {"SendLive", DialogBox::SendLive, [] { return built(BoxSendLive::create()); }, nullptr, nullptr, false},
        {"Setting", DialogBox::Setting, [] { return built(BoxSetting::create()); }, nullptr, nullptr, false},
        {"ThemeSelect", DialogBox::ThemeSelect, [] { return built(BoxThemeSelect::create()); }, nullptr, nullptr, false},
        {"PauseGame", DialogBox::PauseGame,
         [] {
             BoxPauseGame* box = BoxPauseGame::create();
             return Built{box, box->getBackground(), box->getResumeButton(), &box->onClose};
         },
         "btn_resume.png", [](const engine::Size& s) { return Vec2(s.width / 2, s.height / 2 - 90); }, false},
        {"QuitLevel", DialogBox::QuitLevel,
         [] {
             BoxQuitLevel* box = BoxQuitLevel::create();
             return Built{box, box->getBackground(), box->getCancelButton(), &box->onClose};
         },
         "btn_cancel.png", [](const engine::Size& s) { return Vec2(s.width / 2 + 200, 85); }, true},
        {"IntroGame", DialogBox::IntroGame,
         [] {
             BoxIntroGame* box = BoxIntroGame::create();
             return Built{box, box->getBackground(), box->getContinueButton(), &box->onClose};
         },
         "btn_continue.png", [](const engine::Size& s) { return Vec2(s.width / 2, 400); }, false},
    };
}

using BoxShellsTest = DialogFixture;

// Runs the same checks on each box in turn: look, closing button, then the tap. An ASSERT ends the
// whole test at the first box that fails it, while an EXPECT lets the loop go on.
TEST_F(BoxShellsTest, EveryBoxHasItsPanelTitleAndClosingButton) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // The returned row is checked against the one asked for before it is used, because a row
        // out of order would compare the box with another box's look.
        const DialogLook& look = dialogLook(c.row);
        ASSERT_EQ(look.box, c.row) << "the table's rows follow the enumeration";
        Built b = c.make();
        ASSERT_NE(b.box, nullptr);
        stage(b.box);
        ASSERT_NE(b.panel, nullptr);
        EXPECT_EQ(b.panel->getimageNameNow(), look.background);
        // The panel may hang directly under the box or one node deeper; both arrangements are
        // accepted.
        EXPECT_EQ(b.panel->getParent()->getParent() == b.box || b.panel->getParent() == b.box, true);
        EXPECT_FLOAT_EQ(b.panel->getScale(), look.scaled ? 0.9f : 1.0f);
        EXPECT_EQ(b.panel->getPosition(), look.panelPosition);
        EXPECT_EQ(b.panel->isRegisteredTouch(), look.panelTakesTouches);
        // The content size does not include the 0.9 scale. It is the right measure here, because
        // the closing button is a child of the panel and is placed in the panel's own coordinates.
        const engine::Size size = b.panel->getContentSize();
        ASSERT_GT(size.width, 0) << "the panel's picture is missing";
        // A row without a title picture, or with no place for one, has nothing to look for.
        if (look.titleImage[0] != '\0' && look.titlePlace != TitlePlace::None) {
            EXPECT_NE(testsupport::findByImage(b.panel, look.titleImage), nullptr) << look.titleImage;
        }

        ASSERT_NE(b.closer, nullptr);
        EXPECT_EQ(b.closer->getParent(), b.panel);
        if (c.ownButton) {
            EXPECT_EQ(b.closer->getimageNameNow(), c.ownButton);
            EXPECT_EQ(b.closer->getPosition(), c.ownPlace(size));
            // The comparison works both ways: a button with the square fails if its row says
            // false, just as one without it fails if the row says true.
            EXPECT_EQ(b.closer->getRect() == engine::Rect(-75, -75, 150, 150), c.ownSquare);
        } else {
            EXPECT_EQ(b.closer->getimageNameNow(), "btn_close.png");
            // The corner is the panel's top right, moved by the row's offset. With a panel of 600
            // x 800 and an offset of (-20, -30) the button would stand at (580, 770).
            EXPECT_EQ(b.closer->getPosition(), Vec2(size.width, size.height) + look.closeOffset);
            // The rectangle is centred on the button's own origin, reaching 75 to each side.
            EXPECT_EQ(b.closer->getRect(), engine::Rect(-75, -75, 150, 150));
        }

        int closes = 0;
        *b.onClose = [&] { ++closes; };
        // Boxes share the stage; only the one under test takes taps.
        for (engine::Node* other : stage_->getChildren()) other->setVisible(other == b.box);
        // A real tap instead of a direct call to onClose, so the test also covers the button's
        // touch handling and its link to the callback.
        testsupport::tapNode(b.closer);
        EXPECT_EQ(closes, 1);
        *b.onClose = nullptr;
        // The callback is emptied before this, while the pointer into the box is still valid and
        // before the counter it refers to goes out of scope.
        b.box->removeFromParent();
    }
}

// These two stand outside the loop because they are checked for less: the web page for its close
// button and callback, the side panel for its state right after creation.
TEST_F(BoxShellsTest, TheWebPageAndTheSidePanelExist) {
    BoxWebContent* web = BoxWebContent::create();
    ASSERT_NE(web, nullptr);
    stage(web);
    int closes = 0;
    web->onClose = [&] { ++closes; };
    ASSERT_NE(web->getCloseButton(), nullptr);
    testsupport::tapNode(web->getCloseButton());
    EXPECT_EQ(closes, 1);

    BoxSettingSlide* slide = BoxSettingSlide::create();
    ASSERT_NE(slide, nullptr);
    // The content counts as shown from the start, before anything has opened the panel.
    EXPECT_TRUE(slide->getContentShow());
    EXPECT_EQ(slide->getPanel()->getimageNameNow(), "img_setting_slide_bg.png");
}

}  // namespace
