// The gate in front of a won frontier level: every path ends with exactly one of the level's two
// closures run once, the gate's dim gone, both poke waiters empty and the screen taking taps.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "dialogs/BoxInappPurchase.h"
#include "engine/bridge/InProcessHost.h"
#include "engine/scene/ColorLayer.h"
#include "scenes/HeadsUpFixture.h"
#include "scenes/NotificationLayer.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/RequestController.h"
#include "state/WHelper.h"
#include "support/ui/NodeSearch.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WXmlReader.h"
#include "tools/fake-server/ServerTypes.h"

namespace {

using fakeserver::RequestType;

// Declared ahead because the two types name each other: a row's driver takes the fixture, and the
// fixture is parameterized by the row.
class FrontierGateTest;

// One path through the gate: the state before it, the driver that plays it, and what must be left.
// gold and goldAfter are the purchased balance only. pokes of -1 stands for a count not fetched
// yet. won comes last with a default, so only the lost level has to spell it out.
struct GateRow {
    const char* name;
    int play;
    int newest;
    bool online;
    bool loggedIn;
    int pokes;
    int gold;
    // Drives the gate from its first notice to its end.
    std::function<void(FrontierGateTest&)> drive;
    const char* outcome;  // "continue", "cancel"
    int goldAfter;
    bool won = true;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it, it
// would dump the raw bytes of the struct.
void PrintTo(const GateRow& row, std::ostream* os) { *os << row.name; }

class FrontierGateTest : public HeadsUpFixture, public ::testing::WithParamInterface<GateRow> {
public:
    // The rows' drivers are plain functions.
    using HeadsUpFixture::frames;
    using HeadsUpFixture::host;
    using HeadsUpFixture::notes;
    using HeadsUpFixture::probeTaps;
    using HeadsUpFixture::pump;
    using HeadsUpFixture::pumpIdle;
    using HeadsUpFixture::server;
    using HeadsUpFixture::tapScreen;
    using HeadsUpFixture::top;
    using StateFixture::db;

    // A fatal failure in the base SetUp only returns from that function, hence the check before
    // going on. The texts are replaced by fixed words so that shown can find labels by them.
    void SetUp() override {
        HeadsUpFixture::SetUp();
        if (HasFatalFailure()) return;
        setText("txt_counter_poke_me", "POKES");
        setText("txt_wait_poke", "WAITING");
        setText("txt_cannot_connect_server", "NO SERVER");
        loginAs("me");
    }

    // Sets up the whole state first and opens the gate last, because the first notice, or even the
    // outcome, comes within processShowResult itself. Drivers therefore start checking without
    // running a frame.
    void start(const GateRow& row) {
        db()->setNowTarget(row.newest, true);
        db()->setPlayTarget(row.play);
        db()->setMoney(db()->getNowMoneyFree(), row.gold);
        db()->setValuePokeMe(row.pokes);
        // The senders are f0, f1 and so on, all poking the user logged in by SetUp. With pokes at
        // -1 the loop adds none.
        for (int i = 0; i < row.pokes; ++i) server->addPoke({0, "me", "f" + std::to_string(i), "F", "t", {}});
        // The gate's poke poll of an earlier run of the game has set the last id already.
        db()->setLastIdFacebookPoke(1);
        host.setLoggedIn(row.loggedIn);
        host.setNetworked(row.online);
        forgetTraffic();
        notes->processShowResult(
            row.won, [this] { outcomes.push_back("continue"); }, [this] { outcomes.push_back("cancel"); }, true);
    }

    bool ended() const { return !outcomes.empty(); }
    bool waitEnded() { return pump([this] { return ended(); }); }
    WLabel* shown(const std::string& text) { return testsupport::findLabel(notes->getOverlayDim(), text); }
    // Judged by the OK button's opacity alone, full meaning usable. It is also false when there is
    // no dialog, so false by itself doesn't tell waiting buttons from a closed gate.
    bool buttonsTakeTouches() {
        WButtonSprite* ok = notes->getResetOkButton();
        return ok && ok->getOpacity() == 255;
    }
    bool waitButtonsBack() { return pump([this] { return buttonsTakeTouches(); }); }
    // A failed ASSERT leaves only this helper and the driver carries on; the test body's
    // HasFatalFailure check after the driver stops the run.
    void tapOk() {
        ASSERT_NE(notes->getResetOkButton(), nullptr);
        frames(0.35);  // the dialog's slide-in
        testsupport::tapNode(notes->getResetOkButton());
    }
    void tapCancel() {
        ASSERT_NE(notes->getResetCancelButton(), nullptr);
        frames(0.35);
        testsupport::tapNode(notes->getResetCancelButton());
    }
    // Polls and clears share the request type Poke, so the action parameter has to tell them
    // apart.
    int clearsSent() const {
        int n = 0;
        for (const auto& r : server->requests())
            n += r.type == RequestType::Poke && r.param("action_facebook") == "clear_poke_me";
        return n;
    }

