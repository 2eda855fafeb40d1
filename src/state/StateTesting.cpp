/*
 * Imitates a restart inside one process by dropping four singletons, resetting the static random
 * draws and then reopening the settings store.
 */
#include "state/StateTesting.h"

#include "engine/storage/SettingsStore.h"
#include "state/DatabaseController.h"
#include "state/GameFunction.h"
#include "state/MissionController.h"
#include "state/SettingController.h"
#include "state/VideoController.h"

namespace state {

void restartStateForTests() {
    DatabaseController::resetInstanceForTests();
    MissionController::resetInstanceForTests();
    SettingController::resetInstanceForTests();
    VideoController::resetInstanceForTests();
    // These are static members, so dropping the singletons does not reset them.
    GameFunction::_indexRandom = 0;
    GameFunction::_lstRandomContent.clear();
    engine::SettingsStore::getInstance()->reopen();
}

}  // namespace state
