// A mission's icon in a booted game: the missions box makes way for the mission's help level in
// the overlay, no life is spent, and the level's mission panel is the mission's row with only its
// texts showing.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "dialogs/BoxHelp.h"
#include "dialogs/ItemHelp.h"
#include "engine/ui/ScrollView.h"
#include "scenes/BaseScene.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "support/scenes/BootHarness.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"
#include "toolkit/WXmlReader.h"

namespace {

// Every row has slid in and the box's own slide is over.
constexpr double kSettled = 18 * BoxHelp::kSlideStagger + ItemHelp::kSlideSeconds + 0.4;

// Searches breadth first, so the match nearest to the root wins. A row of another type is not
// returned but its children are still searched; nullptr means that no row of the type stands under
// the root.
ItemHelp* firstRowIn(engine::Node* root, int type) {
    std::deque<engine::Node*> queue{root};
    while (!queue.empty()) {
        engine::Node* node = queue.front();
        queue.pop_front();
        if (auto* row = dynamic_cast<ItemHelp*>(node); row && row->getType() == type) return row;
        for (engine::Node* child : node->getChildren()) queue.push_back(child);
    }
    return nullptr;
}

// Expected texts come from the same table by key, so rewording a mission does not break the test.
std::string text(const std::string& key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }

TEST(MissionHelpLevel, AMissionsIconOpensItsHelpLevelWhosePanelShowsOnlyTheMissionsTexts) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    DatabaseController* db = DatabaseController::getInstance();
    const int lives = db->getNowHeath();
    TopLayer* top = TopLayer::getInstance();
    top->setVisibleHelp(true, false);
    // The rows must be at rest, since both the scroll position and the tap below depend on where
    // the row stands.
    game.runFor(kSettled);
    BoxHelp* box = top->boxHelp;
    ASSERT_NE(box, nullptr);
    ItemHelp* mission = nullptr;
    // Picks the row by mission id, so the test does not depend on the order of the list.
    for (engine::Node* node : box->getList().rows()) {
        auto* row = dynamic_cast<ItemHelp*>(node);
        if (row && row->getHelp().id == 6) mission = row;
    }
    ASSERT_NE(mission, nullptr);
    // Scroll the row into the middle of the view, as the player would.
    engine::ScrollView* list = box->getList().scrollView();
    // A row at y in the container appears at container y + row y. With a view 950 high and a row
    // at 4375, the container goes to 475 - 4375 = -3900 and the row appears at 475.
    list->setInnerContainerPosition(engine::Vec2(0, list->getContentSize().height / 2 - mission->getPositionY()));
    game.runFor(0.1);

    testsupport::tapNode(mission->iconButton);
    // Target and helping flag are set by the tap itself, before another frame runs; the box's
    // leaving and the level's arrival need the time that follows.
    EXPECT_EQ(db->getTutorialTarget(), 6);
    EXPECT_TRUE(db->getHelping());
    game.runFor(1.0);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(db->getNowHeath(), lives) << "a help level costs no life";
    engine::Node* overlay = game.root()->getOverlay();
    ASSERT_FALSE(overlay->getChildren().empty()) << "the help level stands in the overlay";
    EXPECT_EQ(game.screen()->getTag(), SCENE_HOME) << "over the screen it was opened from";

    // The type tells the level's panel from the rows of the missions list.
    ItemHelp* panel = firstRowIn(overlay, ItemHelp::kInLevel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getHelp().id, 6);
    EXPECT_EQ(panel->titleLabel->getString(), text("txt_mission_6_title"));
    EXPECT_EQ(panel->contentLabel->getString(), text("txt_mission_6_content"));
    EXPECT_TRUE(panel->titleLabel->isVisible());
    EXPECT_TRUE(panel->contentLabel->isVisible());
    // The parts have different classes; the casts give the list one element type to loop over.
    for (const engine::Node* part :
         {static_cast<const engine::Node*>(panel->iconButton), static_cast<const engine::Node*>(panel->viewTaskPicture),
          static_cast<const engine::Node*>(panel->rewardLabel), static_cast<const engine::Node*>(panel->giftLabel),
          static_cast<const engine::Node*>(panel->leftLabel), static_cast<const engine::Node*>(panel->beanIcon),
          static_cast<const engine::Node*>(panel->rewardButton), static_cast<const engine::Node*>(panel->completePicture)})
        EXPECT_FALSE(part->isVisible());
    // Being hidden is not enough here: the icon must also be out of touch handling, so that it
    // cannot open a level from within the level.
    EXPECT_FALSE(panel->iconButton->isRegisteredTouch());
}

}  // namespace
