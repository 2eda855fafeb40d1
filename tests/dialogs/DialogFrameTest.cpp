// The dialog frame on a small list box made from its routines alone: load on show, dropped
// fills, list slots and culling, the touch order of buttons, list, rows and panel, the close
// button's square, the offline picture and the single login listener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_sample/FrameSampleBox.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "state/DatabaseController.h"
#include "toolkit/WNodeCutted.h"
#include "support/dialogs/DialogFixture.h"
#include "support/engine/TouchDriver.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

namespace {

using engine::Vec2;
using testsupport::tapNode;

// Default look for the boxes built here. It is returned by value, so a test can change row height
// or minimum height in its own copy.
DialogListLook mailList() { return dialogLook(DialogBox::Mail).list; }

// Yields "row 0" up to "row n-1", and nothing for 0. The tap test compares these names with what
// onRow reports, so the numbering starts at 0 like the row index.
std::vector<std::string> names(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("row " + std::to_string(i));
    return out;
}

// Plays both neighbours of the box under test: the data source, by keeping each load request's
// fill until the test calls it, and whatever lies behind the box, by counting the taps that fall
// through. A test can therefore answer late, twice or not at all.
class DialogFrameTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be checked
        // here before scene() is used.
        if (HasFatalFailure()) return;
        // Everything below the stage: it records the taps that get through.
        probe_ = engine::Node::create();
        scene()->addChild(probe_, 0);
        probeListener_ = engine::OneByOneTouchListener::create();
        // The probe takes the touch and returns true, so each tap that reaches it adds one. A tap
        // swallowed by the box leaves the count at 0.
        probeListener_->setSwallowTouches(true);
        probeListener_->onBegan = [this](engine::Touch*, engine::Event*) {
            ++probeTaps;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addListener(probeListener_.get(), probe_);
    }

    FrameSampleBox* makeBox(const DialogListLook& list = mailList()) {
        // The request is only stored, not answered. The box stays in its loading state until the
        // test calls the fill.
        FrameSampleBox* box = FrameSampleBox::create(list, [this](FrameSampleBox::Fill fill) {
            ++requests;
            pending = std::move(fill);
        });
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_NE(box, nullptr);
        box->onRow = [this](const std::string& name) { rowTaps.push_back(name); };
        stage(box);
        return box;
    }

    // Shows the box and delivers `rows` rows as its answer.
    FrameSampleBox* shownWith(int rows, const DialogListLook& list = mailList()) {
        FrameSampleBox* box = makeBox(list);
        box->setVisible(true);
        // The load delay lies between 0.2 and 0.35 seconds, as the first test shows, so by now the
        // request has been made.
        wait(0.35);
        EXPECT_TRUE(pending);
        // Calling an empty std::function throws. The guard leaves a missing request as a plain
        // failed expectation.
        if (pending) pending(names(rows));
        testsupport::runFrames(1);
        return box;
    }

    int requests = 0;
    // Fill of the latest request; a new request overwrites it. A test that wants to answer an
    // older one has to copy it first.
    FrameSampleBox::Fill pending;
    std::vector<std::string> rowTaps;
    int probeTaps = 0;

private:
    engine::Node* probe_ = nullptr;
    engine::RefPtr<engine::OneByOneTouchListener> probeListener_;
};

// The second showing comes at 0.2 s. At 0.4 s, 0.2 after it, nothing has been sent; at 0.55 s,
// 0.35 after it, one request has. Had the first showing's timer survived, a request would already
// count at 0.4 s.
TEST_F(DialogFrameTest, TwoShowingsWithinTheDelaySendOneRequest) {
    FrameSampleBox* box = makeBox();
    box->setVisible(true);
    wait(0.2);
    box->setVisible(true);
    wait(0.2);
    EXPECT_EQ(requests, 0) << "the second showing restarts the delay";
    wait(0.15);
    EXPECT_EQ(requests, 1);
    // Another full second passes so that a leftover timer from the first showing would be counted.
    wait(1.0);
    EXPECT_EQ(requests, 1);
}

TEST_F(DialogFrameTest, HidingBeforeTheDelaySendsNothing) {
    FrameSampleBox* box = makeBox();
    box->setVisible(true);
    wait(0.1);
    box->setVisible(false);
    // Longer than the whole delay, so a timer that outlived the hide would have fired by now.
    wait(0.5);
    EXPECT_EQ(requests, 0);
}

TEST_F(DialogFrameTest, AFillAfterTheHideIsDroppedAndTheNextShowingStartsEmptyWithTheSpinner) {
    FrameSampleBox* box = makeBox();
    box->setVisible(true);
    wait(0.35);
    ASSERT_TRUE(pending);
    // Copied because the next showing's request replaces pending. Until then both names hold the
    // fill of the first request.
    FrameSampleBox::Fill late = pending;
    EXPECT_TRUE(box->getSpinner()->isVisible());
    box->setVisible(false);
    // Four rows here and three later, so the row count tells which answer got into the list.
    late(names(4));
    EXPECT_EQ(box->list().rows().size(), 0u);

    pending(names(3));  // still hidden: dropped
    box->setVisible(true);
    EXPECT_EQ(box->list().rows().size(), 0u);
    EXPECT_TRUE(box->getSpinner()->isVisible());
    wait(0.35);
    // By now pending holds the second request's fill, which belongs to the current showing and is
    // accepted.
    pending(names(3));
    EXPECT_EQ(box->list().rows().size(), 3u);
    EXPECT_FALSE(box->getSpinner()->isVisible());
}

