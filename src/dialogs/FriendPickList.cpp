/*
 * Runs the friend lists for inviting, poking and asking for lives with one class, whose
 * differences come from a FriendPickLook. After build(), show() resets the panel and requests
 * friends, and the answer reaches fill(), which replaces the rows. send() passes the ticked
 * friends to the helper; the outcome returns through hostResult() or pokeResult(), which erase the
 * confirmed friends from the database and request the list again. Answers may come after the box
 * is hidden or destroyed, so the list callbacks hold a weak token and fill() checks visibility.
 */
#include "dialogs/FriendPickList.h"

#include "dialogs/FriendRow.h"
#include "dialogs/ItemInviteTarget.h"
#include "dialogs/ItemPokeFriend.h"
#include "dialogs/ItemSendLive.h"
#include "engine/actions/Actions.h"
#include "engine/label/Label.h"
#include "engine/scene/Node.h"
#include "scenes/HeadsUpEvents.h"
#include "scenes/NotificationLayer.h"
#include "state/RequestController.h"
#include "state/StateHooks.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"
#include "toolkit/WXmlReader.h"

using engine::Vec2;

namespace {

std::string text(const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }

// The handlers of select-all and send play the click themselves: a send refused while a poke
// is out plays none.
WButtonSprite* handlerButton(engine::Node* parent, const std::string& image, std::function<void()> handler) {
    WButtonSprite* button = WButtonSprite::create(image, "");
    if (!button) return nullptr;
    button->setEffect(7, 1.0f);
    button->setOnTouchFunc(std::move(handler));
    parent->addChild(button);
    return button;
}

// There is no default case, so a value outside the enumeration falls through to null, and fill()
// skips that friend.
FriendRow* makeRow(FriendPick pick) {
    switch (pick) {
        case FriendPick::Invite: return ItemInviteTarget::create();
        case FriendPick::Poke: return ItemPokeFriend::create();
        case FriendPick::SendLive: return ItemSendLive::create();
    }
    return nullptr;
}

}  // namespace

namespace {

FriendPickLook inviteLook() {
    // The braces initialise every member, so the flags not mentioned below have a defined value;
    // the other two looks rely on the same.
    FriendPickLook l{};
    l.pick = FriendPick::Invite;
    l.box = DialogBox::InviteBig;
    l.noticeKey = "txt_box_ivnite_big_notice";
    l.noticeSize = 30;
    l.noticeAtLeft = true;
    l.counter = true;
    l.loginTextKey = "txt_box_invite_small_notice";
    // A member function pointer: requestList() calls it on the database controller, which lets one
    // method serve all the looks.
    l.request = &DatabaseController::preloadFriendInviteFacebook;
    l.requestAfterDelay = true;
    l.updateOnlyWhileShown = true;
    l.badgesAfterFill = true;
    l.requestType = REQUEST_INVITE;
    l.kind = "need_play_with_me";
    l.erase = &DatabaseController::eraseInviteFriend;
    return l;
}

FriendPickLook pokeLook() {
    FriendPickLook l{};
    l.pick = FriendPick::Poke;
    l.box = DialogBox::PokeFriend;
    l.noticeKey = "txt_box_poke_notice";
    l.noticeSize = 40;
    l.noticeOfCredits = true;
    l.loginTextKey = "";
    l.request = &DatabaseController::preloadFriendPokeFacebook;
    l.keepsRowsOnShow = true;
    l.silentRefreshOnShow = true;
    // With this and the delayed request both set, one show asks twice. That makes no duplicates,
    // as fill() clears the list before adding.
    l.requestAtOnce = true;
    l.requestAfterDelay = true;
    l.deselectOnShowAndHide = true;
    l.badgesAfterFill = true;
    // Tells send() to leave the helper's request type untouched.
    l.requestType = REQUEST_NONE;
    l.kind = "poke_from_friend";
    // Makes send() refuse further pokes until pokeResult() or the reply timer clears pokeSending_.
    l.oneAtATime = true;
    l.erase = &DatabaseController::erasePokeFriend;
    return l;
}

FriendPickLook sendLiveLook() {
    FriendPickLook l{};
    l.pick = FriendPick::SendLive;
    l.box = DialogBox::SendLive;
    l.noticeKey = "txt_box_sendlive_notice";
    l.noticeSize = 30;
    l.noticeOnlyOnline = true;
    l.loginTextKey = "";
    l.request = &DatabaseController::preloadSendLive;
    // The rows of the previous show stay in sight until the new answer replaces them.
    l.keepsRowsOnShow = true;
    l.requestAtOnce = true;
    l.deselectOnShowAndHide = true;
    // Asks friends for a life, whatever the box's name says: the host knows the request by this.
    l.requestType = REQUEST_SEND_LIVE;
    l.kind = "get_live_from_friend";
    l.erase = &DatabaseController::eraseSendLive;
    return l;
}

}  // namespace

