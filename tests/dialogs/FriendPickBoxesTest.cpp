// The invite, poke and send-life lists and the small invite box, opened through the top bar with
// the host stand-in delivering friends and results and the fake server answering pokes: the
// rows' slots, select all and send, what reaches the host and the server, the results that
// erase only the friends they name, the poke box's one request at a time and its release, and
// the check box that takes a drag for itself.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/BoxInviteBig.h"
#include "dialogs/BoxInviteSmall.h"
#include "dialogs/BoxPokeFriend.h"
#include "dialogs/BoxSendLive.h"
#include "dialogs/FriendRow.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "scenes/ItemPokeNotify.h"
#include "scenes/NotificationLayer.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/RequestController.h"
#include "state/WHelper.h"
#include "support/dialogs/TopBarFixture.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

namespace {

using engine::Vec2;
using testsupport::dragNode;
using testsupport::tapNode;
using Friends = std::vector<GameHostStandIn::Friend>;

// The order matters: rows, selections and the joined "a,b,c" of a request are all expected in it.
const Friends kThree = {{"a", "Ann", "http://127.0.0.1:1/a.png"},
                        {"b", "Bob", "http://127.0.0.1:1/b.png"},
                        {"c", "Cid", "http://127.0.0.1:1/c.png"}};

// One row per list box: how the top bar shows it and how the stand-in lists its friends.
struct ListBox {
    const char* name;
    // Goes through the top bar, which creates and holds the box, and not through the box itself.
    std::function<void(TopLayer*, bool)> setVisible;
    // Gives null while the top bar has no such box, so it is looked up again on each opening.
    std::function<const FriendPickList*(TopLayer*)> picker;
    void (GameHostStandIn::*scriptFriends)(Friends, bool);
    const char* listMethod;
};

const ListBox kInvite{"invite", [](TopLayer* t, bool v) { t->setVisibleInviteBig(v, false); },
                      [](TopLayer* t) -> const FriendPickList* {
                          return t->boxInviteBig ? &t->boxInviteBig->picker() : nullptr;
                      },
                      &GameHostStandIn::scriptInviteFriends, "startLoadFriendInvite"};
const ListBox kPoke{"poke", [](TopLayer* t, bool v) { t->setVisiblePokeFriend(v, false); },
                    [](TopLayer* t) -> const FriendPickList* {
                        return t->boxPokeFriend ? &t->boxPokeFriend->picker() : nullptr;
                    },
                    &GameHostStandIn::scriptPokeFriends, "startLoadFriendPoke"};
const ListBox kSendLive{"send life", [](TopLayer* t, bool v) { t->setVisibleSendLive(v, false); },
                        [](TopLayer* t) -> const FriendPickList* {
                            return t->boxSendLive ? &t->boxSendLive->picker() : nullptr;
                        },
                        &GameHostStandIn::scriptSendLiveFriends, "startLoadSendLive"};

// Keeps the order of the rows, so comparing the result checks the sorting as well as the content.
std::vector<std::string> ids(const FriendPickList& list) {
    std::vector<std::string> out;
    for (FriendRow* row : list.rows()) out.push_back(row->getInformation().id);
    return out;
}

std::vector<std::string> selected(const FriendPickList& list) {
    std::vector<std::string> out;
    for (FriendRow* row : list.rows())
        if (row->isSelect()) out.push_back(row->getInformation().id);
    return out;
}

class FriendPickBoxesTest : public TopBarFixture {
protected:
    void SetUp() override {
        TopBarFixture::SetUp();
        if (HasFatalFailure()) return;
        setText("txt_poked_success", "POKED");
        // The %d takes the number of friends a poke reply names, which gives "POKED / 1 FRIENDS".
        setText("txt_total_user_poke", "%d FRIENDS");
        setText("txt_out_of_poke", "NO POKES LEFT");
        setText("txt_more_poke", "GET MORE");
        loginAs("me");
    }

