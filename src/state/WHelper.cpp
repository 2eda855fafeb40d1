/*
 * Sends requests to the host by method name and routes the host's numbered callbacks to the data
 * hub, the listeners and the state hooks. Many outgoing calls are dropped while the
 * DatabaseController reports loading or helping. Incoming calls enter at callbackRequestClient,
 * are posted to the GL thread and reach callbackRequest, where the code picks the handler. Friend
 * and mail lists are filled one entry per callback and closed by a separate code. The first
 * getInstance() also installs the callback handler and the service hooks, so it has to run before
 * either is relied on.
 */
#include "state/WHelper.h"

#include <cstdio>

#include "engine/bridge/HostTransport.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "state/DatabaseController.h"
#include "state/HostNumber.h"
#include "state/Listeners.h"
#include "state/RequestController.h"
#include "state/ServiceHooks.h"
#include "state/StateHooks.h"
#include "state/VideoController.h"
#include "state/WHelperAndroid.h"

namespace {

// A plain pointer that nothing here deletes, so a WHelper pointer stays valid once handed out.
WHelper*& instanceSlot() {
    static WHelper* instance = nullptr;
    return instance;
}

bool loading() { return DatabaseController::getInstance()->getLoading(); }
bool helping() { return DatabaseController::getInstance()->getHelping(); }
WHelperAndroid* host() { return WHelperAndroid::getInstance(); }

// A video type from the host: a leading decimal 0, 1 or 2; anything else is no type.
bool videoType(const std::string& text, VideoType& type) {
    // Without this flag, text holding no number could pass for VIDEO_GOLD, whose value is 0.
    bool digits = false;
    const int value = parseLeadingInt(text, &digits);
    if (!digits || value < VIDEO_GOLD || value > VIDEO_HEALTH) return false;
    type = static_cast<VideoType>(value);
    return true;
}

}  // namespace

WHelper* WHelper::getInstance() {
    WHelper*& instance = instanceSlot();
    if (!instance) {
        // The slot is set before the two installs, so a getInstance() call made during them would
        // find this object and not build a second.
        instance = new WHelper();
        installHostCallback();
        installServiceHooks();
    }
    return instance;
}

void WHelper::resetForTests() {
    // The object is overwritten in place, which keeps its address. An existing instance does not
    // install its handler and hooks again, so a test that has called StateHooks::clear() must call
    // installServiceHooks() itself.
    WHelper* helper = getInstance();
    *helper = WHelper();
}

void WHelper::loginFacebook() {
    if (loading()) return;
    host()->callVoidMethod("loginFacebook");
}

std::string WHelper::getDevicesId() { return host()->callStringMethod("getDeviceID"); }

void WHelper::actionType(const ActionType& action) {
    if (helping() || loading()) return;
    host()->callVoidMethodWithInts("actionType", action, 0);
}

void WHelper::sendActionForGaming(const std::string& a, const std::string& b) {
    if (helping() || loading()) return;
    host()->callVoidMethodWithStrings("sendActionForGaming", a, b, "");
}

void WHelper::sendActionForPurchase(const std::string& text) {
    if (helping() || loading()) return;
    host()->callVoidMethodWithString("sendActionForPurchase", text);
}

void WHelper::sendActionForTutorial(const std::string& text) {
    if (helping() || loading()) return;
    host()->callVoidMethodWithString("sendActionForTutorial", text);
}

// Only help mode blocks the ad and video calls; unlike the action reports, they still go out while
// loading.
void WHelper::preloadAdmob() {
    if (helping()) return;
    host()->callVoidMethod("preloadAdmob");
}

void WHelper::preloadVideo(const std::string& id) {
    if (helping()) return;
    host()->callVoidMethodWithString("preloadVideo", id);
}

void WHelper::playVideo(const std::string& id) {
    if (helping()) return;
    host()->callVoidMethodWithString("playVideo", id);
}

