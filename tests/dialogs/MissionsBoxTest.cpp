// The missions box shown by the top bar: the eighteen rows in their slots, the arrows along the
// list, the slide-in of the first showing only, the rows by mission state, claims (also one made
// while the rows still slide in) and each row's fruit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/BoxHelp.h"
#include "dialogs/ItemHelp.h"
#include "engine/ui/ScrollView.h"
#include "gameplay/FruitSprite.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/MissionController.h"
#include "support/dialogs/TopBarFixture.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

namespace {

using engine::Vec2;

// Long enough for the last of the eighteen rows to end its slide-in.
constexpr double kAllSlidIn = 18 * BoxHelp::kSlideStagger + ItemHelp::kSlideSeconds + 0.1;

class MissionsBoxTest : public TopBarFixture {
protected:
    BoxHelp* show() {
        showBox(&TopLayer::setVisibleHelp);
        return top_->boxHelp;
    }
    void hide() { hideBox(&TopLayer::setVisibleHelp); }
    // Takes the row by its place from the top. An index past the end throws from at(), and a node
    // of another class gives nullptr.
    static ItemHelp* row(const BoxHelp* box, std::size_t k) {
        return dynamic_cast<ItemHelp*>(box->getList().rows().at(k));
    }
    // Finds the row by mission id wherever it stands in the list, or gives nullptr.
    static ItemHelp* rowOf(const BoxHelp* box, int id) {
        for (engine::Node* node : box->getList().rows()) {
            auto* item = dynamic_cast<ItemHelp*>(node);
            if (item && item->getHelp().id == id) return item;
        }
        return nullptr;
    }
    // Returns a copy taken at the call, so a test can keep the target and reward while the
    // controller moves on. An unknown id gives a default StructHelp.
    static StructHelp mission(int id) {
        for (const StructHelp& m : MissionController::getInstance()->getNowMission())
            if (m.id == id) return m;
        return StructHelp();
    }
    // Counts `collected` fruits of the mission's type and level, as won levels do.
    static void collect(int id, int collected) {
        const StructHelp m = mission(id);
        // Levels repeat 1, 2, 3 over the ids: id 4 gives 6 % 3 + 1 = 1, id 5 gives 2 and id 6
        // gives 3. The fruits are added to those already counted, so repeated calls sum up.
        MissionController::getInstance()->addTypePea(m.fruitType, (id + 2) % 3 + 1, collected);
    }
    // A part the row does not have counts as not shown.
    static bool shows(const engine::Node* node) { return node && node->isVisible(); }
};

TEST_F(MissionsBoxTest, EighteenRowsFillTheListFromTheTopAfterTheirSlideIn) {
    BoxHelp* box = show();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->getList().rows().size(), 18u);
    // Eighteen slots of 350. The first centre is 6300 - 175 = 6125 and the last is 175, as checked
    // after the slide.
    EXPECT_FLOAT_EQ(box->getList().scrollView()->getInnerContainerSize().height, 6300);
    wait(kAllSlidIn);
    EXPECT_EQ(row(box, 0)->getPosition(), Vec2(480, 6125));
    EXPECT_EQ(row(box, 17)->getPosition(), Vec2(480, 175));
    for (std::size_t k = 0; k < 18; ++k) EXPECT_EQ(row(box, k)->getPosition(), row(box, k)->getPosOrigin()) << k;
}

TEST_F(MissionsBoxTest, TheArrowsShowWhichWaysTheListCanStillScroll) {
    struct Case {
        float innerY;
        bool up;
        bool down;
    };
    // The list's top is 950 - 6300 = -5350. The close pairs stand on both sides of a switch: the
    // up arrow comes on between -5209 and -5207, and the down arrow goes off between -211 and
    // -209.
    const Case cases[] = {{950 - 6300, false, true}, {-5209, false, true}, {-5207, true, true},
                          {-2000, true, true},       {-211, true, true},   {-209, true, false},
                          {0, true, false}};
    BoxHelp* box = show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.innerY);
        box->getList().scrollView()->setInnerContainerPosition(Vec2(0, c.innerY));
        // One frame lets the arrows follow the new position.
        wait(1.0 / 60);
        EXPECT_EQ(box->getUpArrow()->isVisible(), c.up);
        EXPECT_EQ(box->getDownArrow()->isVisible(), c.down);
    }
}