    // Shows the box with the stand-in listing `friends`, and waits for its rows.
    const FriendPickList& open(const ListBox& box, const Friends& friends = kThree) {
        (host.*box.scriptFriends)(friends, true);
        // The friends are scripted before this, because showing the box is what starts the request
        // for them.
        box.setVisible(top_, true);
        // Covers the delay before a shown box asks for its data; the two frames after it let the
        // answer become rows.
        wait(0.45);
        testsupport::runFrames(2);
        const FriendPickList* list = box.picker(top_);
        EXPECT_NE(list, nullptr);
        return *list;
    }

    int hostCalls(const std::string& method) {
        int n = 0;
        // Adds the comparison as 0 or 1.
        for (const auto& call : host.host().calls()) n += call.method == method;
        return n;
    }

    // Empty when the method was not called, so a test can tell that from a call without arguments.
    // The call is copied out and stays valid after the log is cleared.
    std::optional<engine::host::HostCall> lastHostCall(const std::string& method) {
        std::optional<engine::host::HostCall> last;
        for (const auto& call : host.host().calls())
            if (call.method == method) last = call;
        return last;
    }

    std::vector<fakeserver::LoggedRequest> pokeSends() const {
        std::vector<fakeserver::LoggedRequest> out;
        for (const auto& r : server->requests(fakeserver::RequestType::Poke))
            if (r.param("action_facebook") == "poke_from_friend") out.push_back(r);
        return out;
    }

    // The lines of the toasts shown so far.
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (engine::Node* child : notes_->getChildren())
            if (auto* card = dynamic_cast<ItemPokeNotify*>(child))
                out.push_back(card->textLabel->getString() + " / " + card->subLabel->getString());
        return out;
    }

    // The hub holds no friend of an earlier case and asks the host again.
    void forgetFriends() {
        // The three boxes keep separate friend lists, so each id is erased from all of them.
        for (const auto& f : kThree) {
            db()->eraseInviteFriend(f.id);
            db()->erasePokeFriend(f.id);
            db()->eraseSendLive(f.id);
        }
        db()->finishLoadFriendInvite(true);
        db()->finishLoadFriendPoke(true);
        db()->finishLoadFriendSendLive(true);
    }
};