bool WHelper::canPlayVideo(const std::string& id) {
    if (helping()) return false;
    // Stays false unless the bridge reports that the call got through, so a failed call reads as
    // no. After that, any answer but "0" counts as yes, an empty one included.
    bool reached = false;
    const std::string answer = host()->callStringMethodWithString("canPlayVideo", id, &reached);
    return reached && answer != "0";
}

void WHelper::startLoadFriendInvite() {
    if (loading()) return;
    host()->callVoidMethod("startLoadFriendInvite");
}

void WHelper::startLoadFriendPoke() {
    if (loading()) return;
    host()->callVoidMethod("startLoadFriendPoke");
}

void WHelper::startLoadSendLive() {
    if (loading()) return;
    host()->callVoidMethod("startLoadSendLive");
}

void WHelper::startLoadMail() {
    if (loading()) return;
    host()->callVoidMethod("startLoadMail");
}

void WHelper::startLoadAllFriend() {
    if (loading()) return;
    host()->callVoidMethod("startLoadAllFriend");
}

// No guard here: the purchase request goes out even while loading or in help mode.
void WHelper::purchase_buyItem(const std::string& productCode) {
    host()->callVoidMethodWithString("buyItemPurchase", productCode);
}

void WHelper::execute_mail(const std::string& a, const std::string& b, const FacebookRequestMailType& type) {
    // Sixteen bytes hold any 32-bit int, which takes at most 11 characters plus the terminator.
    char kind[16];
    std::snprintf(kind, sizeof kind, "%d", static_cast<int>(type));
    host()->callVoidMethodWithStrings("executeMail", a, b, kind);
}

void WHelper::buyFullHealth() { host()->callVoidMethod("buyFullHealth"); }

void WHelper::enableAdmob(const bool& enable) { host()->callVoidMethodWithString("setEnableAdmob", enable ? "1" : "0"); }

void WHelper::onRestore() { host()->callVoidMethod("onRestore"); }

void WHelper::onFeedback() { host()->callVoidMethod("onFeedback"); }

void WHelper::openFanpage() { host()->callVoidMethodWithString("openFanpage", fanpageAddress); }

void WHelper::formatUrl(std::string& url) {
    bool reached = false;
    std::string formatted = host()->callStringMethodWithString("formatUrl", url, &reached);
    // A host without the method leaves the URL as it is rather than emptying it.
    if (reached) url = formatted;
}

bool WHelper::isNetworked() {
    // While loading the answer is no network, without asking the host.
    if (loading()) return false;
    bool reached = false;
    const std::string answer = host()->callStringMethod("isNetworked", &reached);
    return reached && answer != "0";
}

bool WHelper::isFacebookLogined() {
    bool reached = false;
    const std::string answer = host()->callStringMethod("isFacebookLogined", &reached);
    // Also refreshes the stored flag that callback code 0 sets, so a failed call marks the player
    // as logged out.
    loggedIn = reached && answer != "0";
    return loggedIn;
}

void WHelper::actionFriendInviteFacebook(const std::vector<StructFriendFacebook>& friends, const std::string& kind) {
    if (friends.empty()) return;
    std::string ids;
    for (const StructFriendFacebook& f : friends) {
        // The comma goes in only once there is text before it: ids 11 and 22 give "11,22".
        if (!ids.empty()) ids += ",";
        ids += f.id;
    }
    if (kind == "need_play_with_me" || kind == "send_live_to_friend" || kind == "get_live_from_friend") {
        host()->callVoidMethodWithStrings("inviteFriendByListID", ids, kind, "");
    } else {
        RequestController::getInstance()->requestPokeMyServer(ids, kind, "");
    }
}

void WHelper::setPreloadInappPurchase(std::vector<std::string>) {}