// The first call builds all three looks, whichever is asked for. They live until the program ends,
// which build() needs because it keeps the address. The last return serves a value outside the
// enumeration.
const FriendPickLook& friendPickLook(FriendPick pick) {
    static const FriendPickLook invite = inviteLook();
    static const FriendPickLook poke = pokeLook();
    static const FriendPickLook sendLive = sendLiveLook();
    switch (pick) {
        case FriendPick::Invite: return invite;
        case FriendPick::Poke: return poke;
        case FriendPick::SendLive: return sendLive;
    }
    return invite;
}

// Shares a pointer to this object that dies with it. A callback locks its weak token first, and
// once the list is gone the lock fails and the answer is dropped. The stored address also means
// the object must stay where it was constructed.
FriendPickList::FriendPickList() : self_(std::make_shared<FriendPickList*>(this)) {}

// DialogList's own destructor removes just its listeners, so the pooled parts have to be returned
// here. The scroll view must still exist at this point.
FriendPickList::~FriendPickList() { list_.clear(); }

bool FriendPickList::build(engine::Node* box, engine::Node* panel, const FriendPickLook& look) {
    // Keeps the address, not a copy: the look has to outlive this object.
    look_ = &look;
    box_ = box;
    // A node of its own for the poke reply timer, so the timer can be stopped by tag without
    // touching actions on the box.
    replyWait_ = engine::Node::create();
    box->addChild(replyWait_);
    const Vec2 size = DialogFrame::panelSize(panel);
    // Comes before the buttons below are added, so that they are asked for a touch ahead of the
    // list's outside listener.
    list_.build(box, panel, dialogLook(look.box).list);
    spinner_ = DialogFrame::addSpinner(panel, list_.centre());
    offline_ = DialogFrame::addOfflinePicture(panel);

    const Vec2 labelAt(size.x / 2 - 70, size.y / 2 - 3);
    gate_ = DialogFrame::addLoginGate(panel, Vec2(size.x - 230, size.y / 2), &labelAt);
    // The first character is read without a null test, so each look must supply a string here.
    if (gate_.label && look.loginTextKey[0] != '\0') gate_.label->setString(text(look.loginTextKey));

    if (look.noticeAtLeft) {
        notice_ = WLabel::createWithTTF(text(look.noticeKey), DialogFrame::kFont, look.noticeSize,
                                        engine::Size(size.x - 500, 0), engine::TextHAlignment::LEFT);
        if (notice_) {
            // Puts the anchor on the left edge, so the text starts at x 140 whatever its length.
            notice_->setAnchorPoint(Vec2(0.0f, 0.5f));
            notice_->setPosition(Vec2(140, size.y - 360));
            panel->addChild(notice_);
        }
    } else {
        notice_ = DialogFrame::addLabel(panel, text(look.noticeKey), look.noticeSize, Vec2(size.x / 2, size.y - 300));
    }
    if (look.counter) {
        const Vec2 lightAt(size.x - 200, size.y - 360);
        if (WSprite* light = DialogFrame::addPicture(panel, "img_invite_heartlight.png", lightAt)) {
            // The text is provisional: refreshCounter() at the end of build() puts the real number
            // in.
            counter_ = engine::Label::createWithBitmapFont("font_4.fnt", "5");
            if (counter_) {
                counter_->setPosition(DialogFrame::panelSize(light) / 2 + Vec2(2, 0));
                light->addChild(counter_);
            }
        }
    }

    selectAll_ = handlerButton(panel, "btn_select_all.png", [this] { selectAll(); });
    send_ = handlerButton(panel, "btn_send.png", [this] { send(); });
    for (WButtonSprite* button : {selectAll_, send_}) {
        if (!button) continue;
        // Each button is moved out by half its own width plus 40, which leaves 80 between them at
        // any picture size. On a panel 1000 wide with buttons of 200, the centres are 360 and 640.
        const float half = DialogFrame::panelSize(button).x / 2;
        const bool left = button == selectAll_;
        button->setPosition(Vec2(size.x / 2 + (left ? -half - 40 : half + 40), 85));
    }
    // Hidden until there are rows to act on.
    setButtons(false);
    refreshNotice();
    refreshCounter();
    showProcess(true);
    return true;
}

// Builds a new vector each time, so changing the list does not disturb a loop over it. The
// downcast holds because fill() adds nothing but FriendRow objects. The pointers are not retained
// and should not be kept past a clear.
std::vector<FriendRow*> FriendPickList::rows() const {
    std::vector<FriendRow*> out;
    for (engine::Node* row : list_.rows()) out.push_back(static_cast<FriendRow*>(row));
    return out;
}