// Three rows of 180 need only 540, so the container keeps its minimum of 750 and the rows hang
// from its top: 750 - 90 = 660, then 480 and 300.
TEST_F(FriendPickBoxesTest, ThreeInvitableFriendsStandInTheirSlotsFromTheTop) {
    const FriendPickList& list = open(kInvite);
    ASSERT_EQ(ids(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FLOAT_EQ(list.list().scrollView()->getInnerContainerSize().height, 750);
    const float slots[] = {660, 480, 300};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(list.rows()[k]->getPositionY(), slots[k]);
        EXPECT_FLOAT_EQ(list.rows()[k]->getPositionX(), 450);
    }
    EXPECT_EQ(list.rows()[1]->getNameLabel()->getString(), "Bob");
    EXPECT_FALSE(list.spinner()->isVisible());
    EXPECT_TRUE(list.selectAllButton()->isVisible());
    EXPECT_TRUE(list.sendButton()->isVisible());
    EXPECT_EQ(list.counterLabel()->getString(), std::to_string(db()->getInviteFriendLeft()));
}

TEST_F(FriendPickBoxesTest, SelectAllThenSendAsksForEveryListedFriendInListOrder) {
    struct Case {
        const ListBox* box;
        const char* kind;
        RequestType type;
    };
    const Case cases[] = {
        {&kInvite, "need_play_with_me", REQUEST_INVITE},
        {&kSendLive, "get_live_from_friend", REQUEST_SEND_LIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->name);
        // Reset so that the type checked after the send can only come from this case's own
        // request.
        WHelper::getInstance()->setRequestType(REQUEST_NONE);
        host.host().clearCalls();
        const FriendPickList& list = open(*c.box);
        tapNode(list.selectAllButton());
        EXPECT_EQ(selected(list), (std::vector<std::string>{"a", "b", "c"}));
        tapNode(list.sendButton());
        const auto call = lastHostCall("inviteFriendByListID");
        ASSERT_TRUE(call);
        // One call carries the whole selection: the ids joined by commas in list order, the kind
        // of request and an empty last argument.
        EXPECT_EQ(call->args, (std::vector<std::string>{"a,b,c", c.kind, ""}));
        EXPECT_EQ(WHelper::getInstance()->getRequestType(), c.type);
        c.box->setVisible(top_, false);
        // Gives the hidden box time to finish closing before the next one opens.
        wait(0.4);
    }

    // The poke box's request goes to the game server instead.
    const int hostSends = hostCalls("inviteFriendByListID");
    const FriendPickList& pokes = open(kPoke);
    tapNode(pokes.selectAllButton());
    tapNode(pokes.sendButton());
    ASSERT_TRUE(pump([this] { return !pokeSends().empty(); }));
    EXPECT_EQ(pokeSends().front().param("target_facebook"), "a,b,c");
    EXPECT_EQ(hostCalls("inviteFriendByListID"), hostSends) << "no poke reaches the host";
}

// Each case takes away one condition only: offline the player stays logged in, and logged out the
// network stays up. This shows that the picture belongs to the network and the gate to the login,
// and that the two never stand together.
TEST_F(FriendPickBoxesTest, OfflineOrLoggedOutNothingReachesTheHostAndThePictureOrTheGateShows) {
    struct Case {
        const ListBox* box;
        bool online;
        bool offlinePicture;
        bool gate;
    };
    const Case cases[] = {
        {&kInvite, false, true, false},  {&kPoke, false, true, false},  {&kSendLive, false, true, false},
        {&kInvite, true, false, true},   {&kPoke, true, false, true},   {&kSendLive, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box->name) + (c.online ? " logged out" : " offline"));
        host.setNetworked(c.online);
        host.setLoggedIn(c.online ? false : true);
        // The stored id counts as a login too, so it is cleared along with the host's state.
        if (c.online) db()->setFacebookId("");
        host.host().clearCalls();
        const FriendPickList& list = open(*c.box);
        EXPECT_EQ(hostCalls(c.box->listMethod), 0);
        EXPECT_TRUE(list.rows().empty());
        EXPECT_EQ(list.offlinePicture()->isVisible(), c.offlinePicture);
        EXPECT_EQ(list.loginGate().button->isVisible(), c.gate);
        EXPECT_EQ(list.loginGate().label->isVisible(), c.gate);
        EXPECT_FALSE(list.sendButton()->isVisible());
        EXPECT_FALSE(list.selectAllButton()->isVisible());
        c.box->setVisible(top_, false);
        wait(0.4);
        // SetUp logs in only once, so the id is restored for the next case.
        db()->setFacebookId("me");
    }
}

// The invite list puts its own text on the login gate, while send-life keeps the frame's default
// and shows its notice beside it. Offline that notice goes as well.
TEST_F(FriendPickBoxesTest, TheInviteListsLoginLabelAndTheSendLifeNoticeFollowTheirBoxesRules) {
    setText("txt_box_invite_small_notice", "INVITE THEM");
    host.setLoggedIn(false);
    db()->setFacebookId("");
    const FriendPickList& invite = open(kInvite);
    EXPECT_EQ(invite.loginGate().label->getString(), "INVITE THEM");
    kInvite.setVisible(top_, false);
    wait(0.4);
    const FriendPickList& sendLive = open(kSendLive);
    EXPECT_EQ(sendLive.loginGate().label->getString(), DialogFrame::kLoginText);
    EXPECT_TRUE(sendLive.noticeLabel()->isVisible());
    kSendLive.setVisible(top_, false);
    wait(0.4);
    host.setNetworked(false);
    // The returned list is not needed: the top bar keeps the box, so sendLive still refers to the
    // same picker.
    open(kSendLive);
    EXPECT_FALSE(sendLive.noticeLabel()->isVisible()) << "the offline picture stands alone";
}

