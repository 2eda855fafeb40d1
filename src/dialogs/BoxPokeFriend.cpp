/*
 * Wraps a friend picker in a dialog frame. The picker holds the list and does the selecting and
 * sending, while the box passes on visibility, frame ticks and calls. Poke results come back
 * through a listener slot in WHelper and go to the picker as well.
 */
#include "dialogs/BoxPokeFriend.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "state/WHelper.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

BoxPokeFriend* BoxPokeFriend::create() {
    auto* box = new (std::nothrow) BoxPokeFriend();
    return engine::autoreleasedOrNull(box, box && box->init());
}

// The listener captures a raw this, so leaving it in the slot would let a late result reach a
// destroyed box.
BoxPokeFriend::~BoxPokeFriend() { WHelper::getInstance()->pokeSetListener = nullptr; }

bool BoxPokeFriend::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::PokeFriend);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    // The list first: the buttons added after it are asked for touches before it.
    if (!picker_.build(this, background_, friendPickLook(FriendPick::Poke))) return false;
    title_ = DialogFrame::addTitle(background_, look);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    // Results are handled while the box is hidden too; the destructor empties the slot.
    WHelper* helper = WHelper::getInstance();
    helper->pokeSetListener = [this](const bool& ok, const std::string& ids) { pokeSuccess(ok, ids); };
    // Comes last, when the picker is known to be built, because update() culls its rows.
    scheduleFrameUpdate();
    return true;
}

// The node changes first and the picker follows, so show() and hide() run with the new visibility
// already in place.
void BoxPokeFriend::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) {
        picker_.show();
    } else {
        picker_.hide();
    }
}

void BoxPokeFriend::update(float) { picker_.cull(); }

void BoxPokeFriend::showProcess(const bool& show) { picker_.showProcess(show); }

void BoxPokeFriend::preloadListFriendSendLive(const std::vector<StructFriendFacebook>& friends) {
    picker_.fill(friends);
}

void BoxPokeFriend::selectAllClick() { picker_.selectAll(); }

void BoxPokeFriend::sending() { picker_.send(); }

void BoxPokeFriend::pokeSuccess(const bool& ok, const std::string& ids) { picker_.pokeResult(ok, ids); }
