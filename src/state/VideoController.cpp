/*
 * Passes rewarded-video requests to the host through the StateHooks slots and handles what comes
 * back. Requests go out under the host's id, and a kind without one is dropped. In the other
 * direction, setVideoStatus tells the listener of that kind, and playComplete credits the reward
 * to the DatabaseController. Readiness is not remembered here, so callers have to ask
 * isCanPlayVideo when they need it.
 */
#include "state/VideoController.h"

#include <memory>

#include "engine/base/Log.h"
#include "state/DatabaseController.h"
#include "state/StateHooks.h"

namespace {

// Singletons live for the whole process; only test builds drop them (see StateTesting.h).
std::unique_ptr<VideoController>& instance() {
    static auto* holder = new std::unique_ptr<VideoController>();
    return *holder;
}

}  // namespace

VideoController* VideoController::getInstance() {
    auto& p = instance();
    if (!p) p.reset(new VideoController());
    return p.get();
}

void VideoController::resetInstanceForTests() { instance().reset(); }

std::string VideoController::hostVideoId(const VideoType& type) {
    // The host numbers the kinds differently from the enum (VIDEO_GOLD is 0 here and "2" there),
    // so the enum value cannot be sent as it is.
    switch (type) {
        case VIDEO_GOLD: return "2";
        case VIDEO_BEAN: return "1";
        case VIDEO_HEALTH: return "3";
    }
    return "";
}

void VideoController::preloadVideo(const VideoType& type) {
    const std::string id = hostVideoId(type);
    if (!id.empty()) callHook(StateHooks::get().preloadVideo, id);
}

bool VideoController::isCanPlayVideo(const VideoType& type) {
    const std::string id = hostVideoId(type);
    const auto& canPlay = StateHooks::get().canPlayVideo;
    // The slot is tested first because calling an empty std::function throws; callHook cannot be
    // used as it returns nothing.
    return !id.empty() && canPlay && canPlay(id);
}

void VideoController::playVideo(const VideoType& type) {
    const std::string id = hostVideoId(type);
    if (!id.empty()) callHook(StateHooks::get().playVideo, id);
}

void VideoController::playComplete(const VideoType& type, const int& amount) {
    DatabaseController* db = DatabaseController::getInstance();
    // Bean and gold need a positive amount to pay; health ignores the amount.
    if (type == VIDEO_BEAN && amount > 0) {
        db->addMoneyFree(amount);
    } else if (type == VIDEO_GOLD && amount > 0) {
        db->addMoneyPurchase(amount);
        callHook(StateHooks::get().notificationAddVideoMoney, amount);
    } else if (type == VIDEO_HEALTH) {
        db->addHeath();
    }
}

void VideoController::setVideoStatus(const VideoType& type, const int& /*status*/) {
    const std::function<void(const bool&)>* listener = nullptr;
    switch (type) {
        case VIDEO_BEAN:
            engine::log("VIDEO_FREE_BEAN");
            listener = &beanVideoListener;
            break;
        case VIDEO_GOLD:
            engine::log("VIDEO_FREE_GOLD");
            listener = &goldVideoListener;
            break;
        case VIDEO_HEALTH:
            engine::log("VIDEO_FREE_HEALTH");
            listener = &healthVideoListener;
            break;
        // Leaving here keeps the null listener pointer from being dereferenced below.
        default: return;
    }
    if (*listener) (*listener)(true);
}
