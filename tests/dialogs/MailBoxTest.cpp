// The mail box opened through the top bar with the host delivering mails: the rows' slots, the
// answers sent to the host once per mail, the lives an accepted request gives, a failed answer
// that keeps its row, and where the list stands after a row leaves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/BoxMail.h"
#include "dialogs/ItemMail.h"
#include "engine/director/Director.h"
#include "engine/ui/ScrollView.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/LivesClock.h"
#include "support/dialogs/TopBarFixture.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

namespace {

using engine::Vec2;
using testsupport::tapNode;

// Height of one mail slot. Row k has its centre at inner height - kRow * (k + 1) + kRow / 2, so in
// a list 950 high row 0 stands at 950 - 316.3 + 158.15 = 791.85.
constexpr float kRow = 316.3f;

class MailBoxTest : public TopBarFixture {
protected:
    // Derives the texts from the request id: mail "r1" carries "fb_r1", "Name r1" and "Message
    // r1", so a failed comparison tells which mail it met.
    static GameHostStandIn::Mail mail(const std::string& requestId, const std::string& kind) {
        return GameHostStandIn::Mail{"fb_" + requestId, "Name " + requestId, "Message " + requestId, kind,
                                     requestId};
    }
    // Ids run from "r0" to "r(n-1)" in delivery order, which is also the order of the rows from
    // the top.
    static std::vector<GameHostStandIn::Mail> lifeMails(int n) {
        std::vector<GameHostStandIn::Mail> out;
        for (int i = 0; i < n; ++i) out.push_back(mail("r" + std::to_string(i), "get_live_from_friend"));
        return out;
    }

    // Logged in, the host delivering `mails`: the box shown through the top bar and filled.
    BoxMail* open(const std::vector<GameHostStandIn::Mail>& mails) {
        // Login and script both come before the showing: logged out the box asks for no mail, and
        // the host must have its mails ready when it is asked.
        loginAs("me");
        host.scriptMails(mails);
        top_->setVisibleMail(true, false);
        BoxMail* box = top_->boxMail;
        EXPECT_NE(box, nullptr);
        // EXPECT_NE lets the function run on, and a gtest ASSERT cannot be used in a function that
        // returns a value, so this return keeps the null box from being dereferenced below.
        if (!box) return nullptr;
        EXPECT_TRUE(testsupport::runUntil([&] { return box->rows().size() == mails.size(); }, 10.0));
        wait(kSlide);
        return box;
    }

    // Filters the host's recorded calls, in call order, down to the answers given to mails. The
    // arguments are request id, sender id and action code. Counts run from the last forget or
    // clearCalls, so tests that loop over cases reset them.
    std::vector<std::vector<std::string>> mailActions() {
        std::vector<std::vector<std::string>> out;
        for (const auto& call : host.host().calls())
            if (call.method == "executeMail") out.push_back(call.args);
        return out;
    }
    static std::vector<std::string> requestIds(const BoxMail* box) {
        std::vector<std::string> out;
        for (const ItemMail* row : box->rows()) out.push_back(row->getStructMail().requestId);
        return out;
    }
    // The lives count is read from the refill clock.
    int lives() {
        // Called for its effect, with the result dropped: it has to run before getNowHeath so that
        // the count read is up to date.
        db()->getTimeCountDown();
        return db()->getNowHeath();
    }
    void setLives(int n) {
        // Moves one life at a time, reading the count anew before each step. The guard ends the
        // loop after twice the maximum, so a count that refuses to move fails the assertion below
        // and does not hang the test.
        for (int guard = 0; guard < 2 * lives::kMaxLives && lives() != n; ++guard) {
            if (lives() > n) db()->subHeath();
            else db()->addHeath();
        }
        ASSERT_EQ(lives(), n);
    }
    // Runs from 950 - inner height, where the top of the list shows, up to 0, where its bottom
    // shows.
    static float innerY(const BoxMail* box) { return box->getScrollView()->getInnerContainerPosition().y; }
    static float innerHeight(const BoxMail* box) { return box->getScrollView()->getInnerContainerSize().height; }
};

TEST_F(MailBoxTest, ThreeMailsStandFromTheTopOfTheMinimumHeightAndALaterFillIsIgnored) {
    BoxMail* box = open(lifeMails(3));
    ASSERT_EQ(box->rows().size(), 3u);
    // Three rows need only 3 * 316.3 = 948.9, so the minimum height of 950 holds and the slots are
    // counted down from there.
    EXPECT_FLOAT_EQ(innerHeight(box), 950);
    const float ys[] = {791.85f, 475.55f, 159.25f};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(box->rows()[k]->getPositionX(), 450);
        EXPECT_NEAR(box->rows()[k]->getPositionY(), ys[k], 0.01);
    }
    EXPECT_EQ(box->rows()[1]->getNameLabel()->getString(), "Name r1");
    EXPECT_EQ(box->rows()[1]->getMessageLabel()->getString(), "Message r1");
    EXPECT_FALSE(box->getSpinner()->isVisible());
    EXPECT_FALSE(box->getAcceptAllButton()->isVisible());

