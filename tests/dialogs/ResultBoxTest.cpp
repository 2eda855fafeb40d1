// The result box called in the level scene's order: stars saved and paid once with their
// sounds, the score sent only with a social id and its reply filling the top three, the lose
// page's tasks with their marks and shared label scale, and the next button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/BoxResult.h"
#include "state/DatabaseController.h"
#include "support/dialogs/DialogFixture.h"
#include "support/ui/NodeSearch.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

namespace {

using engine::Vec2;

// Drives the result box with the calls a level makes at its end: stars, score, reward and percent
// for a win, or the tasks and a star count of -1 for a loss. The helpers set the play target
// before showing the box and keep one box per test, so a second win in a test replays on the same
// box. Outcomes are read from the box's labels and pages, the saved stars and beans, the sounds
// played and the requests in the fake server's log.
class ResultBoxTest : public DialogFixture {
protected:
    // Puts the frontier at 300 and makes the given level the one being played, then builds the box
    // on the first call and reuses it on later ones. Levels passed here must stay below 300 for
    // their records to count.
    BoxResult* show(int level) {
        // Records count for levels below the frontier.
        db()->setNowTarget(300, true);
        db()->setPlayTarget(level);
        if (!box_) {
            box_ = BoxResult::create();
            stage(box_);
        }
        box_->setVisible(true);
        return box_;
    }
    // A win as the level reports it.
    BoxResult* win(int level, int stars, int score) {
        BoxResult* box = show(level);
        box->showStar(0.5f, stars, true);
        box->setScore(score);
        // The 999 handed in is not what gets paid: the first win expects 250 in the label and the
        // balance, and the replay expects 0, so the box works out the amount itself.
        box->setReward(999);
        box->setPercent(87);
        return box;
    }
    // A slot counts as earned when it holds a child node, since a star is added into its slot.
    int earnedStars(BoxResult* box) const {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += box->getStarSlot(i)->getChildrenCount() > 0 ? 1 : 0;
        return n;
    }