// The inner height is the largest of the view, the minimum and rows times row height. Eight rows
// of 180 give 1440, while two of 350 give 700 and stay at 950. Row k is centred at height -
// rowHeight * (k + 0.5), so two rows of 180 in 950 stand at 860 and 680.
TEST_F(DialogFrameTest, RowsFillFromTheTopOfAContainerNeverShorterThanTheView) {
    struct Case {
        int rows;
        float rowHeight;
        float minimum;
        float innerHeight;
    };
    // The view is 950 high; a minimum below it cannot shrink the container.
    const Case cases[] = {
        {0, 180, 950, 950}, {2, 180, 950, 950}, {8, 180, 950, 1440}, {2, 350, 750, 950}, {3, 316.3f, 950, 950},
        {4, 316.3f, 950, 1265.2f},
    };
    for (const Case& c : cases) {
        DialogListLook list = mailList();
        list.rowSize = c.rowHeight;
        list.minimumInner = c.minimum;
        FrameSampleBox* box = shownWith(c.rows, list);
        const engine::Size inner = box->list().scrollView()->getInnerContainerSize();
        // The tolerance is needed because 316.3 has no exact float value.
        EXPECT_NEAR(inner.height, c.innerHeight, 0.01) << c.rows << " rows of " << c.rowHeight;
        EXPECT_FLOAT_EQ(inner.width, 900);
        for (int k = 0; k < c.rows; ++k) {
            engine::Node* row = box->list().rows().at(static_cast<std::size_t>(k));
            EXPECT_NEAR(row->getPositionY(), c.innerHeight - c.rowHeight * (k + 0.5f), 0.01) << k;
            EXPECT_FLOAT_EQ(row->getPositionX(), 450);
        }
        if (c.rows > 0) {
            // The first row's top edge meets the view's top edge.
            const float top = box->list().rows().at(0)->getPositionY() + c.rowHeight / 2 +
                              box->list().scrollView()->getInnerContainerPosition().y;
            EXPECT_NEAR(top, 950, 0.01);
        }
        // Each case builds its own box, so the old one leaves the stage before the next is shown.
        box->removeFromParent();
    }
}

TEST_F(DialogFrameTest, OnlyRowsInsideTheCullingRectangleStayVisibleAfterAScroll) {
    FrameSampleBox* box = shownWith(20);  // 3600 points of rows in a 950-point view
    engine::ScrollView* view = box->list().scrollView();
    view->setInnerContainerPosition(Vec2(0, -1000));
    testsupport::runFrames(1);
    // The position is read back instead of assuming -1000, so the expected rows follow where the
    // view really stands.
    const float offset = view->getInnerContainerPosition().y;
    int shown = 0;
    for (engine::Node* row : box->list().rows()) {
        const float y = row->getPositionY() + offset;
        // The test goes by the row's centre, measured from the view's bottom: 200 below that edge
        // and 150 above the top at 950 still count as inside.
        EXPECT_EQ(row->isVisible(), y >= -200 && y <= 1100) << y;
        shown += row->isVisible() ? 1 : 0;
    }
    // Both bounds matter: without them a culling that showed or hid all rows could go unnoticed if
    // the scroll offset were off.
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 20);
}