    // A second fill of a box that already has its rows: the late mail must neither replace them
    // nor be added to them.
    box->preloadListMail({{"x", "X", "late", "get_live_from_friend", "late"}});
    EXPECT_EQ(requestIds(box), (std::vector<std::string>{"r0", "r1", "r2"}));
}

TEST_F(MailBoxTest, EachKindShowsItsButtonsAndAPokeMailCanOnlyBeDismissed) {
    BoxMail* box = open({mail("a", "get_live_from_friend"), mail("b", "send_live_to_friend"),
                         mail("c", "poke_from_friend")});
    ASSERT_EQ(box->rows().size(), 3u);
    ItemMail* life = box->rows()[0];
    ItemMail* send = box->rows()[1];
    ItemMail* poke = box->rows()[2];
    EXPECT_EQ(life->getAcceptButton()->getimageNameNow(), "btn_accept.png");
    EXPECT_EQ(send->getAcceptButton()->getimageNameNow(), "btn_send.png");
    EXPECT_TRUE(life->getKindIcon()->isVisible());
    EXPECT_FALSE(poke->getAcceptButton()->isVisible());
    EXPECT_FALSE(poke->getKindIcon()->isVisible());

    tapNode(poke->getAcceptButton());
    EXPECT_TRUE(mailActions().empty()) << "a hidden accept button takes no tap";
    tapNode(poke->getDismissButton());
    ASSERT_EQ(mailActions().size(), 1u);
    // "3" is the action sent for a dismissal; an accepted mail sends "0", as the cases of the next
    // test show.
    EXPECT_EQ(mailActions()[0], (std::vector<std::string>{"c", "fb_c", "3"}));
}

