// The theme chooser shown by the top bar: taps by stored theme state, drags that scroll the list
// instead of choosing, the chevrons along the list, a stored theme that is no theme, and the
// rebuild on every showing that leaves no part of an earlier build behind.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dialogs/BoxThemeSelect.h"
#include "engine/scene/NodeWatch.h"
#include "engine/ui/ScrollView.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "support/dialogs/TopBarFixture.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WNodeCutted.h"
#include "toolkit/WSprite.h"

namespace {

using engine::Vec2;
using testsupport::tapNode;

constexpr const char* kClick = "snd_button_click.mp3";

class ThemeChooserTest : public TopBarFixture {
protected:
    void storeThemes(const std::array<int, BoxThemeSelect::kThemes>& statuses, int current) {
        for (int i = 1; i <= BoxThemeSelect::kThemes; ++i)
            db()->setThemeBackgroundStatus(i, statuses[static_cast<std::size_t>(i - 1)]);
        db()->setThemeBackgroundCurrent(current);
    }
    BoxThemeSelect* show() {
        showBox(&TopLayer::setVisibleThemeSelect);
        return top_->boxThemeSelect;
    }
    void hide() { hideBox(&TopLayer::setVisibleThemeSelect); }
    // The mark stands on `theme`'s button, fully shown.
    static void expectMarked(BoxThemeSelect* box, int theme) {
        const Vec2 button = box->getThemeButton(theme)->getPosition();
        EXPECT_EQ(box->getBorder()->getPosition(), button);
        EXPECT_EQ(box->getCheckMark()->getPosition(), button + Vec2(-100, 255));
        EXPECT_TRUE(box->getBorder()->isVisible());
        EXPECT_EQ(box->getBorder()->getOpacity(), 255);
        EXPECT_EQ(box->getCheckMark()->getOpacity(), 255);
    }
};

TEST_F(ThemeChooserTest, OnlyAnUnlockedThemeOtherThanTheCurrentOneTakesATap) {
    struct Case {
        const char* name;
        int tapped;
        int storedAfter;
        const char* picture;
        int clicks;  // only an unlocked theme answers, even when it is already the current one
    };
    // Themes 1 and 2 unlocked, 3 locked, 4 of a state the game never writes, 5 unlocked.
    const std::array<int, BoxThemeSelect::kThemes> statuses = {1, 1, 0, 2, 1};
    const Case cases[] = {
        {"unlocked", 2, 2, "img_theme_intro_2.png", 1},
        {"locked", 3, 1, "img_theme_intro_3_p.png", 0},
        {"unknown state", 4, 1, "img_theme_intro_4.png", 0},
        {"the current one", 1, 1, "img_theme_intro_1.png", 1},
        {"unlocked past the view", 5, 5, "img_theme_intro_5.png", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeThemes(statuses, 1);
        BoxThemeSelect* box = show();
        ASSERT_NE(box, nullptr);
        expectMarked(box, 1);
        WButtonSprite* button = box->getThemeButton(c.tapped);
        EXPECT_EQ(button->getimageNameNow(), c.picture);
        // Bring the button into the view, as a player's drag would.
        const float x = button->getPositionX();
        box->getScrollView()->setInnerContainerPosition(Vec2(x > 600 ? 600 - x : 0, 0));
        clearSounds();
        tapNode(button);
        EXPECT_EQ(db()->getThemeBackgroundID(), c.storedAfter);
        EXPECT_EQ(box->getSelected(), c.storedAfter);
        EXPECT_EQ(soundsPlayed(kClick), c.clicks);
        wait(BoxThemeSelect::kMarkFade + 0.02);
        expectMarked(box, c.storedAfter);
        hide();
    }
}

TEST_F(ThemeChooserTest, ADragThatStartsOnAThemeScrollsTheListAndChoosesNothing) {
    storeThemes({1, 1, 1, 1, 1}, 1);
    BoxThemeSelect* box = show();
    testsupport::dragNode(box->getThemeButton(2), Vec2(-300, 0));
    wait(0.5);
    EXPECT_LT(box->getScrollView()->getInnerContainerPosition().x, -200);
    EXPECT_EQ(db()->getThemeBackgroundID(), 1);
    EXPECT_EQ(box->getSelected(), 1);

    // A short wobble is still a tap.
    box->getScrollView()->setInnerContainerPosition(Vec2(0, 0));
    testsupport::dragNode(box->getThemeButton(2), Vec2(-10, 0));
    EXPECT_EQ(db()->getThemeBackgroundID(), 2);
}

TEST_F(ThemeChooserTest, TheChevronsShowWhereTheListCanStillGo) {
    struct Case {
        float innerX;
        int left;
        int right;
    };
    const Case cases[] = {{0, 0, 255}, {-300, 255, 255}, {-700, 255, 0}};
    storeThemes({1, 1, 0, 0, 0}, 1);
    BoxThemeSelect* box = show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.innerX);
        box->getScrollView()->setInnerContainerPosition(Vec2(c.innerX, 0));
        wait(1.0 / 60);
        EXPECT_EQ(box->getLeftChevron()->getOpacity(), c.left);
        EXPECT_EQ(box->getRightChevron()->getOpacity(), c.right);
    }
}