void FriendPickList::show() {
    // Drops a delayed request still pending from an earlier show before a new one is set up.
    DialogFrame::cancelLoad(box_);
    WHelper* helper = WHelper::getInstance();
    const bool online = helper->isNetworked();
    showProcess(true);
    DialogFrame::refreshOfflinePicture(offline_);
    DialogFrame::refreshLoginGate(gate_, true);
    if (look_->keepsRowsOnShow) {
        // Kept rows are usable at once, but the buttons appear only with rows, a login and a
        // network; otherwise they wait for fill().
        setButtons(!list_.rows().empty() && helper->isFacebookLogined() && online);
    } else {
        setButtons(false);
        list_.clear();
    }
    // The listener can outlive this object, hence the token. It switches the login parts live,
    // without another show().
    DialogFrame::installLoginListener([alive = token()](const bool& loggedIn) {
        const auto self = alive.lock();
        if (!self) return;
        const LoginGate& gate = (*self)->gate_;
        if (gate.button) gate.button->setVisible(!loggedIn);
        if (gate.label) gate.label->setVisible(!loggedIn);
    });
    // Reads the visibility that refreshOfflinePicture() set above, so it must stay after it. If
    // there is no offline picture the notice is shown.
    if (look_->noticeOnlyOnline && notice_) notice_->setVisible(!offline_ || !offline_->isVisible());
    refreshCounter();
    // Ticks on kept rows would otherwise carry over into the next send.
    if (look_->deselectOnShowAndHide) deselectAll();
    if (look_->silentRefreshOnShow) RequestController::getInstance()->_getAllInformation(true);
    if (look_->requestAtOnce) requestList();
    refreshNotice();
    if (look_->requestAfterDelay) {
        DialogFrame::loadOnShow(box_, [alive = token()] {
            if (const auto self = alive.lock()) (*self)->requestList();
        });
    }
    // Paired with the unschedule in hide(), so the box gets no frame updates from here while
    // hidden.
    if (look_->updateOnlyWhileShown) box_->scheduleFrameUpdate();
}

void FriendPickList::hide() {
    DialogFrame::cancelLoad(box_);
    if (look_->updateOnlyWhileShown) box_->unscheduleFrameUpdate();
    if (look_->deselectOnShowAndHide) deselectAll();
}

void FriendPickList::showProcess(bool show) {
    if (spinner_) spinner_->setVisible(show);
}

// The parentheses around the member pointer are required, since a call binds tighter than ->*.
// Several requests may be under way at once; each answer refills the list.
void FriendPickList::requestList() {
    (DatabaseController::getInstance()->*(look_->request))(
        [alive = token()](const std::vector<StructFriendFacebook>& friends) {
            if (const auto self = alive.lock()) (*self)->fill(friends);
        });
}

void FriendPickList::fill(const std::vector<StructFriendFacebook>& friends) {
    // An answer that arrives while the box is hidden is thrown away. Nothing is lost, because each
    // of the three looks requests again on the next show.
    if (!box_->isVisible()) return;
    list_.clear();
    showProcess(false);
    for (const StructFriendFacebook& f : friends) {
        FriendRow* row = makeRow(look_->pick);
        if (!row) continue;
        row->setInformation(f);
        list_.add(row);
    }
    // Before cull(), which decides by the positions assigned here; the new rows have none yet.
    list_.layout();
    list_.cull();
    if (look_->badgesAfterFill) updateBadges();
    // An empty answer hides both buttons.
    setButtons(!list_.rows().empty());
}

// Includes rows that culling has hidden, so friends scrolled out of sight are ticked as well.
void FriendPickList::selectAll() {
    DialogFrame::playClick();
    for (FriendRow* row : rows()) row->setSelect(true);
}

void FriendPickList::send() {
    if (look_->oneAtATime && pokeSending_) return;
    DialogFrame::playClick();
    // Copies the friends' data, so the list handed over does not depend on the rows.
    std::vector<StructFriendFacebook> picked;
    for (FriendRow* row : rows())
        if (row->isSelect()) picked.push_back(row->getInformation());
    // With nobody ticked the click is heard, but no request goes out and no wait starts.
    if (picked.empty()) return;
    WHelper* helper = WHelper::getInstance();
    if (look_->requestType != REQUEST_NONE) helper->setRequestType(look_->requestType);
    // The server client sends a poke only online and with a social id; otherwise nothing would
    // ever answer it, and the send button must stay usable.
    const bool sent = helper->isNetworked() && DatabaseController::getInstance()->hasSocialId();
    // Called even when sent is false; that flag affects just the report and whether a poke reply
    // is awaited.
    helper->actionFriendInviteFacebook(picked, look_->kind);
    headsup::report("friends", std::string(look_->kind) + " sent to " + std::to_string(picked.size()) +
                                   (look_->oneAtATime && !sent ? " (not sent: offline or no social id)" : ""));
    if (look_->oneAtATime && sent) {
        pokeSending_ = true;
        waitForPokeReply();
    }
}

