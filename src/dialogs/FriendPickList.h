// What the invite, poke and send-life boxes share: their list of friends with the select-all
// and send buttons, the notice, the login gate, offline picture and spinner, the refresh on
// show, the request made with the selected friends and the handling of its result. The boxes
// differ only by their row of the table of FriendPickLook; each box owns one of these.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/DialogFrame.h"
#include "dialogs/DialogList.h"
#include "state/DatabaseController.h"
#include "state/StructFriendFacebook.h"
#include "state/WHelper.h"

namespace engine {
class Label;
class Node;
}  // namespace engine
class FriendRow;
class WButtonSprite;
class WLabel;
class WSprite;

enum class FriendPick { Invite, Poke, SendLive };

struct FriendPickLook {
    FriendPick pick = FriendPick::Invite;
    DialogBox box = DialogBox::InviteBig;
    // The notice: text key, size; at (140, h - 360) left-aligned within w - 500, or centred at
    // (w/2, h - 300); for pokes a format of the poke credits; shown only while online.
    const char* noticeKey = "";
    float noticeSize = 30;
    bool noticeAtLeft = false;
    bool noticeOfCredits = false;
    bool noticeOnlyOnline = false;
    // The heart light with the invitations left, refreshed on show and after a result.
    bool counter = false;
    // "" for the frame's own login text.
    const char* loginTextKey = "";
    void (DatabaseController::*request)(DatabaseController::FriendListener) = nullptr;
    // On show: the rows kept, with the buttons shown only when rows exist, logged in and online
    // (otherwise the rows go and the buttons wait for the fill); the silent full refresh; the
    // list request at once and/or after the load delay.
    bool keepsRowsOnShow = false;
    bool silentRefreshOnShow = false;
    bool requestAtOnce = false;
    bool requestAfterDelay = false;
    // On hide: the per-frame update stops (and starts again on show).
    bool updateOnlyWhileShown = false;
    bool deselectOnShowAndHide = false;
    bool badgesAfterFill = false;
    // The request: the bridge's request type (REQUEST_NONE: left alone) and its kind.
    RequestType requestType = REQUEST_NONE;
    const char* kind = "";
    // Sends go to the game server and wait for its poke-set reply, one at a time.
    bool oneAtATime = false;
    void (DatabaseController::*erase)(const std::string&) = nullptr;
};

const FriendPickLook& friendPickLook(FriendPick pick);

class FriendPickList {
public:
    FriendPickList();
    ~FriendPickList();
    FriendPickList(const FriendPickList&) = delete;
    FriendPickList& operator=(const FriendPickList&) = delete;

    // Builds the parts on `panel` of `box`; the close button and title are the box's own.
    bool build(engine::Node* box, engine::Node* panel, const FriendPickLook& look);

    void show();
    void hide();
    void showProcess(bool show);
    void fill(const std::vector<StructFriendFacebook>& friends);
    void selectAll();
    void send();
    // An invitation or life-request result: the ids the host confirmed, joined by ",".
    void hostResult(const std::string& ids);
    // The game server's poke-set reply.
    void pokeResult(const bool& ok, const std::string& ids);
    void cull() { list_.cull(); }

    const DialogList& list() const { return list_; }
    std::vector<FriendRow*> rows() const;
    bool isPokeSending() const { return pokeSending_; }
    WSprite* spinner() const { return spinner_; }
    WSprite* offlinePicture() const { return offline_; }
    const LoginGate& loginGate() const { return gate_; }
    WButtonSprite* selectAllButton() const { return selectAll_; }
    WButtonSprite* sendButton() const { return send_; }
    WLabel* noticeLabel() const { return notice_; }
    engine::Label* counterLabel() const { return counter_; }

    // The tag of the wait for a poke-set reply, run on a node of the box's own (the top bar
    // stops every action of a box when it shows or hides it).
    static constexpr int kReplyWaitTag = 3;

private:
    void requestList();
    void refreshNotice();
    void refreshCounter();
    void setButtons(bool shown);
    void deselectAll();
    void eraseSelected(const std::vector<std::string>& ids);
    void updateBadges();
    void waitForPokeReply();
    // The hub and the bridge keep the callbacks they are given past this list's life; each one
    // holds this token and does nothing once it has expired.
    std::weak_ptr<FriendPickList*> token() const { return self_; }

    const FriendPickLook* look_ = nullptr;
    engine::Node* box_ = nullptr;
    engine::Node* replyWait_ = nullptr;
    DialogList list_;
    WSprite* spinner_ = nullptr;
    WSprite* offline_ = nullptr;
    LoginGate gate_;
    WButtonSprite* selectAll_ = nullptr;
    WButtonSprite* send_ = nullptr;
    WLabel* notice_ = nullptr;
    engine::Label* counter_ = nullptr;
    bool pokeSending_ = false;
    std::shared_ptr<FriendPickList*> self_;
};
