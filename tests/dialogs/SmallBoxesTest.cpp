// The small boxes of the level flow: the volume switches of the pause and settings boxes, the
// intro's targets, the quit and buy-moves buttons, and the settings box's chicken and home.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialogs/BoxBuyMoves.h"
#include "dialogs/BoxIntroGame.h"
#include "dialogs/BoxPauseGame.h"
#include "dialogs/BoxQuitLevel.h"
#include "dialogs/BoxSetting.h"
#include "dialogs/VolumeSwitches.h"
#include "gameplay/FruitSprite.h"
#include "state/SettingController.h"
#include "support/dialogs/DialogFixture.h"
#include "support/ui/NodeSearch.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSkeleton.h"
#include "toolkit/WSprite.h"

namespace {

using engine::Vec2;
using testsupport::tapNode;

// Builds each small box of the level flow, stages it and taps its buttons. The pause and settings
// boxes share one table of volume cases: each test hands over a function that shows its box and
// returns the switches in this struct, and the shared check taps them and compares picture, label
// and stored volume. A volume changed from outside appears only when the box is shown again,
// because that is when the switches read the store. The other boxes are checked by counting
// callbacks and by where their task labels, marks and pictures stand.
struct Switches {
    WButtonSprite* sound;
    WButtonSprite* music;
    WLabel* soundLabel;
    WLabel* musicLabel;
};

class SmallBoxesTest : public DialogFixture {
protected:
    // A single shared controller, so a volume set by one case is still there for the next unless
    // that case sets it again.
    SettingController* settings() { return SettingController::getInstance(); }

    // Every switch case on the box `make` builds, shown as its owner shows it.
    void checkSwitches(const std::function<Switches()>& make) {
        struct Case {
            bool sound;
            // The volume before the tap; the field after it is what the tap must leave in the
            // store.
            float stored;
            float after;
            const char* picture;
            const char* label;
        };
        // Full volume goes to zero, and anything less goes to full: 0.5 becomes 1 and not 0.
        // Picture and label name the state after the tap.
        const Case cases[] = {
            {true, 1.0f, 0.0f, "btn_home_sound_off.png", "Sound off"},
            {true, 0.0f, 1.0f, "btn_home_sound_on.png", "Sound on"},
            {true, 0.5f, 1.0f, "btn_home_sound_on.png", "Sound on"},
            {false, 1.0f, 0.0f, "btn_home_music_off.png", "Music off"},
            {false, 0.0f, 1.0f, "btn_home_music_on.png", "Music on"},
            {false, 0.5f, 1.0f, "btn_home_music_on.png", "Music on"},
        };
        // Taken once and used for all the cases: later calls show the same box again instead of
        // building another, so the pointers stay good.
        const Switches s = make();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + " from " + std::to_string(c.stored));
            if (c.sound) settings()->setVolumeEffect(c.stored);
            else settings()->setVolumeBackground(c.stored);
            make();  // shown again: the switches read the store
            WButtonSprite* button = c.sound ? s.sound : s.music;
            WLabel* label = c.sound ? s.soundLabel : s.musicLabel;
            tapNode(button);
            // setVolumeEffect is read back through getVolumeSound, and the background pair goes
            // together in the same way.
            const float stored = c.sound ? settings()->getVolumeSound() : settings()->getVolumeBackground();
            EXPECT_FLOAT_EQ(stored, c.after);
            EXPECT_EQ(button->getimageNameNow(), c.picture);
            EXPECT_EQ(label->getString(), c.label);
        }
        // Two taps come back to where they started.
        settings()->setVolumeEffect(1.0f);
        // Shown again to pick up the full volume just stored; the two taps then take it from 1 to
        // 0 and back to 1.
        make();
        tapNode(s.sound);
        tapNode(s.sound);
        EXPECT_FLOAT_EQ(settings()->getVolumeSound(), 1.0f);
        EXPECT_EQ(s.soundLabel->getString(), "Sound on");
        // Each label ends 15 points left of its button.
        for (auto pair : {std::make_pair(s.soundLabel, s.sound), std::make_pair(s.musicLabel, s.music)}) {
            // Works for whatever anchor the label has: a label 100 wide at x 50 ends at 100 when
            // anchored in its middle and at 50 when anchored at its right end.
            const float labelRight = pair.first->getPositionX() +
                                     pair.first->getContentSize().width * (1 - pair.first->getAnchorPoint().x);
            // The button's x is its centre, so half its width is taken off to reach its left edge.
            const float buttonLeft = pair.second->getPositionX() - pair.second->getContentSize().width / 2;
            EXPECT_NEAR(labelRight, buttonLeft - VolumeSwitches::kLabelGap, 0.01);
            EXPECT_FLOAT_EQ(pair.first->getPositionY(), pair.second->getPositionY());
        }
    }
};

TEST_F(SmallBoxesTest, ThePauseSwitchesFlipAndShowTheStoredVolumes) {
    BoxPauseGame* box = BoxPauseGame::create();
    stage(box);
    checkSwitches([box] {
        box->setVisible(true);
        return Switches{box->getSoundButton(), box->getMusicButton(), box->getSoundLabel(), box->getMusicLabel()};
    });
}

TEST_F(SmallBoxesTest, MusicSwitchedOffElsewhereShowsOffOnThePause) {
    // Stored before the box exists. Only the music is off, so the sound label must still read on:
    // the two switches do not affect each other.
    settings()->setVolumeBackground(0.0f);
    BoxPauseGame* box = BoxPauseGame::create();
    stage(box);
    box->setVisible(true);
    EXPECT_EQ(box->getMusicButton()->getimageNameNow(), "btn_home_music_off.png");
    EXPECT_EQ(box->getMusicLabel()->getString(), "Music off");
    EXPECT_EQ(box->getSoundLabel()->getString(), "Sound on");
}