void FriendPickList::waitForPokeReply() {
    // A failed transfer gives no poke-set result at all: give up on the reply after the
    // client's own reply time-out. A result that comes later is still handled.
    replyWait_->stopActionByTag(kReplyWaitTag);
    const auto seconds = static_cast<float>(RequestController::getInstance()->getReplyTimeout());
    engine::Action* wait = engine::Sequence::create(engine::DelayTime::create(seconds),
                                                    engine::CallFunc::create([this] {
                                                        // Just reopens send(). Rows and ticks stay, so the
                                                        // player can try again straight away.
                                                        pokeSending_ = false;
                                                        headsup::report("friends", std::string(look_->kind) +
                                                                                       " reply timed out");
                                                    }));
    if (!wait) return;
    // Without the tag, pokeResult() could not cancel the timer, and it would go on to report a
    // time-out for an answered poke.
    wait->setTag(kReplyWaitTag);
    replyWait_->runAction(wait);
}

void FriendPickList::deselectAll() {
    for (FriendRow* row : rows()) row->setSelect(false);
}

// Erases friends that are both ticked and confirmed: with A and B ticked and A and C confirmed,
// only A goes. This changes the database alone; the rows stay until the next fill(). The break
// keeps an id named twice from being erased twice for one row.
void FriendPickList::eraseSelected(const std::vector<std::string>& ids) {
    DatabaseController* db = DatabaseController::getInstance();
    for (FriendRow* row : rows()) {
        if (!row->isSelect()) continue;
        const std::string id = row->getInformation().id;
        for (const std::string& confirmed : ids) {
            if (confirmed != id) continue;
            (db->*(look_->erase))(id);
            break;
        }
    }
}

void FriendPickList::hostResult(const std::string& ids) {
    // Only the friends the host names got the request: the others stay listed, and an
    // invitation that was never sent does not count against the invitations left.
    const std::vector<std::string> confirmed = WSupport::split(ids, ',');
    headsup::report("friends", std::string(look_->kind) + " answered for " + std::to_string(confirmed.size()));
    eraseSelected(confirmed);
    // Has to follow eraseSelected(), which finds its friends by their ticks.
    deselectAll();
    requestList();
    if (look_->counter) {
        // After the erasing, so the number shown is read from the updated database.
        refreshCounter();
        updateBadges();
        setButtons(!list_.rows().empty());
    }
}

// Handles the server's answer to a poke and ends the wait first, whatever the outcome. A refusal
// naming "a,b" leaves poked empty: nothing is erased or requested again, the notification gets 0,
// and the report still counts 2.
void FriendPickList::pokeResult(const bool& ok, const std::string& ids) {
    replyWait_->stopActionByTag(kReplyWaitTag);
    pokeSending_ = false;
    // A refused poke reached nobody: the rows stay as they are, so the player can send again.
    const std::vector<std::string> poked = ok ? WSupport::split(ids, ',') : std::vector<std::string>();
    headsup::report("friends", std::string(look_->kind) + (ok ? " answered for " : " refused, named ") +
                                   std::to_string(WSupport::split(ids, ',').size()));
    if (!poked.empty()) {
        DatabaseController* db = DatabaseController::getInstance();
        for (const std::string& id : poked) {
            // Looks through all listed rows, not just the ticked ones as eraseSelected() does, so
            // a late answer still matches after the ticks have changed.
            for (FriendRow* row : rows()) {
                if (row->getInformation().id == id) (db->*(look_->erase))(id);
            }
        }
        deselectAll();
        requestList();
    }
    // Outside the block above, so the pokes left are read again after a refusal too.
    refreshNotice();
    if (NotificationLayer* notes = NotificationLayer::getInstance())
        notes->action_poke_total(static_cast<int>(poked.size()));
    updateBadges();
}

void FriendPickList::refreshNotice() {
    if (!notice_ || !look_->noticeOfCredits) return;
    // Starts from the stored text each time, because the label's current string already has its
    // number filled in. Looks without noticeOfCredits keep the text from build().
    notice_->setString(WSupport::formatText(text(look_->noticeKey), DatabaseController::getInstance()->getPokeTurn()));
}

// Does nothing for looks without a counter, so show() can call it for all of them.
void FriendPickList::refreshCounter() {
    if (counter_) counter_->setString(std::to_string(DatabaseController::getInstance()->getInviteFriendLeft()));
}

void FriendPickList::setButtons(bool shown) {
    if (selectAll_) selectAll_->setVisible(shown);
    if (send_) send_->setVisible(shown);
}

void FriendPickList::updateBadges() { callHook(StateHooks::get().updateForNumberMap); }