// Each case taps one spot and checks all three receivers, so a tap that reaches two of them fails
// as well. The close button's touch square ends between 70 and 80 points from its centre: the
// first offset closes, the second lands on the panel and does nothing.
TEST_F(DialogFrameTest, TapsReachButtonsRowsAndPanelInTheirOrder) {
    FrameSampleBox* box = shownWith(6);  // 6 rows of 316.3 in a view of 950
    int closes = 0;
    box->onClose = [&] { ++closes; };
    WSprite* panel = box->getBackground();
    const engine::RefVector<engine::Node>& rows = box->list().rows();
    ASSERT_EQ(rows.size(), 6u);
    // Relies on the sample row having its button as first child.
    engine::Node* firstButton = rows.at(0)->getChildren().at(0);
    // The fourth row is drawn (its culling rectangle reaches 200 below the view) but its middle
    // lies below the clip.
    engine::Node* outButton = rows.at(3)->getChildren().at(0);
    ASSERT_TRUE(rows.at(3)->isVisible());
    // The fourth row's centre is 950 - 316.3 * 3.5, about -157: above the culling limit of -200
    // but below the clip's edge at 0. Without this gap the clipped-tap case would prove nothing.
    ASSERT_LT(outButton->toWorldSpaceFromAnchor(Vec2()).y, box->list().clip()->toWorldSpace(Vec2()).y);

    struct Case {
        const char* what;
        std::function<void()> tap;
        std::vector<std::string> rowTaps;
        int closes;
        int probe;
    };
    const Case cases[] = {
        {"a row's button", [&] { tapNode(firstButton); }, {"row 0"}, 0, 0},
        {"the panel beside the list", [&] { tapNode(panel, Vec2(-440, 0)); }, {}, 0, 0},
        {"the panel below the list", [&] { tapNode(panel, Vec2(0, -600)); }, {}, 0, 0},
        {"a row part past the clip", [&] { tapNode(outButton); }, {}, 0, 0},
        {"the close button", [&] { tapNode(box->getCloseButton()); }, {}, 1, 0},
        {"70 points from the close button", [&] { tapNode(box->getCloseButton(), Vec2(-70, -70)); }, {}, 1, 0},
        {"80 points from the close button", [&] { tapNode(box->getCloseButton(), Vec2(-80, -80)); }, {}, 0, 0},
        // A shown list box is modal: its list's outside listener takes every other tap.
        {"beside the box", [&] { testsupport::TouchDriver().tap(Vec2(5, 5)); }, {}, 0, 0},
    };
    for (const Case& c : cases) {
        // The counters are shared by all cases, so they start from zero before each tap.
        rowTaps.clear();
        closes = 0;
        probeTaps = 0;
        c.tap();
        testsupport::runFrames(1);
        EXPECT_EQ(rowTaps, c.rowTaps) << c.what;
        EXPECT_EQ(closes, c.closes) << c.what;
        EXPECT_EQ(probeTaps, c.probe) << c.what;
    }
}

TEST_F(DialogFrameTest, AHiddenBoxTakesNoTap) {
    FrameSampleBox* box = shownWith(3);
    int closes = 0;
    box->onClose = [&] { ++closes; };
    engine::Node* button = box->list().rows().at(0)->getChildren().at(0);
    box->setVisible(false);
    // The casts give the list one element type, which a braced range of different pointer types
    // needs.
    for (const engine::Node* target : {static_cast<const engine::Node*>(button),
                                       static_cast<const engine::Node*>(box->getCloseButton()),
                                       static_cast<const engine::Node*>(box->getBackground())}) {
        probeTaps = 0;
        tapNode(target);
        // Exactly one per tap: the hidden box neither swallows the touch nor acts on it.
        EXPECT_EQ(probeTaps, 1);
    }
    EXPECT_TRUE(rowTaps.empty());
    EXPECT_EQ(closes, 0);
}

TEST_F(DialogFrameTest, ACloseButtonWithoutCallbackOnlyClicks) {
    FrameSampleBox* box = shownWith(0);
    // Sounds from showing the box must not count towards the single click expected below.
    clearSounds();
    tapNode(box->getCloseButton());
    EXPECT_EQ(soundsPlayed(DialogFrame::kClickSound), 1);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(probeTaps, 0);
}

TEST_F(DialogFrameTest, TheOfflinePictureStandsOnlyOffline) {
    // Both signs are read straight after setVisible, without waiting for the load delay, so they
    // have to be set by the showing itself.
    for (const bool online : {true, false}) {
        host.setNetworked(online);
        FrameSampleBox* box = makeBox();
        box->setVisible(true);
        EXPECT_EQ(box->getOfflinePicture()->isVisible(), !online);
        EXPECT_EQ(box->getLoginGate().button->isVisible(), online) << "the gate needs the network";
        box->removeFromParent();
    }
}

// Showing the second box moves the one login listener to it. The first box keeps its gate even
// though the login has succeeded.
TEST_F(DialogFrameTest, OnlyTheLastGatedBoxHearsTheLogin) {
    FrameSampleBox* first = makeBox();
    FrameSampleBox* second = makeBox();
    first->setVisible(true);
    second->setVisible(true);
    ASSERT_TRUE(first->getLoginGate().button->isVisible());
    ASSERT_TRUE(second->getLoginGate().label->isVisible());
    host.callback(0, "1001");
    testsupport::runFrames(2);
    EXPECT_TRUE(first->getLoginGate().button->isVisible());
    EXPECT_FALSE(second->getLoginGate().button->isVisible());
    EXPECT_FALSE(second->getLoginGate().label->isVisible());
}

TEST_F(DialogFrameTest, TheLoginButtonAsksTheHost) {
    FrameSampleBox* box = shownWith(0);
    // The box is shown before the host knows of a login, so the gate is up and its button can be
    // tapped. Scripting the login first would change that starting state.
    host.scriptLogin("1001", "Ann");
    host.setLoggedIn(true);
    tapNode(box->getLoginGate().button);
    testsupport::runFrames(2);
    EXPECT_FALSE(box->getLoginGate().button->isVisible());
    EXPECT_EQ(db()->getFacebookId(), "1001");
}

}  // namespace
