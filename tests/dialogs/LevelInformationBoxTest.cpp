// The level-information box opened as the map opens it: title and rank texts, the stars with
// their flashes, the task pictures' row, the booster counts, the top three from the server with
// the name rule, the login gate and the bar's drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/BoxMissionMap.h"
#include "engine/base/RefVector.h"
#include "gameplay/FruitSprite.h"
#include "state/AvatarObj.h"
#include "state/DatabaseController.h"
#include "support/dialogs/DialogFixture.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

namespace {

using engine::Vec2;

// The box is made on the first open() of a test and reused by later ones, so a test that opens it
// repeatedly also checks that new contents replace the old.
class LevelInformationBoxTest : public DialogFixture {
protected:
    // What the map does on a level tap: show the box, then dress it for the level.
    BoxMissionMap* open(int level, int stars, std::vector<StructMission> missions = {}) {
        db()->setPlayTarget(level);
        if (!box_) {
            box_ = BoxMissionMap::create();
            stage(box_);
        }
        // The box must be visible before setMission(), because a hidden box ignores the tasks it
        // is given.
        box_->setVisible(true);
        box_->showTop(0.4f);
        // The first star starts to fade in after this delay of 0.5 seconds; the star test measures
        // its times from it.
        box_->showStar(0.5f, stars, true);
        box_->setInformation(level);
        box_->setMission(std::move(missions));
        return box_;
    }

    // Puts the score straight into the fake server. It has to be there before open(), so that the
    // server's answer to the box includes it.
    void addLeader(int level, const std::string& id, const std::string& name, long long score) {
        fakeserver::ScoreEntry entry;
        entry.socialId = id;
        entry.name = name;
        entry.score = score;
        server->addScore(level, entry);
    }