TEST_F(FriendPickBoxesTest, SendWithNothingSelectedOnlyClicks) {
    for (const ListBox* box : {&kInvite, &kPoke, &kSendLive}) {
        SCOPED_TRACE(box->name);
        const FriendPickList& list = open(*box);
        // Opening a box causes traffic and sounds of its own, so the logs are cleared after it and
        // just before the tap.
        server->clearLog();
        host.host().clearCalls();
        clearSounds();
        tapNode(list.sendButton());
        // Gives a request sent by mistake time to reach the server; without it the empty log would
        // prove little.
        pumpIdle();
        EXPECT_EQ(soundsPlayed(DialogFrame::kClickSound), 1);
        EXPECT_EQ(hostCalls("inviteFriendByListID"), 0);
        EXPECT_TRUE(pokeSends().empty());
        EXPECT_FALSE(list.isPokeSending());
        box->setVisible(top_, false);
        wait(0.4);
    }
}

TEST_F(FriendPickBoxesTest, ADragFromTheCheckBoxKeepsTheListAndOneFromTheRestOfTheRowScrollsIt) {
    Friends many;
    // Eight rows of 180 make 1440, more than the view holds, so the list can really scroll.
    for (int i = 0; i < 8; ++i) many.push_back({"f" + std::to_string(i), "Friend " + std::to_string(i), ""});
    const FriendPickList& list = open(kInvite, many);
    ASSERT_EQ(list.rows().size(), 8u);
    engine::ScrollView* scroll = list.list().scrollView();
    FriendRow* row = list.rows()[1];
    const float top0 = scroll->getInnerContainerPosition().y;

    // A tap on the name does nothing; one on the check box flips the row.
    tapNode(list.rows()[2]->getNameLabel());
    EXPECT_FALSE(list.rows()[2]->isSelect());
    tapNode(list.rows()[2]->getCheckBox());
    EXPECT_TRUE(list.rows()[2]->isSelect());
    tapNode(list.rows()[2]->getCheckBox());
    EXPECT_FALSE(list.rows()[2]->isSelect());

    // The same 200-point drag is made twice, first from the check box and then from the name. Only
    // the starting node differs, so a different outcome must come from who claimed the touch.
    dragNode(row->getCheckBox(), Vec2(0, 200));
    wait(0.5);
    EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y, top0);
    EXPECT_FALSE(row->isSelect()) << "a drag is no tap";

    dragNode(row->getNameLabel(), Vec2(0, 200));
    wait(0.5);
    // Asks only for a clear movement, not for the full 200 points, so the exact scrolling
    // behaviour does not matter.
    EXPECT_GT(scroll->getInnerContainerPosition().y, top0 + 50);
}

TEST_F(FriendPickBoxesTest, ACheckTurnsTheRequestIconOfPokeAndSendLifeRowsOnAndOff) {
    for (const ListBox* box : {&kPoke, &kSendLive}) {
        SCOPED_TRACE(box->name);
        const FriendPickList& list = open(*box);
        FriendRow* row = list.rows()[0];
        // The row may have no icon, so its existence is checked before it is used.
        ASSERT_NE(row->getIcon(), nullptr);
        EXPECT_FALSE(row->getIcon()->isVisible());
        tapNode(row->getCheckBox());
        EXPECT_TRUE(row->getIcon()->isVisible());
        tapNode(row->getCheckBox());
        EXPECT_FALSE(row->getIcon()->isVisible());
        // A third tap leaves the row checked, so that hiding the box has something to undo.
        tapNode(row->getCheckBox());
        box->setVisible(top_, false);
        wait(0.4);
        // The same row object is read after the hide: hiding resets the rows and does not remove
        // them.
        EXPECT_FALSE(row->isSelect()) << "hiding deselects";
        EXPECT_FALSE(row->getIcon()->isVisible());
    }
}

