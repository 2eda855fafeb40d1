// Temporary bodies of the dialog members that are not built yet: each writes one log line
// naming itself and gives the neutral answer, so screens can name and open every box while
// its contents are missing. A member leaves this file when its real body is written.
#include <string>
#include <vector>

#include "dialogs/BoxBoosterItems.h"
#include "dialogs/BoxBuyHeath.h"
#include "dialogs/BoxHelp.h"
#include "dialogs/BoxInappPurchase.h"
#include "dialogs/BoxInviteBig.h"
#include "dialogs/BoxMail.h"
#include "dialogs/BoxNewGame.h"
#include "dialogs/BoxPokeFriend.h"
#include "dialogs/BoxPokeList.h"
#include "dialogs/BoxSendLive.h"
#include "dialogs/BoxSettingSlide.h"
#include "dialogs/BoxThemeSelect.h"
#include "dialogs/BoxWebContent.h"
#include "engine/base/Log.h"
#include "gameplay/FruitSprite.h"

namespace {
// The name is passed as an argument to a fixed format, so it is printed as it stands. Callers
// write it by hand as Class::member, and it has to be changed along with a renamed member.
void notBuilt(const char* member) {
    engine::log("not built yet: %s", member);
}
}  // namespace

// The type is not kept, so getItemType gives the same answer whatever was set here.
void BoxBoosterItems::setTypeItemBuy(const ItemType&) {
    notBuilt("BoxBoosterItems::setTypeItemBuy");
}

void BoxBoosterItems::onClick(const int&) {
    notBuilt("BoxBoosterItems::onClick");
}

// A caller that switches on the result takes its bean branch.
ItemType BoxBoosterItems::getItemType() const {
    notBuilt("BoxBoosterItems::getItemType");
    return ITEM_BEAN;
}

// Returns a new empty vector by value: a loop over it runs zero times, and a caller must check the
// size before taking a first element.
std::vector<StructBuyItemBooster> BoxBoosterItems::getListBooster() const {
    notBuilt("BoxBoosterItems::getListBooster");
    return {};
}

// The base call comes first and for both values, so showing and hiding do take effect. It must
// stay qualified, or the function would call itself. Only a show is logged: show, hide, show
// writes two lines.
void BoxBuyHeath::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) notBuilt("BoxBuyHeath::setVisible");
}

void BoxInappPurchase::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) notBuilt("BoxInappPurchase::setVisible");
}

void BoxInappPurchase::showProcess(const bool&) {
    notBuilt("BoxInappPurchase::showProcess");
}

// The list is neither read nor copied, so an empty one and a full one have the same effect and the
// caller's vector may go right after the call.
void BoxInappPurchase::preloadListenser(const bool&, const std::vector<StructInappPurchaseGift>&) {
    notBuilt("BoxInappPurchase::preloadListenser");
}

void BoxInviteBig::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) notBuilt("BoxInviteBig::setVisible");
}

void BoxInviteBig::showProcess(const bool&) {
    notBuilt("BoxInviteBig::showProcess");
}

// No rows are made from the friends passed in.
void BoxInviteBig::preloadListFriendSendLive(const std::vector<StructFriendFacebook>&) {
    notBuilt("BoxInviteBig::preloadListFriendSendLive");
}

void BoxInviteBig::selectAllClick() {
    notBuilt("BoxInviteBig::selectAllClick");
}

void BoxInviteBig::sending() {
    notBuilt("BoxInviteBig::sending");
}

// The string is ignored, and no state of the box changes.
void BoxInviteBig::inviteSuccess(const std::string&) {
    notBuilt("BoxInviteBig::inviteSuccess");
}

void BoxMail::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) notBuilt("BoxMail::setVisible");
}

void BoxMail::showProcess(const bool&) {
    notBuilt("BoxMail::showProcess");
}

void BoxMail::preloadListMail(const std::vector<StructMail>&) {
    notBuilt("BoxMail::preloadListMail");
}

// The pointer is neither followed nor released, so null is accepted and the item stays where it
// was, with the same owner.
void BoxMail::removeItem(ItemMail*) {
    notBuilt("BoxMail::removeItem");
}

void BoxMail::updateHeight() {
    notBuilt("BoxMail::updateHeight");
}

// All three arguments are dropped, so a success and a failure reported here look alike in the log.
void BoxMail::callbackActionMail(const std::string&, const bool&, const int&) {
    notBuilt("BoxMail::callbackActionMail");
}

// There is no test for a change of state, so showing a box that is already visible logs again.
void BoxPokeFriend::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) notBuilt("BoxPokeFriend::setVisible");
}

void BoxPokeFriend::showProcess(const bool&) {
    notBuilt("BoxPokeFriend::showProcess");
}

void BoxPokeFriend::preloadListFriendSendLive(const std::vector<StructFriendFacebook>&) {
    notBuilt("BoxPokeFriend::preloadListFriendSendLive");
}

void BoxPokeFriend::selectAllClick() {
    notBuilt("BoxPokeFriend::selectAllClick");
}

void BoxPokeFriend::sending() {
    notBuilt("BoxPokeFriend::sending");
}

void BoxPokeFriend::pokeSuccess(const bool&, const std::string&) {
    notBuilt("BoxPokeFriend::pokeSuccess");
}

void BoxPokeList::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) notBuilt("BoxPokeList::setVisible");
}

// Logs separately from setVisible, which does not call it.
void BoxPokeList::preloadContent() {
    notBuilt("BoxPokeList::preloadContent");
}

// Keeps no reference to the vector, so what the box displays does not depend on it.
void BoxPokeList::changeContent(const std::vector<StructPokeMyServer>&) {
    notBuilt("BoxPokeList::changeContent");
}

void BoxSendLive::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) notBuilt("BoxSendLive::setVisible");
}

void BoxSendLive::showProcess(const bool&) {
    notBuilt("BoxSendLive::showProcess");
}

void BoxSendLive::preloadListFriendSendLive(const std::vector<StructFriendFacebook>&) {
    notBuilt("BoxSendLive::preloadListFriendSendLive");
}

void BoxSendLive::selectAllClick() {
    notBuilt("BoxSendLive::selectAllClick");
}

// Starts no request and does not call sendLiveSuccess, so a caller must not wait for an answer.
void BoxSendLive::sending() {
    notBuilt("BoxSendLive::sending");
}

void BoxSendLive::sendLiveSuccess(const std::string&) {
    notBuilt("BoxSendLive::sendLiveSuccess");
}






















