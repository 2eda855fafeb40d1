/*
 * Fills five slots of the shared StateHooks with lambdas that look up their singleton only when
 * the hook runs, so filling them builds none of the services.
 */
#include "state/ServiceHooks.h"

#include "state/DatabaseController.h"
#include "state/RequestController.h"
#include "state/StateHooks.h"
#include "state/WHelper.h"

void installServiceHooks() {
    StateHooks& hooks = StateHooks::get();
    hooks.getAllInformation = [](bool silent) { RequestController::getInstance()->_getAllInformation(silent); };
    hooks.preloadFriendPokeFacebook = [] {
        // The listener is read from the hub at call time, so the one set last is used.
        DatabaseController* db = DatabaseController::getInstance();
        db->preloadFriendPokeFacebook(db->listenerFriendPoke);
    };
    hooks.preloadVideo = [](const std::string& id) { WHelper::getInstance()->preloadVideo(id); };
    hooks.playVideo = [](const std::string& id) { WHelper::getInstance()->playVideo(id); };
    hooks.canPlayVideo = [](const std::string& id) { return WHelper::getInstance()->canPlayVideo(id); };
}