TEST_F(MailBoxTest, AnAnswerGoesToTheHostOnceAndOnlyASuccessfulAcceptedLifeRequestGivesALife) {
    struct Case {
        const char* name;
        const char* kind;
        bool accept;
        bool hostOk;
        const char* action;
        int lifeGained;
        bool rowLeaves;
        const char* event;
    };
    // A life is gained only when the mail was accepted, the host reported success and the kind is
    // one of the two life kinds. The host's failure is the one case that keeps the row, and its
    // event says "failed" where the others say "done".
    const Case cases[] = {
        {"life request accepted", "get_live_from_friend", true, true, "0", 1, true, "done r1 +1 life"},
        {"life request accepted, host fails", "get_live_from_friend", true, false, "0", 0, false, "failed r1"},
        {"life request dismissed", "get_live_from_friend", false, true, "3", 0, true, "done r1"},
        {"life sent on", "send_live_to_friend", true, true, "0", 1, true, "done r1 +1 life"},
        {"another kind accepted", "gift_from_friend", true, true, "0", 0, true, "done r1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 2 leaves room for a gained life to be seen; the retry after the failed
        // case relies on it too, ending at 3.
        setLives(2);
        forgetEvents("mail");
        // The middle mail is the one answered, so there is a row below it that has to move up and
        // a row above it that stays.
        BoxMail* box = open({mail("r0", c.kind), mail("r1", c.kind), mail("r2", c.kind)});
        ASSERT_EQ(box->rows().size(), 3u);
        ItemMail* row = box->rows()[1];
        // The host holds its answer until the test gives it.
        host.host().forget("executeMail");
        tapNode(c.accept ? row->getAcceptButton() : row->getDismissButton());
        // Both buttons are off at once: a second answer never reaches the host.
        tapNode(row->getAcceptButton());
        tapNode(row->getDismissButton());
        ASSERT_EQ(mailActions().size(), 1u);
        EXPECT_EQ(mailActions()[0], (std::vector<std::string>{"r1", "fb_r1", c.action}));
        // The row remembers which answer is pending; a failed result has to clear this again,
        // which is checked further down.
        EXPECT_EQ(row->getAccepted(), c.accept);

        // Gives the held answer by request id, "1" for success and "0" for failure.
        host.callback(14, "r1", c.hostOk ? "1" : "0");
        wait(0.4);
        EXPECT_EQ(lives(), 2 + c.lifeGained);
        EXPECT_EQ(box->rows().size(), c.rowLeaves ? 2u : 3u);
        const std::vector<std::string> told = eventsOf("mail");
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), c.event);
        if (c.rowLeaves) {
            const float width = engine::Director::getInstance()->getVisibleSize().width;
            EXPECT_NEAR(row->getPositionX(), 450 + width, 0.01) << "slid right out of view";
            // Index 1 is now mail r2, which stood at 159.25 before r1 left the list.
            EXPECT_NEAR(box->rows()[1]->getPositionY(), 475.55, 0.01) << "the row below moved up";
        } else {
            EXPECT_FALSE(row->getAccepted());
            EXPECT_NEAR(row->getPositionY(), 475.55, 0.01);
            // Answerable again: the next tap reaches the host.
            host.scriptMailActions();
            // The host now answers by itself. The calls were last forgotten before the first tap,
            // so this retry makes the count 2.
            tapNode(row->getAcceptButton());
            EXPECT_EQ(mailActions().size(), 2u);
            wait(0.4);
            EXPECT_EQ(lives(), 3);
            EXPECT_EQ(box->rows().size(), 2u);
        }
        // A late result for a mail no longer listed changes nothing.
        host.callback(14, "r1", "1");
        wait(0.1);
        // Holds for both branches: the failed case has lost its row through the retry by now.
        EXPECT_EQ(box->rows().size(), 2u);
        top_->setVisibleMail(false, false);
        wait(kSlide);
        // The next case counts its answers from zero.
        host.host().clearCalls();
    }
}