// Sending to a, b and c with a and b confirmed leaves only c. In the invite box this also uses up
// two invitations; send-life leaves that count as it was. When the host names nobody, all rows
// stay, but the selection is cleared all the same.
TEST_F(FriendPickBoxesTest, AHostResultErasesOnlyTheSelectedFriendsItNames) {
    struct Case {
        const ListBox* box;
        std::vector<std::size_t> select;  // rows checked before send
        std::set<std::string> named;      // what the host confirms of what it was sent
        std::vector<std::string> left;
        int invitationsUsed;
    };
    const Case cases[] = {
        {&kInvite, {0, 1, 2}, {"a", "b"}, {"c"}, 2},
        {&kInvite, {0, 1, 2}, {}, {"a", "b", "c"}, 0},
        {&kInvite, {0, 2}, {"a", "c"}, {"b"}, 2},
        {&kSendLive, {0, 1, 2}, {"a", "b"}, {"c"}, 0},
        {&kSendLive, {0, 1, 2}, {}, {"a", "b", "c"}, 0},
        {&kSendLive, {1}, {"b"}, {"a", "c"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box->name) + " naming " + std::to_string(c.named.size()));
        forgetFriends();
        const std::set<std::string> named = c.named;
        host.scriptInviteByListID([named](std::size_t, const std::string& id) { return named.count(id) != 0; });
        // Taken anew for each case, since earlier invitations have already lowered the count.
        const int invitationsLeft = db()->getInviteFriendLeft();
        const FriendPickList& list = open(*c.box);
        ASSERT_EQ(list.rows().size(), 3u);
        for (std::size_t k : c.select) tapNode(list.rows()[k]->getCheckBox());
        tapNode(list.sendButton());
        testsupport::runFrames(2);
        EXPECT_EQ(ids(list), c.left);
        EXPECT_TRUE(selected(list).empty());
        EXPECT_EQ(db()->getInviteFriendLeft(), invitationsLeft - c.invitationsUsed);
        if (c.box == &kInvite) {
            EXPECT_EQ(list.counterLabel()->getString(), std::to_string(db()->getInviteFriendLeft()));
            EXPECT_TRUE(list.sendButton()->isVisible());
        }
        c.box->setVisible(top_, false);
        wait(0.4);
    }
}