    // Null until the first show(). The test framework builds a new fixture for each test, so no
    // box carries over.
    BoxResult* box_ = nullptr;
};

TEST_F(ResultBoxTest, AFirstThreeStarWinSavesTheStarsAndPaysTheRewardOnce) {
    // Read before the win, so that the checks measure the payment and not the starting balance.
    const int beans = db()->getNowMoneyFree();
    BoxResult* box = win(17, 3, 4200);
    EXPECT_EQ(db()->getStar(17), 3);
    EXPECT_EQ(db()->getNowMoneyFree(), beans + 250);
    EXPECT_EQ(box->getRewardLabel()->getString(), "250");
    EXPECT_EQ(box->getScoreValueLabel()->getString(), "4200");
    EXPECT_EQ(box->getPercentLabel()->getString(), "87%");
    EXPECT_TRUE(box->getWinPage()->isVisible());
    EXPECT_FALSE(box->getLosePage()->isVisible());

    // The same level again with fewer stars: nothing paid, the record kept.
    win(17, 2, 100);
    EXPECT_EQ(db()->getStar(17), 3);
    EXPECT_EQ(db()->getNowMoneyFree(), beans + 250);
    EXPECT_EQ(box->getRewardLabel()->getString(), "0");
}

// Zero stars is still a win, as a loss is reported with -1. The count is raised to one both in the
// saved record and on the page.
TEST_F(ResultBoxTest, AWinReportedWithNoStarShowsAndSavesOne) {
    BoxResult* box = win(30, 0, 10);
    EXPECT_EQ(db()->getStar(30), 1);
    EXPECT_EQ(earnedStars(box), 1);
}

TEST_F(ResultBoxTest, EachStarSoundsFourteenHundredthsAfterItStarts) {
    BoxResult* box = show(5);
    clearSounds();
    box->showStar(0.5f, 3, true);
    // The first star starts at 0.5, the delay passed to showStar, and the next ones 0.2 apart.
    // With 0.14 added for the sound that gives 0.64, 0.84 and 1.04.
    const double times[] = {0.64, 0.84, 1.04};
    double now = 0;
    for (int i = 0; i < 3; ++i) {
        // Stops one frame before the sound is due, then runs two frames past that point, so the
        // sound must fall in that narrow window. runFor gives back the frames it ran, and adding
        // up the real time keeps rounding to whole frames from building up over the three stars.
        now += testsupport::runFor(times[i] - testsupport::kFrameTime - now) * testsupport::kFrameTime;
        EXPECT_EQ(soundsPlayed("snd_star.mp3"), i) << "before " << times[i];
        now += testsupport::runFor(2 * testsupport::kFrameTime) * testsupport::kFrameTime;
        EXPECT_EQ(soundsPlayed("snd_star.mp3"), i + 1) << "after " << times[i];
    }
}

TEST_F(ResultBoxTest, WithASocialIdTheScoreGoesOutAndItsReplyFillsTheTopThree) {
    loginAs("p1");
    fakeserver::ScoreEntry friendEntry;
    friendEntry.socialId = "f2";
    friendEntry.name = u8"Ξενοφών Παπαδόπουλος";
    friendEntry.score = 9000;
    server->addScore(21, friendEntry);
    // Cleared after the login, so that requests made by the login are not taken for those of the
    // win.
    server->clearLog();
    BoxResult* box = win(21, 2, 1234);
    // The second place loses its placeholder only once the reply has been applied, so its text
    // serves as the signal to go on.
    ASSERT_TRUE(pump([&] { return box->getScoreLabel(1)->getString() != "No players yet"; }));
    const auto sent = server->requests(fakeserver::RequestType::SendScore);
    ASSERT_EQ(sent.size(), 1u);
    const auto board = server->leaderboard(21);
    // The friend's 9000 and the player's own 1234 make two entries, so the third place keeps its
    // placeholder.
    ASSERT_EQ(board.size(), 2u);
    // The name is cut after nine characters, the space included, and two dots follow. Greek
    // letters take two bytes each in UTF-8, so a cut made by bytes would keep fewer letters and
    // could split one.
    EXPECT_EQ(box->getNameLabel(0)->getString(), u8"Ξενοφών Π" "..");
    EXPECT_EQ(box->getScoreLabel(0)->getString(), "9000");
    EXPECT_EQ(box->getScoreLabel(1)->getString(), "1234");
    EXPECT_EQ(box->getNameLabel(2)->getString(), "No players yet");

    // A reply for level 20 reaching a box that shows level 21 must be dropped, or a slow answer
    // would overwrite the current board.
    box->setLeadearboard(20, {{"x", "1", "Late"}});
    EXPECT_EQ(box->getScoreLabel(0)->getString(), "9000");
}

TEST_F(ResultBoxTest, WithoutASocialIdNoScoreLeaves) {
    server->clearLog();
    BoxResult* box = win(22, 3, 500);
    // Gives a score sent by mistake time to reach the server's log before the log is checked to be
    // empty.
    pumpIdle();
    testsupport::runFrames(5);
    EXPECT_TRUE(server->requests(fakeserver::RequestType::SendScore).empty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(box->getNameLabel(i)->getString(), "No players yet");
    EXPECT_TRUE(box->getLoginButton()->isVisible());
}

TEST_F(ResultBoxTest, ALossShowsEachTaskWithItsMarkAndCount) {
    BoxResult* box = show(44);
    // The second and third values are the done and target counts: 5 of 10 gets the fail mark, 12
    // of 12 the ok mark.
    box->setMissionFailed({{"fruit%d", 5, 10, 1, 1}, {"fruit%d", 12, 12, 1, 2}});
    // A star count of -1 is how a loss is reported; it brings up the lose page instead of the win
    // page.
    box->showStar(0.5f, -1, true);
    EXPECT_FALSE(box->getWinPage()->isVisible());
    EXPECT_TRUE(box->getLosePage()->isVisible());
    EXPECT_EQ(box->getLoseTitle()->getString(), "Level 44 failed");
    engine::Node* tasks = box->getMissionNode();
    WLabel* first = testsupport::findLabel(tasks, "5/10");
    WLabel* second = testsupport::findLabel(tasks, "12/12");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two tasks share a 600-point row centred on zero, 300 points each, so their centres fall at
    // -300 + 150 = -150 and at 150.
    EXPECT_EQ(first->getPosition(), Vec2(-150, 50));
    EXPECT_EQ(second->getPosition(), Vec2(150, 50));
    WSprite* fail = testsupport::findByImage(tasks, "img_check_fail.png");
    WSprite* ok = testsupport::findByImage(tasks, "img_check_ok.png");
    ASSERT_NE(fail, nullptr);
    ASSERT_NE(ok, nullptr);
    // The x ties each mark to its own task: fail stands with 5/10 at -150, ok with 12/12 at 150.
    EXPECT_EQ(fail->getPosition(), Vec2(-150, 130));
    EXPECT_EQ(ok->getPosition(), Vec2(150, 130));
    EXPECT_EQ(box->getMissionPictures().size(), 2u);
}

TEST_F(ResultBoxTest, TaskLabelsShareOneScaleThatKeepsTheWidestWithinTheLimit) {
    struct Case {
        std::vector<StructMission> tasks;
    };
    const Case cases[] = {
        {{{"fruit%d", 1, 2, 1, 1}, {"fruit%d", 3, 4, 1, 1}}},
        {{{"fruit%d", 123456, 7654321, 1, 1}, {"fruit%d", 1, 2, 1, 1}, {"fruit%d", 99999999, 99999999, 1, 1}}},
    };
    for (const Case& c : cases) {
        BoxResult* box = show(3);
        box->setMissionFailed(c.tasks);
        std::vector<WLabel*> labels;
        // Taken from the content size, which leaves the label's scale out, so the expected scale
        // can be worked out from the natural width.
        float widest = 0;
        for (const StructMission& t : c.tasks) {
            WLabel* label = testsupport::findLabel(box->getMissionNode(),
                                                   std::to_string(t.done) + "/" + std::to_string(t.target));
            ASSERT_NE(label, nullptr);
            labels.push_back(label);
            widest = std::max(widest, label->getContentSize().width);
        }
        // Labels are only ever shrunk: a widest label of twice the limit gives 0.5, while one
        // within the limit leaves the scale at 1.
        const float expected = widest > BoxResult::kTaskLabelWidth ? BoxResult::kTaskLabelWidth / widest : 1.0f;
        // Every label must carry the scale of the widest one, so in the second set the short 1/2
        // is scaled just as 99999999/99999999 is.
        for (WLabel* label : labels) EXPECT_FLOAT_EQ(label->getScale(), expected) << widest;
    }
}

TEST_F(ResultBoxTest, NextRunsItsCallbackBeforeTheLastLevel) {
    BoxResult* box = win(200, 3, 1);
    int nexts = 0;
    int retries = 0;
    box->onNext = [&] { ++nexts; };
    box->onRetry = [&] { ++retries; };
    // Cleared once for both taps, so the second count of one covers next and retry together.
    clearSounds();
    testsupport::tapNode(box->getNextButton());
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(soundsPlayed("snd_button_click.mp3"), 1);
    testsupport::tapNode(box->getRetryButton());
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(soundsPlayed("snd_button_click.mp3"), 1) << "the win page's retry is silent";
}

}  // namespace