    // Null until the first open(). gtest builds a new fixture object for each test, so no box
    // carries over from one to the next.
    BoxMissionMap* box_ = nullptr;
};

TEST_F(LevelInformationBoxTest, TitleAndRanksComeFromTheTextTableAsDataNotFormats) {
    BoxMissionMap* box = open(12, 0);
    EXPECT_EQ(box->getTitleLabel()->getString(), "Level 12");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(box->getRankLabel(i)->getString(), "Top " + std::to_string(i + 1));

    // The text holds two more format marks beside the %d. The level goes in for %d alone, and %s
    // and %n must come out as plain characters; a printf-style call would look for arguments that
    // do not exist.
    setText("txt_mission_info_1", "%s level %d %n");
    box->setInformation(7);
    EXPECT_EQ(box->getTitleLabel()->getString(), "%s level 7 %n");
}

TEST_F(LevelInformationBoxTest, EarnedStarsFadeInOneAfterTheOtherAndTheirFlashesGoBackToThePool) {
    BoxMissionMap* box = open(3, 2);
    wait(2.0);  // the first showing's stars and flashes are done
    // Taken while no flash is in use, this is the number of idle sprites the pool must be back to
    // at the end.
    const int idleBefore = WPoolManager::getInstance()->getPoolSize(WPoolManager::SPRITE);
    clearSounds();
    // Showing the stars again replaces those of the first showing: a slot then holds one star and
    // one flash, not the old star as well.
    box->showStar(0.5f, 2, true);
    ASSERT_EQ(box->getStarSlot(0)->getChildrenCount(), 2u);  // the star and its flash
    ASSERT_EQ(box->getStarSlot(1)->getChildrenCount(), 2u);
    EXPECT_EQ(box->getStarSlot(2)->getChildrenCount(), 0u);
    // The star is the slot's first child and its flash the second. The flash leaves the slot when
    // it is done, so flash(i) may be called only while two children are there.
    auto star = [&](int i) { return box->getStarSlot(i)->getChildren().at(0); };
    auto flash = [&](int i) { return box->getStarSlot(i)->getChildren().at(1); };

    // The waits add up from showStar(). At 0.48 s the 0.5 s delay is not over; at 0.53 s the first
    // star is fading in and the second still dark. By 0.73 s the second has begun, and the first
    // flash follows between 0.73 and 0.82 s.
    wait(0.48);
    EXPECT_EQ(star(0)->getOpacity(), 0);
    wait(0.05);  // 0.53 s
    EXPECT_GT(star(0)->getOpacity(), 0);
    EXPECT_EQ(star(1)->getOpacity(), 0);
    wait(0.2);  // 0.73 s
    EXPECT_GT(star(1)->getOpacity(), 0);
    EXPECT_EQ(flash(0)->getOpacity(), 0);
    wait(0.09);  // 0.82 s: the first flash has begun
    EXPECT_GT(flash(0)->getOpacity(), 0);
    wait(1.0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(box->getStarSlot(i)->getChildrenCount(), 1u) << "no flash copy remains";
        EXPECT_EQ(star(i)->getOpacity(), 255);
        EXPECT_FLOAT_EQ(star(i)->getScale(), 1.0f);
    }
    // A flash that was removed without going back to the pool would leave this count lower than
    // before.
    EXPECT_EQ(WPoolManager::getInstance()->getPoolSize(WPoolManager::SPRITE), idleBefore);
    EXPECT_EQ(soundsPlayed("snd_star.mp3"), 0) << "the map's stars are silent";
}

TEST_F(LevelInformationBoxTest, TaskPicturesShareASixHundredPointRow) {
    struct Case {
        int n;
        std::vector<float> xs;
    };
    // The 600 points are shared evenly and each picture stands in the middle of its part. Four
    // tasks get 150 each, so the first is at -300 + 75 = -225; seven get about 85.71, so the first
    // is at -300 + 42.86 = -257.14.
    const Case cases[] = {
        {0, {}},
        {1, {0}},
        {4, {-225, -75, 75, 225}},
        {7, {-257.142857f, -171.428571f, -85.714286f, 0, 85.714286f, 171.428571f, 257.142857f}},
    };
    for (const Case& c : cases) {
        std::vector<StructMission> missions(static_cast<std::size_t>(c.n), StructMission{"fruit%d", 0, 5, 1, 1});
        BoxMissionMap* box = open(5, 1, missions);
        // The same box serves all cases, so the count also proves that setMission() drops the
        // earlier pictures: after one task and then four it must be 4, not 5.
        ASSERT_EQ(box->listObject.size(), static_cast<std::size_t>(c.n));
        for (int i = 0; i < c.n; ++i) {
            FruitSprite* body = box->listObject.at(static_cast<std::size_t>(i));
            // A seventh of 600 has no exact float value, hence the tolerance. The x is relative to
            // the mission node, whose middle is 0.
            EXPECT_NEAR(body->getPositionX(), c.xs[static_cast<std::size_t>(i)], 0.001) << c.n << " tasks, " << i;
            EXPECT_FLOAT_EQ(body->getPositionY(), 45);
            EXPECT_EQ(body->getParent(), box->getMissionNode());
        }
        engine::RefVector<FruitSprite> copy = box->getListObject();
        EXPECT_EQ(copy.size(), box->listObject.size());
    }
}

TEST_F(LevelInformationBoxTest, AHiddenBoxTakesNoTasks) {
    BoxMissionMap* box = open(5, 1, {{"fruit%d", 0, 5, 1, 1}});
    box->setVisible(false);
    box->setMission({{"fruit%d", 0, 5, 1, 1}, {"fruit%d", 0, 5, 1, 1}});
    // The one picture from before the box was hidden stays: the two new tasks neither join it nor
    // replace it.
    EXPECT_EQ(box->listObject.size(), 1u);
}

TEST_F(LevelInformationBoxTest, BoosterSlotsShowTheStoredCountsAndAStrangeTypeShowsZeroAndOpensNothing) {
    // The counts are stored before the box opens, since it reads them when it is shown.
    db()->addItemValue(static_cast<ItemType>(4), 3);
    db()->addItemValue(static_cast<ItemType>(8), 11);
    BoxMissionMap* box = open(5, 1);
    for (int i = 0; i < BoxMissionMap::kBoosters; ++i) {
        // Slot i stands for item type 4 + i, while its picture is numbered from 1: slot 0 has type
        // 4 and ig_item_suport1.png.
        EXPECT_EQ(box->getBoosterButton(i)->getTag(), 4 + i);
        EXPECT_EQ(box->getBoosterButton(i)->getimageNameNow(), "ig_item_suport" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(box->getBoosterCount(i)->getString(),
                  std::to_string(db()->getItemValue(static_cast<ItemType>(4 + i))));
    }
    EXPECT_EQ(box->getBoosterCount(0)->getString(), std::to_string(db()->getItemValue(static_cast<ItemType>(4))));
    // The comparisons above would also hold if both sides were zero, so this makes sure that a
    // real count was shown.
    EXPECT_NE(box->getBoosterCount(0)->getString(), "0");

    box->setItemType(2, static_cast<ItemType>(30));
    // The new type shows in the count after the box is made visible again, which reads the counts
    // anew. Type 30 belongs to no booster and must give 0.
    box->setVisible(true);
    EXPECT_EQ(box->getBoosterCount(2)->getString(), "0");
    clearSounds();
    testsupport::tapNode(box->getBoosterButton(2));
    // A missing click sound and a box still in view are the signs that the tap was not taken.
    EXPECT_EQ(soundsPlayed("snd_button_click.mp3"), 0);
    EXPECT_TRUE(box->isVisible());
}

TEST_F(LevelInformationBoxTest, TheTopThreeComeFromTheServerWithLongNamesCut) {
    // Logged out, the login gate stands in place of the rows, so the login comes first.
    loginAs("p1");
    addLeader(9, "a1", "Nine_char", 900);
    addLeader(9, "a2", u8"Éléonore-Amé", 800);  // 12 characters, several of two bytes
    BoxMissionMap* box = open(9, 0);
    ASSERT_TRUE(pump([&] { return box->getScoreLabel(0)->getString() == "900"; }));
    EXPECT_EQ(box->getNameLabel(0)->getString(), "Nine_char");
    // The name is cut after 9 characters, not 9 bytes. "Éléonore-" takes 11 bytes because its two
    // accented letters have two each; a cut at 9 bytes would leave "Éléonor". The first name has
    // exactly 9 characters and stays whole.
    EXPECT_EQ(box->getNameLabel(1)->getString(), u8"Éléonore-" "..");
    EXPECT_EQ(box->getScoreLabel(1)->getString(), "800");
    // The server holds two scores for this level, so the third row has no entry and shows the
    // placeholder for both name and score.
    EXPECT_EQ(box->getNameLabel(2)->getString(), "UNKNOW");
    EXPECT_EQ(box->getScoreLabel(2)->getString(), "UNKNOW");

    // A late answer for another level changes nothing.
    box->setLeadearboard(8, {{"x", "1", "Other"}});
    EXPECT_EQ(box->getNameLabel(0)->getString(), "Nine_char");
}

TEST_F(LevelInformationBoxTest, ALeaderboardKeyHoldingAnAmpersandFetchesItsOwnPicture) {
    loginAs("p1");
    BoxMissionMap* box = open(4, 0);
    // Clears what opening the box sent, so the avatar request found below comes from the entry set
    // here.
    server->clearLog();
    // The level must match the one the box is open for, or the entry would be dropped like a late
    // answer.
    box->setLeadearboard(4, {{"ab&request=x", "10", "Amp"}});
    ASSERT_TRUE(pump([&] { return !server->requests(fakeserver::RequestType::Avatar).empty(); }));
    const auto avatar = server->lastRequest(fakeserver::RequestType::Avatar);
    ASSERT_TRUE(avatar.has_value());
    // An ampersand ends a parameter in a query. Sent unescaped, the key would arrive as "ab" and
    // the rest would pass for a second parameter named request.
    EXPECT_EQ(avatar->param("facebookId"), "ab&request=x");
}

TEST_F(LevelInformationBoxTest, LoggedOutTheGateStandsUntilTheHostReportsALogin) {
    BoxMissionMap* box = open(2, 0);
    EXPECT_TRUE(box->getLoginButton()->isVisible());
    EXPECT_TRUE(box->getLoginLabel()->isVisible());
    EXPECT_FALSE(box->getRowsNode()->isVisible());
    // The box stays open during the login, so it has to swap the gate for the rows by itself
    // within the two frames that follow.
    host.callback(0, "1001");
    testsupport::runFrames(2);
    EXPECT_FALSE(box->getLoginButton()->isVisible());
    EXPECT_FALSE(box->getLoginLabel()->isVisible());
    EXPECT_TRUE(box->getRowsNode()->isVisible());
}

TEST_F(LevelInformationBoxTest, TheTopThreeBarDropsIntoPlaceBelowThePanel) {
    BoxMissionMap* box = open(2, 0);
    WSprite* bar = box->getTopBar();
    // With a height of 0 the place below would come out as 60 and the test would say nothing about
    // the bar's size.
    ASSERT_GT(bar->getContentSize().height, 0);
    // The bar's top edge belongs at 60, and its position is its middle: a bar 100 high would rest
    // at 10.
    const float place = 60 - bar->getContentSize().height / 2;
    // No frame has run since open(), so the bar still stands at its start, kBarDrop above its
    // place.
    EXPECT_FLOAT_EQ(bar->getPositionY(), place + BoxMissionMap::kBarDrop);
    wait(0.6 + testsupport::kFrameTime);  // the move starts on the frame after the delay
    EXPECT_NEAR(bar->getPositionY(), place, 0.01);
}

}  // namespace