TEST_F(ThemeChooserTest, AStoredThemeThatIsNoThemeMarksNothingAndIsLeftAsItIs) {
    for (int stored : {9, 0, 6, -1}) {
        SCOPED_TRACE(stored);
        storeThemes({1, 1, 0, 0, 0}, stored);
        BoxThemeSelect* box = show();
        wait(BoxThemeSelect::kMarkFade + 0.02);
        EXPECT_EQ(box->getSelected(), 0);
        EXPECT_FALSE(box->getBorder()->isVisible());
        EXPECT_FALSE(box->getCheckMark()->isVisible());
        EXPECT_EQ(db()->getThemeBackgroundID(), stored);
        EXPECT_EQ(raw("VL_THEME_BACKGROUND_NOW"), std::to_string(stored));
        // A tap still chooses a real theme.
        tapNode(box->getThemeButton(2));
        EXPECT_EQ(db()->getThemeBackgroundID(), 2);
        hide();
    }
}

TEST_F(ThemeChooserTest, EveryShowingBuildsTheBoxAfreshAndTheEarlierBuildsAreGone) {
    storeThemes({1, 1, 1, 0, 0}, 1);
    BoxThemeSelect* box = show();
    struct Watched {
        const engine::Node* node;
        std::string key;
    };
    const std::vector<engine::Node*> firstBuild = {box->getClip(), box->getScrollView(), box->getForwardingNode(),
                                                   box->getOutsideNode()};
    std::vector<Watched> watched;
    for (engine::Node* node : firstBuild) watched.push_back({node, engine::NodeWatch::watch(node)});
    hide();
    show();
    hide();
    ASSERT_EQ(show(), box) << "the box itself is kept";
    wait(1.0 / 60);  // the frame's autorelease pool lets go of anything made during the last build
    for (const Watched& w : watched) EXPECT_FALSE(engine::NodeWatch::isWatched(w.node, w.key));

    clearSounds();
    tapNode(box->getThemeButton(2));
    EXPECT_EQ(soundsPlayed(kClick), 1) << "one handler answers the tap";
    EXPECT_EQ(db()->getThemeBackgroundID(), 2);
    // The rebuilt list still scrolls under a drag, and a locked theme still takes no tap.
    testsupport::dragNode(box->getThemeButton(1), Vec2(-300, 0));
    wait(0.5);
    EXPECT_LT(box->getScrollView()->getInnerContainerPosition().x, -200);
    EXPECT_EQ(db()->getThemeBackgroundID(), 2);
}

}  // namespace