TEST_F(MailBoxTest, AfterARemovalTheListStandsInsideItsBoundsAtOnceAndAfterTheResize) {
    // y0 is the scroll position set before the removal; the other two are the positions expected
    // when the row leaves the list and once the inner height has followed.
    struct Case {
        int rows;
        int index;
        float y0;
        float atOnce;
        float afterResize;
    };
    // Stands for the top of the list at that moment: 950 - inner height.
    const float kTop = 1.0f;
    // Six rows leave five, 1581.5 high, so positions from -631.5 to 0 are allowed and -600, -260
    // and 0 all fit. Five rows leave four, 1265.2 high, whose top is -315.2.
    const Case cases[] = {
        {6, 2, -600, -260, -260},
        {5, 1, -300, kTop, kTop},
        {6, 0, -600, -600, -600},
        {6, 3, -300, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, removing " + std::to_string(c.index) + " at y0 " +
                     std::to_string(c.y0));
        BoxMail* box = open(lifeMails(c.rows));
        ASSERT_EQ(box->rows().size(), static_cast<std::size_t>(c.rows));
        box->getScrollView()->setInnerContainerPosition(Vec2(0, c.y0));
        ItemMail* row = box->rows()[static_cast<std::size_t>(c.index)];
        // No button was tapped: a success result for a listed mail is enough to remove its row.
        host.callback(14, row->getStructMail().requestId, "1");
        // Stops as soon as the row is out of the list, so the first checks see the position before
        // the wait for the resize.
        ASSERT_TRUE(testsupport::runUntil([&] { return box->rows().size() + 1 == static_cast<std::size_t>(c.rows); },
                                          5.0));
        // Reads the inner height at each call, so kTop follows the list as it shrinks. Real
        // positions are never above 0, so 1 cannot be mistaken for one.
        const auto expected = [&](float y) { return y == kTop ? 950 - innerHeight(box) : y; };
        EXPECT_NEAR(innerY(box), expected(c.atOnce), 0.01) << "at once";
        EXPECT_GE(innerY(box), 950 - innerHeight(box));
        EXPECT_LE(innerY(box), 0);
        wait(0.4);
        const std::size_t left = static_cast<std::size_t>(c.rows - 1);
        // The minimum of 950 takes over only at three rows or fewer; here four or five are left,
        // so the height is 1265.2 or 1581.5.
        EXPECT_NEAR(innerHeight(box), std::max(950.0f, kRow * static_cast<float>(left)), 0.01);
        EXPECT_NEAR(innerY(box), expected(c.afterResize), 0.01) << "after the resize";
        for (std::size_t k = 0; k < left; ++k)
            EXPECT_NEAR(box->rows()[k]->getPositionY(), innerHeight(box) - kRow * static_cast<float>(k + 1) + kRow / 2,
                        0.01)
                << "row " << k;
        top_->setVisibleMail(false, false);
        wait(kSlide);
    }
}

TEST_F(MailBoxTest, ADragThatStartsOnAnAnswerButtonScrollsTheListAndAnswersNothing) {
    BoxMail* box = open(lifeMails(6));
    const float before = innerY(box);
    testsupport::dragNode(box->rows()[1]->getDismissButton(), Vec2(0, 200));
    wait(0.5);
    // Six rows are 1897.8 high, which leaves room to scroll. Only half of the 200 dragged is
    // demanded, so the exact distance is not pinned.
    EXPECT_GT(innerY(box), before + 100);
    EXPECT_TRUE(mailActions().empty());
}

TEST_F(MailBoxTest, RowsOutsideTheListAreCulledEveryFrame) {
    BoxMail* box = open(lifeMails(8));
    // Visibility is updated by the frames, so some must run after the opening and again after the
    // jump. Eight rows are 2530.4 high against a view of 950, so the first and last cannot both be
    // in sight.
    wait(2 * testsupport::kFrameTime);
    EXPECT_TRUE(box->rows().front()->isVisible());
    EXPECT_FALSE(box->rows().back()->isVisible());
    box->getScrollView()->jumpToBottom();
    wait(2 * testsupport::kFrameTime);
    EXPECT_FALSE(box->rows().front()->isVisible());
    EXPECT_TRUE(box->rows().back()->isVisible());
}

TEST_F(MailBoxTest, LoggedOutTheGateStandsNoMailIsAskedForAndTheSpinnerStaysHidden) {
    // Mails are ready at the host although nobody is logged in, so an empty list comes from the
    // gate and not from a lack of mail. The open helper would log in and is not used.
    host.scriptMails(lifeMails(2));
    top_->setVisibleMail(true, false);
    wait(1.0);
    BoxMail* box = top_->boxMail;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getLoginButton()->isVisible());
    EXPECT_FALSE(box->getSpinner()->isVisible());
    EXPECT_TRUE(box->rows().empty());
    for (const auto& call : host.host().calls()) EXPECT_NE(call.method, "startLoadMail");
}

}  // namespace