TEST_F(SmallBoxesTest, PauseResumeAndQuitRunTheirCallbacks) {
    BoxPauseGame* box = BoxPauseGame::create();
    stage(box);
    int resumes = 0;
    int quits = 0;
    // Resuming goes through the box's close callback and quitting has its own; one run of each
    // shows that neither button sets off the other's.
    box->onClose = [&] { ++resumes; };
    box->onQuit = [&] { ++quits; };
    tapNode(box->getResumeButton());
    tapNode(box->getQuitButton());
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(quits, 1);
}

TEST_F(SmallBoxesTest, TheIntroPlacesItsTargetsOnTheRow) {
    BoxIntroGame* box = BoxIntroGame::create();
    stage(box);
    // Here the done counts are zero and the labels show the target alone, not a pair such as 0/12.
    box->setMission({{"fruit%d", 0, 12, 1, 1}, {"fruit%d", 0, 7, 1, 2}, {"fruit%d", 0, 30, 1, 3}});
    // Three targets on a 600-point row get 200 points each, so the centres are -300 + 100 = -200,
    // then 0 and 200.
    const float xs[] = {-200, 0, 200};
    const char* targets[] = {"12", "7", "30"};
    ASSERT_EQ(box->getListObject().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        WLabel* label = testsupport::findLabel(box->getMissionNode(), targets[i]);
        ASSERT_NE(label, nullptr) << targets[i];
        EXPECT_EQ(label->getPosition(), Vec2(xs[i], 50));
        // Each picture shares its label's x and stands 160 points below it, so label and picture
        // can be told to belong together.
        EXPECT_EQ(box->getListObject().at(static_cast<std::size_t>(i))->getPosition(), Vec2(xs[i], -110));
    }
    // A second call replaces the first set.
    box->setMission({{"fruit%d", 0, 4, 1, 1}});
    EXPECT_EQ(box->getListObject().size(), 1u);
    // The list's size alone would not reveal an old label left on the node, so the node is
    // searched as well.
    EXPECT_EQ(testsupport::findLabel(box->getMissionNode(), "12"), nullptr);
    int continues = 0;
    box->onClose = [&] { ++continues; };
    tapNode(box->getContinueButton());
    EXPECT_EQ(continues, 1);
}

TEST_F(SmallBoxesTest, QuitRunsOkAndCancelInsideItsSquare) {
    BoxQuitLevel* box = BoxQuitLevel::create();
    stage(box);
    int oks = 0;
    int cancels = 0;
    box->onOk = [&] { ++oks; };
    box->onClose = [&] { ++cancels; };
    tapNode(box->getOkButton());
    // Tapped 70 points off centre in both directions, so the touch area has to reach towards the
    // corner and not just cover the middle.
    tapNode(box->getCancelButton(), Vec2(-70, 70));
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 1);
}

TEST_F(SmallBoxesTest, TheBuyMovesSampleMarksItsSecondAndLastTasksDoneAndBuyOnlyClicks) {
    BoxBuyMoves* box = BoxBuyMoves::create();
    stage(box);
    const std::vector<WSprite*> ok = testsupport::findAllByImage(box->getMissionNode(), "img_check_ok.png");
    const std::vector<WSprite*> fail = testsupport::findAllByImage(box->getMissionNode(), "img_check_fail.png");
    // A fatal check, because both entries are read by index below. The fail marks are only
    // counted, and together the two lists account for all five tasks.
    ASSERT_EQ(ok.size(), 2u);
    EXPECT_EQ(fail.size(), 3u);
    // Five tasks on that row get 120 points each, with centres at -240, -120, 0, 120 and 240; the
    // done ones are the second and the fifth. The search must return them from left to right for
    // these indexes to fit.
    EXPECT_FLOAT_EQ(ok[0]->getPositionX(), -120);  // the second of five on a 600-point row
    EXPECT_FLOAT_EQ(ok[1]->getPositionX(), 240);
    // A done count above its target is shown as it is and not cut down to 7/7.
    EXPECT_NE(testsupport::findLabel(box->getMissionNode(), "10/7"), nullptr);

    int closes = 0;
    box->onClose = [&] { ++closes; };
    clearSounds();
    tapNode(box->getBuyButton());
    EXPECT_EQ(soundsPlayed("snd_button_click.mp3"), 1);
    // Buying makes its click but leaves the box open; only the close button below runs onClose.
    EXPECT_EQ(closes, 0);
    tapNode(box->getCloseButton());
    EXPECT_EQ(closes, 1);
}

TEST_F(SmallBoxesTest, TheSettingsBoxLoopsItsChickenAndRunsHome) {
    BoxSetting* box = BoxSetting::create();
    stage(box);
    // A fatal check, since the next line reads through the pointer.
    ASSERT_NE(box->getChicken(), nullptr);
    EXPECT_EQ(box->getChicken()->getAnimationName(), "nhun_nhay");
    int homes = 0;
    box->onHome = [&] { ++homes; };
    tapNode(box->getHomeButton());
    EXPECT_EQ(homes, 1);
    // The same volume table as on the pause box, run after the home tap, so the switches must
    // still work once the home callback has run.
    checkSwitches([box] {
        box->setVisible(true);
        return Switches{box->getSoundButton(), box->getMusicButton(), box->getSoundLabel(), box->getMusicLabel()};
    });
}

}  // namespace