void WHelper::callbackRequest(int code, std::string s1, std::string s2, std::string s3, std::string s4,
                              std::string s5) {
    DatabaseController* db = DatabaseController::getInstance();
    const StateHooks& hooks = StateHooks::get();
    switch (code) {
        case 0:
            // An empty id means logged out. The listener is fired before the hub is given the new
            // id, so it should rely on its argument and not on the hub's id.
            loggedIn = !s1.empty();
            fireListener(loginListener, loggedIn);
            db->setFacebookId(s1);
            callHook(hooks.reloadContent);
            break;
        case 1:
            // An entry without an id is skipped, here and for codes 3 and 6.
            if (!s1.empty()) db->pushBackFriendInvite(s1, s2, s3);
            break;
        case 2: db->finishLoadFriendInvite(false); break;
        case 3:
            if (!s1.empty()) db->pushBackFriendPoke(s1, s2);
            break;
        case 4: db->finishLoadFriendPoke(false); break;
        case 5:
            // The callback does not say which request it answers, so the type set earlier through
            // setRequestType picks the listener; with another type the result is dropped. The type
            // is not cleared here and stays in force until it is set again.
            if (requestType == REQUEST_INVITE) fireListener(inviteResultListener, s1);
            if (requestType == REQUEST_SEND_LIVE) fireListener(sendLiveResultListener, s1);
            break;
        case 6:
            if (!s1.empty()) db->pushBackFriendSendLive(s1, s2);
            break;
        case 7: db->finishLoadFriendSendLive(false); break;
        case 8:
            db->purchaseSuccess(s1);
            callHook(hooks.setPurchaseState, 0);
            break;
        case 9:
        case 10:
            // Code 9 gives panel state 1 and code 10 gives state 2; the state is set before the
            // text.
            callHook(hooks.setPurchaseState, code == 9 ? 1 : 2);
            callHook(hooks.setContentPurchase, s1);
            break;
        case 11:
        case 12:
            // Invitations to play do not enter the mail list: they are dismissed at the host at
            // once, with s5 and s2 as the arguments.
            if (s4 != "need_play_with_me") {
                db->pushBackMail(s1, s2, s3, s4, s5);
            } else {
                execute_mail(s5, s2, MAIL_DISMISS);
            }
            break;
        case 13: db->finishLoadMail(false); break;
        // Anything but "0" in s2 counts as success. Codes 14 and 15 differ only in the sign passed
        // on.
        case 14: db->actionMailCallback(s1, s2 != "0", +1); break;
        case 15: db->actionMailCallback(s1, s2 != "0", -1); break;
        case 16:
            db->setFacebookName(s1);
            callHook(hooks.reloadContent);
            break;
        case 17:
            db->buySuccessFullHealth();
            // This report has the usual guard and may be dropped in help mode or while loading;
            // the hub has been told of the purchase either way.
            sendActionForPurchase("Buy Health");
            break;
        case 18: {
            VideoType type;
            // The type is in s2 and the amount in s1, so s1 "5" with s2 "1" ends in
            // addMoneyFree(5). The host sends VideoType values here (0 to 2), not the ids from
            // hostVideoId.
            if (videoType(s2, type)) VideoController::getInstance()->playComplete(type, parseLeadingInt(s1));
            break;
        }
        case 20: callHook(hooks.setListFriend, s1); break;
        case 21: {
            VideoType type;
            // Here the type is in s1, unlike code 18.
            if (videoType(s1, type)) VideoController::getInstance()->setVideoStatus(type, 1);
            break;
        }
        default: break;
    }
}

void callbackRequestClient(int code, const std::string& s1, const std::string& s2, const std::string& s3,
                           const std::string& s4, const std::string& s5) {
    // The capture copies the strings because the references may be dead by the time the task runs.
    // WHelper is looked up inside the task, so this path touches it only on the GL thread.
    engine::Director::getInstance()->getScheduler()->postToGLThread([=] {
        WHelper::getInstance()->callbackRequest(code, s1, s2, s3, s4, s5);
    });
}

// The handler is a free function bound to no object, so resetting WHelper leaves it working.
void installHostCallback() { engine::host::setCallbackHandler(&callbackRequestClient); }