// An accepted reply removes the friends it names, clears the rest of the selection and counts the
// names in the toast. For a refused one the names are ignored, even when it lists "b": rows and
// selection stay, so the player can send again.
TEST_F(FriendPickBoxesTest, APokeReplyErasesTheFriendsItNamesAndARefusedOneErasesNothing) {
    struct Case {
        bool result;
        std::set<std::string> named;
        std::vector<std::string> left;
        // Unlike a host result, which clears the selection in either case, a refused poke keeps
        // it.
        std::vector<std::string> stillSelected;
        const char* toast;
    };
    const Case cases[] = {
        {true, {"b"}, {"a", "c"}, {}, "POKED / 1 FRIENDS"},
        {true, {"a", "b", "c"}, {}, {}, "POKED / 3 FRIENDS"},
        {false, {"b"}, {"a", "b", "c"}, {"a", "b", "c"}, "NO POKES LEFT / GET MORE"},
        {false, {}, {"a", "b", "c"}, {"a", "b", "c"}, "NO POKES LEFT / GET MORE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.result ? "true" : "false") + " naming " + std::to_string(c.named.size()));
        forgetFriends();
        server->setPokeSetReply(c.result, c.named);
        const FriendPickList& list = open(kPoke);
        ASSERT_EQ(list.rows().size(), 3u);
        tapNode(list.selectAllButton());
        // Toasts of earlier cases may still be on the layer, so the reply is recognised by a
        // growing count.
        const std::size_t toastsBefore = toasts().size();
        tapNode(list.sendButton());
        // Set by the tap itself, before any reply can arrive; this is what blocks a second send.
        EXPECT_TRUE(list.isPokeSending());
        ASSERT_TRUE(pump([&] { return toasts().size() > toastsBefore; }));
        EXPECT_FALSE(list.isPokeSending());
        EXPECT_EQ(ids(list), c.left);
        EXPECT_EQ(selected(list), c.stillSelected);
        EXPECT_EQ(toasts().back(), c.toast);
        kPoke.setVisible(top_, false);
        wait(0.4);
        // Lets the remaining traffic finish so that it cannot run into the next case's scripted
        // reply.
        pumpIdle();
    }
}

TEST_F(FriendPickBoxesTest, TwoSendTapsBeforeThePokeReplySendOneRequest) {
    // The server keeps the reply back, which holds the box in its sending state for as long as the
    // test needs.
    server->setHold(fakeserver::RequestType::Poke, true);
    const FriendPickList& list = open(kPoke);
    pumpIdle();
    tapNode(list.selectAllButton());
    tapNode(list.sendButton());
    // Waits until the first request has reached the server, so the second tap surely falls between
    // request and reply.
    ASSERT_TRUE(server->waitForHeld(fakeserver::RequestType::Poke, 1));
    clearSounds();
    tapNode(list.sendButton());
    EXPECT_EQ(soundsPlayed(DialogFrame::kClickSound), 0) << "a refused send does not even click";
    // Holding ends before the release, so that no later request gets stuck.
    server->setHold(fakeserver::RequestType::Poke, false);
    server->releaseAll();
    ASSERT_TRUE(pump([&] { return !list.isPokeSending(); }));
    // Leaves time for a second request to turn up before the count is checked.
    pumpIdle();
    EXPECT_EQ(pokeSends().size(), 1u);
}

// A failed transfer tells the box nothing, so only the time-out frees the button. A send that
// never leaves the client must not lock it in the first place. Both ways are followed by a further
// send that has to reach the server.
TEST_F(FriendPickBoxesTest, SendIsUsableAgainAfterAFailedPokeOrOneThatWasNeverSent) {
    // A reply time-out short enough for the test: 1 + 1 + the client's margin.
    RequestController::getInstance()->setTimeouts(1, 1);
    const double timeout = RequestController::getInstance()->getReplyTimeout();
    server->setFailure(fakeserver::RequestType::Poke, fakeserver::Failure::Status500);
    const FriendPickList& list = open(kPoke);
    tapNode(list.selectAllButton());
    tapNode(list.sendButton());
    ASSERT_TRUE(pump([&] { return !pokeSends().empty(); }));
    pumpIdle();
    EXPECT_TRUE(list.isPokeSending()) << "a failed transfer brings no result";
    // Checks both sides of the limit: still locked about a second before the time-out, free about
    // half a second after it.
    wait(timeout - 1.0);
    EXPECT_TRUE(list.isPokeSending());
    wait(1.5);
    EXPECT_FALSE(list.isPokeSending());
    server->resetSwitches();
    server->setPokeSetReply(false);  // refused, so the rows stay for the next sends
    tapNode(list.sendButton());
    // The failed request was logged too, so the first send after it is number two.
    ASSERT_TRUE(pump([&] { return pokeSends().size() == 2; }));

    // Offline the client sends nothing, so nothing holds the button.
    ASSERT_TRUE(pump([&] { return !list.isPokeSending(); }));
    pumpIdle();
    // The refused reply kept the selection. With nothing selected the next taps would send nothing
    // for a different reason.
    ASSERT_EQ(selected(list).size(), 3u);
    host.setNetworked(false);
    tapNode(list.sendButton());
    EXPECT_FALSE(list.isPokeSending());
    host.setNetworked(true);
    tapNode(list.sendButton());
    EXPECT_TRUE(list.isPokeSending());
    ASSERT_TRUE(pump([&] { return pokeSends().size() == 3; }));
}

// The box fills at once on showing and again after the load delay. The host is asked just once, so
// the second fill works from friends the hub already has.
TEST_F(FriendPickBoxesTest, ShowingThePokeBoxAsksTheHubTwiceTheHostOnceAndRefreshesSilently) {
    const int syncsBefore = countCalls("syncWifi on");
    const auto offersBefore = server->requests(fakeserver::RequestType::Inapp).size();
    host.scriptPokeFriends(kThree, true);
    // Shown directly instead of through open(), whose wait would run past the moment between the
    // two fills.
    kPoke.setVisible(top_, true);
    testsupport::runFrames(2);
    const FriendPickList& list = *kPoke.picker(top_);
    ASSERT_EQ(list.rows().size(), 3u) << "the first answer comes at once";
    // The check serves as a marker: the second fill builds new rows, so it must be gone although
    // three rows are listed again.
    tapNode(list.rows()[0]->getCheckBox());
    wait(0.35);
    ASSERT_EQ(list.rows().size(), 3u);
    EXPECT_TRUE(selected(list).empty()) << "the list was filled a second time, with new rows";
    EXPECT_EQ(hostCalls("startLoadFriendPoke"), 1);
    pumpIdle();
    EXPECT_EQ(server->requests(fakeserver::RequestType::Inapp).size(), offersBefore + 1);
    // The one request for offers goes out without the host's waiting sign being switched on, which
    // is the silent part.
    EXPECT_EQ(countCalls("syncWifi on"), syncsBefore);
}

TEST_F(FriendPickBoxesTest, ThePokeNoticeShowsTheCreditsAndATextOfTheTableNeverFormats) {
    db()->setPokeTurn(2, 0);
    struct Case {
        const char* text;
        const char* shown;
    };
    // Only %d is replaced by the number of credits and %% becomes a single %. Other sequences such
    // as %s and %n stay as plain text, since nothing is passed for them.
    const Case cases[] = {
        {"YOU HAVE %d POKES", "YOU HAVE 2 POKES"},
        {"%s HAS %d", "%s HAS 2"},
        {"100%% %n", "100% %n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setText("txt_box_poke_notice", c.text);
        const FriendPickList& list = open(kPoke);
        EXPECT_EQ(list.noticeLabel()->getString(), c.shown);
        kPoke.setVisible(top_, false);
        wait(0.4);
    }
}

TEST_F(FriendPickBoxesTest, EachRequestAndItsResultAreToldAsFriendsEvents) {
    forgetEvents("friends");
    // Confirms the first id only, so the two events carry different numbers: 3 asked, 1 answered.
    host.scriptInviteByListID([](std::size_t index, const std::string&) { return index == 0; });
    const FriendPickList& list = open(kSendLive);
    tapNode(list.selectAllButton());
    tapNode(list.sendButton());
    testsupport::runFrames(2);
    const std::vector<std::string> events = eventsOf("friends");
    const std::vector<std::string> expected = {"get_live_from_friend sent to 3", "get_live_from_friend answered for 1"};
    EXPECT_EQ(events, expected);
}

TEST_F(FriendPickBoxesTest, TheSmallInviteBoxsButtonOpensTheInviteList) {
    // Scripted before the small box opens, because the tap leads straight on to the list and its
    // request for friends.
    host.scriptInviteFriends(kThree, true);
    top_->setVisibleInviteSmall(true, false);
    wait(0.4);
    ASSERT_NE(top_->boxInviteSmall, nullptr);
    clearSounds();
    tapNode(top_->boxInviteSmall->getInviteButton());
    // Covers the change from the small box to the large one and the load delay of the list.
    wait(0.5);
    testsupport::runFrames(2);
    EXPECT_EQ(soundsPlayed(DialogFrame::kClickSound), 1);
    EXPECT_FALSE(top_->boxInviteSmall->isVisible());
    ASSERT_NE(top_->boxInviteBig, nullptr);
    EXPECT_TRUE(top_->boxInviteBig->isVisible());
    EXPECT_EQ(top_->boxInviteBig->picker().rows().size(), 3u);
}

}  // namespace