TEST_F(MissionsBoxTest, OnlyTheFirstShowingSlidesTheRowsInOneAfterTheOther) {
    top_->setVisibleHelp(true, false);
    BoxHelp* box = top_->boxHelp;
    ASSERT_NE(box, nullptr);
    // The first two rows, one further down and the last are enough to show that the delay grows
    // with the index.
    const std::vector<std::size_t> watched = {0, 1, 4, 17};
    // -1 marks a row that has not moved yet; once a time is set it is kept.
    std::vector<double> started(watched.size(), -1);
    double time = 0;
    // Each pass looks at the rows before running a frame, so a start is noted at the first look
    // that finds the row more than half a unit off its starting place.
    while (time < kAllSlidIn) {
        for (std::size_t i = 0; i < watched.size(); ++i)
            if (started[i] < 0 && row(box, watched[i])->getPositionX() < 480 + ItemHelp::kSlideDistance - 0.5f)
                started[i] = time;
        testsupport::runFrames(1);
        time += 1.0 / 60;
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
        SCOPED_TRACE(watched[i]);
        const double due = BoxHelp::kSlideStagger * static_cast<double>(watched[i]);
        // A row that never moved still holds -1 and fails here, even row 0, whose due time is 0.
        EXPECT_GE(started[i], due - 1e-6);
        // Two frames of slack cover the stepping of the clock, and 1e-6 covers the rounding of the
        // summed frame times.
        EXPECT_LE(started[i], due + 2.0 / 60 + 1e-6);
        EXPECT_FLOAT_EQ(row(box, watched[i])->getPositionX(), 480);
    }
    hide();
    show();
    for (std::size_t k = 0; k < 18; ++k) EXPECT_FLOAT_EQ(row(box, k)->getPositionX(), 480) << k;
    // The second showing must not even start a slide, so the row has no action under the slide's
    // tag.
    EXPECT_EQ(row(box, 0)->getActionByTag(ItemHelp::kSlideTag), nullptr);
}