    // The closures append here instead of setting a flag, so one that runs twice, or both running,
    // shows up as a second entry.
    std::vector<std::string> outcomes;
};

// Neither this nor the test body runs a frame before the outcome is compared, so in these rows the
// closure must have run inside processShowResult.
void noNotice(FrontierGateTest& t) { EXPECT_TRUE(t.notes->getOverlayDim()->getChildren().empty()); }

void waitsForThePokeReply(FrontierGateTest& t) {
    EXPECT_NE(t.shown("WAITING"), nullptr);
    EXPECT_TRUE(t.waitEnded());
}

// With two pokes the label reads "2 POKES". The clear goes out first and the payment follows its
// answer, which takes the row's balance from 25 to 5.
void paysAndContinues(FrontierGateTest& t) {
    const std::string counter = std::to_string(t.db()->getValuePokeMe()) + " POKES";
    EXPECT_NE(t.shown(counter), nullptr) << counter;
    t.tapOk();
    EXPECT_FALSE(t.buttonsTakeTouches()) << "the buttons wait for the clear";
    EXPECT_NE(t.shown(WXmlReader::getInstance()->getNodeTextByTagName("txt_connecting")), nullptr);
    EXPECT_TRUE(t.waitEnded());
}

// A refused clear must leave the gate open for another try. The 25 checked here is the gold of the
// clearRefused row, so the two have to change together; the second tap pays and leaves 5.
void refusedClearThenPaid(FrontierGateTest& t) {
    t.server->setClearPokeResult(false);
    t.tapOk();
    ASSERT_TRUE(t.waitButtonsBack());
    EXPECT_FALSE(t.ended());
    EXPECT_EQ(t.db()->getNowMoneyPurchase(), 25) << "nothing is paid for a refused clear";
    t.server->setClearPokeResult(true);
    t.tapOk();
    EXPECT_TRUE(t.waitEnded());
}

// Giving up clears the pokes as well, with exactly one request, but costs nothing: the row's gold
// stays at 25.
void cancels(FrontierGateTest& t) {
    t.tapCancel();
    EXPECT_TRUE(t.waitEnded());
    EXPECT_EQ(t.clearsSent(), 1);
}

// The row's 15 gold is too little, so OK opens the store instead of sending a clear. Closing the
// store without buying has to bring the reset dialog back, where the player can still cancel.
void storeDetour(FrontierGateTest& t) {
    t.tapOk();
    t.frames(0.35);
    BoxInappPurchase* store = t.top->boxInappPurchase;
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->isVisible());
    ASSERT_TRUE(store->onClose);
    store->onClose();  // its close button
    t.frames(0.35);
    EXPECT_FALSE(store->isVisible());
    ASSERT_NE(t.notes->getResetOkButton(), nullptr) << "the reset dialog is back";
    t.tapCancel();
    ASSERT_TRUE(t.waitEnded());
    // The store is its own again: opened and closed from the gold panel, it runs no gate.
    t.frames(0.5);
    t.top->onPaidMoneyPanel();
    t.frames(0.35);
    // A gate handler left on the store would reopen the dialog or add a second outcome here, which
    // the three checks below rule out.
    store->onClose();
    t.frames(0.5);
    EXPECT_EQ(t.outcomes.size(), 1u);
    EXPECT_EQ(t.notes->getOverlayDim()->getOpacity(), 0);
    EXPECT_EQ(t.notes->getResetOkButton(), nullptr);
}

// A tap while still offline keeps the notice and must not reach the screen behind it. Only a tap
// after the network is back moves on to the poke poll.
void offlineThenOnline(FrontierGateTest& t) {
    EXPECT_NE(testsupport::findByImage(t.notes->getOverlayDim(), "img_check_mobilerconnecting.png"), nullptr);
    t.tapScreen();
    t.frames(0.35);
    EXPECT_NE(testsupport::findByImage(t.notes->getOverlayDim(), "img_check_mobilerconnecting.png"), nullptr);
    EXPECT_EQ(t.probeTaps, 0);
    t.host.setNetworked(true);
    t.tapScreen();
    EXPECT_NE(t.shown("WAITING"), nullptr);
    EXPECT_TRUE(t.waitEnded());
}

void logsInThenGoesOn(FrontierGateTest& t) {
    EXPECT_NE(testsupport::findByImage(t.notes->getOverlayDim(), "btn_home_facebook.png"), nullptr);
    // Earlier host calls are dropped so that the count below covers this one tap, which must ask
    // for the login exactly once.
    t.host.host().clearCalls();
    t.tapScreen();
    int logins = 0;
    for (const auto& call : t.host.host().calls()) logins += call.method == "loginFacebook";
    EXPECT_EQ(logins, 1);
    t.host.setLoggedIn(true);
    t.tapScreen();
    EXPECT_TRUE(t.waitEnded());
}

// With the count at -1 and the last id at 1 from start, the first poll ends in the no-server
// notice instead of a closure.
void unfetchedCountRetries(FrontierGateTest& t) {
    ASSERT_TRUE(t.pump([&] { return t.shown("NO SERVER") != nullptr; }));
    EXPECT_FALSE(t.ended());
    // The retry finds the count fetched this time.
    t.db()->setLastIdFacebookPoke(-1);
    t.tapScreen();
    EXPECT_TRUE(t.waitEnded());
}

void droppedNetworkGivesTheButtonsBack(FrontierGateTest& t) {
    t.frames(0.35);
    t.host.setNetworked(false);
    t.tapOk();
    // One frame is enough: without a network the buttons come back at once rather than after the
    // reply timeout.
    testsupport::runFrames(1);
    EXPECT_TRUE(t.buttonsTakeTouches());
    t.host.setNetworked(true);
    t.tapOk();
    EXPECT_TRUE(t.waitEnded());
}

// The two runs straddle the timeout: with a timeout of T seconds, T - 1 still finds the buttons
// waiting and 1.5 more reaches T + 0.5. The waiter must be empty by then, so that the late reply
// neither pays nor ends the gate; the next tap does both, once.
void heldClearTimesOut(FrontierGateTest& t) {
    t.server->setHold(RequestType::Poke, true);
    t.tapOk();
    ASSERT_TRUE(t.server->waitForHeld(RequestType::Poke, 1));
    t.frames(RequestController::getInstance()->getReplyTimeout() - 1);
    EXPECT_FALSE(t.buttonsTakeTouches());
    t.frames(1.5);
    EXPECT_TRUE(t.buttonsTakeTouches());
    EXPECT_FALSE(WHelper::getInstance()->clearPokeOnce);
    // The hold is lifted before the release so that the next clear is answered straight away.
    t.server->setHold(RequestType::Poke, false);
    t.server->release(RequestType::Poke);
    ASSERT_TRUE(t.pumpIdle());
    EXPECT_FALSE(t.ended()) << "the late reply has no waiter";
    t.tapOk();
    EXPECT_TRUE(t.waitEnded());
}

// Needs the hold in place before start, since opening the gate already sends the poll. The label
// is kept across the timeout because its text changes in place, and the late reply must not change
// it again.
void heldPollTimesOut(FrontierGateTest& t) {
    ASSERT_TRUE(t.server->waitForHeld(RequestType::Poke, 1));
    WLabel* label = t.shown("WAITING");
    ASSERT_NE(label, nullptr);
    t.frames(RequestController::getInstance()->getReplyTimeout() + 0.5);
    EXPECT_EQ(label->getString(), "NO SERVER");
    EXPECT_FALSE(WHelper::getInstance()->pokeReplyOnce);
    t.server->setHold(RequestType::Poke, false);
    t.server->release(RequestType::Poke);
    ASSERT_TRUE(t.pumpIdle());
    EXPECT_FALSE(t.ended());
    EXPECT_EQ(label->getString(), "NO SERVER");
    // A retry is a new run: the reply of its own poll ends it.
    t.tapScreen();
    EXPECT_TRUE(t.waitEnded());
}

// The balance is enough when OK is tapped, 25, but not when the clear is answered, 10, while the
// other rows show a price of 20. The payment then fails after a successful clear, and the gate has
// to stay open with its buttons back.
void paymentRefusedAfterTheClear(FrontierGateTest& t) {
    t.server->setHold(RequestType::Poke, true);
    t.tapOk();
    ASSERT_TRUE(t.server->waitForHeld(RequestType::Poke, 1));
    // An information reply lowers the balance while the clear is out.
    t.db()->setMoney(t.db()->getNowMoneyFree(), 10);
    t.server->setHold(RequestType::Poke, false);
    t.server->release(RequestType::Poke);
    ASSERT_TRUE(t.waitButtonsBack());
    EXPECT_FALSE(t.ended());
    // With too little gold OK takes the store path; the player gives up there.
    t.tapOk();
    t.frames(0.35);
    ASSERT_NE(t.top->boxInappPurchase, nullptr);
    t.top->boxInappPurchase->onClose();
    t.frames(0.35);
    ASSERT_NE(t.notes->getResetOkButton(), nullptr) << "the reset dialog is back";
    t.tapCancel();
    EXPECT_TRUE(t.waitEnded());
}

TEST_P(FrontierGateTest, EveryPathEndsWithOneClosureAndAFreeScreen) {
    const GateRow& row = GetParam();
    // Chosen by the row's name, so renaming that row would drop the hold and leave its driver
    // waiting for a held request.
    if (std::string(row.name) == "pollHeld") server->setHold(RequestType::Poke, true);
    start(row);
    row.drive(*this);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(outcomes, std::vector<std::string>{row.outcome});
    EXPECT_EQ(db()->getNowMoneyPurchase(), row.goldAfter);
    frames(0.5);
    EXPECT_EQ(notes->getOverlayDim()->getOpacity(), 0);
    EXPECT_FALSE(WHelper::getInstance()->pokeReplyOnce);
    EXPECT_FALSE(WHelper::getInstance()->clearPokeOnce);
    const int before = probeTaps;
    tapScreen();
    EXPECT_EQ(probeTaps, before + 1);
    // Time for anything still scheduled to run; a closure fired late would make the size 2.
    frames(0.5);
    EXPECT_EQ(outcomes.size(), 1u) << "nothing handed out by the gate acts afterwards";
}

// The frontier is where play equals newest at a gated level: 30 of 30 is stopped, while 31 of 31
// and a replay of 30 with 31 open pass freely. Where a clear is paid for, 25 gold becomes 5.
const GateRow kRows[] = {
    {"notFrontier", 31, 31, true, true, 0, 25, noNotice, "continue", 25},
    {"replayOfFrontier", 30, 31, true, true, 2, 25, noNotice, "continue", 25},
    {"noPokes", 30, 30, true, true, 0, 25, waitsForThePokeReply, "continue", 25},
    {"pays", 30, 30, true, true, 2, 25, paysAndContinues, "continue", 5},
    {"clearRefused", 30, 30, true, true, 2, 25, refusedClearThenPaid, "continue", 5},
    {"cancel", 30, 30, true, true, 2, 25, cancels, "cancel", 25},
    {"storeDetour", 60, 60, true, true, 2, 15, storeDetour, "cancel", 15},
    {"offline", 30, 30, false, true, 0, 25, offlineThenOnline, "continue", 25},
    {"loggedOut", 30, 30, true, false, 0, 25, logsInThenGoesOn, "continue", 25},
    {"countUnfetched", 30, 30, true, true, -1, 25, unfetchedCountRetries, "continue", 25},
    {"lost", 30, 30, true, true, 2, 25, noNotice, "cancel", 25, false},
    {"networkDrops", 30, 30, true, true, 2, 25, droppedNetworkGivesTheButtonsBack, "continue", 5},
    {"clearHeld", 30, 30, true, true, 2, 25, heldClearTimesOut, "continue", 5},
    {"pollHeld", 30, 30, true, true, 0, 25, heldPollTimesOut, "continue", 25},
    {"paymentRefused", 30, 30, true, true, 2, 25, paymentRefusedAfterTheClear, "cancel", 10},
};

// The row names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, FrontierGateTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<GateRow>& row) { return std::string(row.param.name); });

}  // namespace