TEST_F(MissionsBoxTest, EachRowShowsItsMissionsStateAndAClaimPaysOnce) {
    const int id = 4;  // fruit type 2 at level 1
    const StructHelp m = mission(id);
    struct Case {
        const char* name;
        // Added on top of the cases before it: the totals are 0, then the target, then the target
        // plus one. The cases therefore depend on their order.
        int collected;
        const char* background;
        bool claim;
        bool left;
        bool gift;
        const char* leftText;
    };
    // Reaching the target is not enough, the count has to pass it. At the target the row still
    // runs with "0 ITEMS LEFT"; one more fruit swaps the left label for the claim button, while
    // gift, reward and bean stay.
    const Case cases[] = {
        {"nothing yet", 0, "img_help_box_item_bg_1.png", false, true, true, nullptr},
        {"the target reached is still running", m.target, "img_help_box_item_bg_1.png", false, true, true,
         "0 ITEMS LEFT"},
        {"one past the target", 1, "img_help_box_item_bg_2.png", true, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        collect(id, c.collected);
        BoxHelp* box = show();
        ItemHelp* item = rowOf(box, id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getBackground()->getimageNameNow(), c.background);
        EXPECT_EQ(shows(item->rewardButton), c.claim);
        EXPECT_EQ(shows(item->leftLabel), c.left);
        EXPECT_EQ(shows(item->giftLabel), c.gift);
        EXPECT_EQ(shows(item->rewardLabel), c.gift);
        EXPECT_EQ(shows(item->beanIcon), c.gift);
        EXPECT_FALSE(shows(item->completePicture));
        // Null means that the case does not check the label's text.
        if (c.leftText) {
            EXPECT_EQ(item->leftLabel->getString(), c.leftText);
        }
        EXPECT_EQ(item->rewardLabel->getString(), std::to_string(m.reward));
        hide();
    }

    BoxHelp* box = show();
    // The slide has to be over so that the tap meets the button in its slot.
    wait(kAllSlidIn);
    ItemHelp* item = rowOf(box, id);
    const int beans = db()->getNowMoneyFree();
    testsupport::tapNode(item->rewardButton);
    EXPECT_EQ(db()->getNowMoneyFree(), beans + m.reward);
    EXPECT_EQ(eventsOf("toast").size(), 1u);
    // Status 2 is the claimed state, drawn with the third background.
    EXPECT_EQ(MissionController::getInstance()->getStatusFruit(id), 2);
    EXPECT_EQ(item->getBackground()->getimageNameNow(), "img_help_box_item_bg_3.png");
    EXPECT_TRUE(shows(item->completePicture));
    EXPECT_FALSE(shows(item->rewardButton));
    for (const engine::Node* part : {static_cast<const engine::Node*>(item->leftLabel),
                                     static_cast<const engine::Node*>(item->giftLabel),
                                     static_cast<const engine::Node*>(item->rewardLabel),
                                     static_cast<const engine::Node*>(item->beanIcon),
                                     static_cast<const engine::Node*>(item->contentLabel)})
        EXPECT_FALSE(shows(part));
    EXPECT_EQ(eventsOf("mission"), std::vector<std::string>{"claim 4 reward " + std::to_string(m.reward)});
    // The claimed row slides in again, back to its slot.
    wait(0.4);
    EXPECT_EQ(item->getPosition(), item->getPosOrigin());

    // The button is hidden by now, so the tap must change nothing; the beans stay at one reward.
    testsupport::tapNode(item->rewardButton);
    EXPECT_EQ(db()->getNowMoneyFree(), beans + m.reward) << "a second claim gives nothing";
    hide();
    // The list is shown again, and the row must still take its claimed look from the mission's
    // state.
    item = rowOf(show(), id);
    EXPECT_EQ(item->getBackground()->getimageNameNow(), "img_help_box_item_bg_3.png");
}

TEST_F(MissionsBoxTest, AClaimTappedWhileTheRowsStillSlideInEndsOnTheRowsSlot) {
    const StructHelp first = MissionController::getInstance()->getNowMission().front();
    // One past the target, which makes the row claimable from the start of the showing.
    collect(first.id, first.target + 1);
    top_->setVisibleHelp(true, false);
    BoxHelp* box = top_->boxHelp;
    ItemHelp* item = row(box, 0);
    wait(0.1);
    const float midway = item->getPositionX();
    // Makes sure the claim really falls into the slide; with a row already at 480 the test would
    // prove nothing.
    ASSERT_GT(midway, 480.5f) << "still sliding";
    const int beans = db()->getNowMoneyFree();
    testsupport::tapNode(item->rewardButton);
    ASSERT_EQ(db()->getNowMoneyFree(), beans + first.reward) << "the claim was taken";
    wait(kAllSlidIn);
    EXPECT_EQ(item->getPosition(), Vec2(480, 6125));
    // The slot must not have been taken from the midway position, or the row would return to the
    // wrong place.
    EXPECT_EQ(item->getPosOrigin(), Vec2(480, 6125));
}

TEST_F(MissionsBoxTest, EachRowsFruitIsItsMissionsTypeAtItsLevel) {
    struct Case {
        int id;
        int kind;
        int level;
    };
    // Three missions share a fruit type, one per level: id 6 is type (6 - 1) / 3 + 1 = 2 at level
    // 3, and id 18 is type 6 at level 3.
    const Case cases[] = {{6, 2, 3}, {4, 2, 1}, {5, 2, 2}, {1, 1, 1}, {18, 6, 3}};
    BoxHelp* box = show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ItemHelp* item = rowOf(box, c.id);
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->fruit, nullptr);
        EXPECT_EQ(item->fruit->getID(), c.kind);
        EXPECT_EQ(item->fruit->getLevel(), c.level);
        EXPECT_EQ(item->iconButton->getimageNameNow(), "img_help_ico_" + std::to_string(c.id) + ".png");
    }
}

TEST_F(MissionsBoxTest, ADragThatStartsOnARowsIconScrollsTheListAndStartsNothing) {
    BoxHelp* box = show();
    wait(kAllSlidIn);
    const float before = box->getList().scrollView()->getInnerContainerPosition().y;
    testsupport::dragNode(row(box, 1)->iconButton, Vec2(0, 300));
    EXPECT_GT(box->getList().scrollView()->getInnerContainerPosition().y, before + 200);
    EXPECT_TRUE(eventsOf("mission").empty());
    // A tap on the icon would have opened the help level and hidden the box, so a box still
    // visible shows that the drag did not count as a tap.
    EXPECT_TRUE(box->isVisible());
}

}  // namespace
