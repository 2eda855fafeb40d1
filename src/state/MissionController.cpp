/*
 * Tracks collected fruits against a fixed table and moves each mission's status from 0 (running)
 * through 1 (claimable) to 2 (claimed). The constructor loads the progress records from the store
 * and init builds the table, both before getInstance first returns. addTypePea raises a count and
 * can make a mission claimable; completeMission closes it and only returns the reward, so
 * crediting the beans is left to the caller. Both write the changed record back to the store. Ids
 * tie the two lists together as (fruitType - 1) * 3 + level.
 */
#include "state/MissionController.h"

#include <climits>
#include <memory>

#include "state/PlayerRules.h"
#include "state/StateHooks.h"
#include "state/StoredSettings.h"

namespace {

// Singletons live for the whole process; only test builds drop them (see StateTesting.h).
std::unique_ptr<MissionController>& instance() {
    // The holder itself is never deleted, so the controller is not destroyed during static
    // destruction at exit.
    static auto* holder = new std::unique_ptr<MissionController>();
    return *holder;
}

// Counts are held x 3 in an int.
constexpr int64_t kMaxCount = INT_MAX / 3;

constexpr int kFruitTypes = 6;
constexpr int kLevels = 3;

struct MissionRow {
    int target;
    int reward;
};
// [level - 1][fruitType - 1]
constexpr MissionRow kTable[kLevels][kFruitTypes] = {
    {{200, 1000}, {250, 1000}, {300, 1000}, {400, 1000}, {350, 1000}, {200, 1000}},
    {{100, 5000}, {100, 5000}, {150, 5000}, {200, 5000}, {150, 5000}, {100, 5000}},
    {{300, 20000}, {300, 20000}, {300, 20000}, {300, 20000}, {300, 20000}, {200, 20000}},
};

bool missionOfId(int id, int& fruitType, int& level) {
    if (id < 1 || id > kFruitTypes * kLevels) return false;
    // Inverts the id formula: id 8 gives 10 / 3 = 3 and 10 % 3 + 1 = 2, so fruit type 3 at level
    // 2.
    fruitType = (id + 2) / 3;
    level = (id + 2) % 3 + 1;
    return true;
}

}  // namespace

MissionController* MissionController::getInstance() {
    auto& p = instance();
    if (!p) {
        p.reset(new MissionController());
        p->init();
    }
    return p.get();
}

void MissionController::resetInstanceForTests() { instance().reset(); }

MissionController::MissionController() {
    for (int fruitType = 1; fruitType <= kFruitTypes; ++fruitType) {
        // Starts at level 0, which makes 24 records for 18 missions. No mission id leads to a
        // level 0 record, and addTypePea ignores that level.
        for (int level = 0; level <= kLevels; ++level) {
            const std::string text = stored::getString(stored::name("VL_MISSION_TYPE_%d_%d", fruitType, level), "0|0|0");
            progress.push_back(parseProgress(text, fruitType, level));
        }
    }
}

void MissionController::init() {
    missions.clear();
    // Level is the outer loop, so the rows do not follow id order: they run 1, 4, 7, 10, 13, 16,
    // then 2, 5 and so on. Look rows up by id, not by position.
    for (int level = 1; level <= kLevels; ++level) {
        for (int fruitType = 1; fruitType <= kFruitTypes; ++fruitType) {
            StructHelp row;
            row.id = (fruitType - 1) * 3 + level;
            row.fruitType = fruitType;
            row.target = kTable[level - 1][fruitType - 1].target;
            row.reward = kTable[level - 1][fruitType - 1].reward;
            missions.push_back(row);
        }
    }
}

StructMissionType* MissionController::findProgress(int fruitType, int level) {
    for (auto& record : progress) {
        if (record.fruitType == fruitType && record.level == level) return &record;
    }
    return nullptr;
}

const StructMissionType* MissionController::findProgress(int fruitType, int level) const {
    // The cast only lets both overloads share one search, which itself changes nothing.
    return const_cast<MissionController*>(this)->findProgress(fruitType, level);
}

void MissionController::store(const StructMissionType& record) const {
    stored::setString(stored::name("VL_MISSION_TYPE_%d_%d", record.fruitType, record.level), formatProgress(record));
}

int MissionController::getStatusFruit(const int& id) const {
    int fruitType = 0, level = 0;
    if (!missionOfId(id, fruitType, level)) return 0;
    const StructMissionType* record = findProgress(fruitType, level);
    return record ? record->status : 0;
}

bool MissionController::isComplete(const int& id) const { return getStatusFruit(id) == 1; }

int MissionController::getEatedFruit(const int& id) const {
    int fruitType = 0, level = 0;
    if (!missionOfId(id, fruitType, level)) return 0;
    const StructMissionType* record = findProgress(fruitType, level);
    // Converts the tripled counter back to whole fruits.
    return record ? record->counter / 3 : 0;
}

int MissionController::_getBeanById(const int& id) const {
    for (const auto& row : missions) {
        if (row.id == id) return row.reward;
    }
    return 0;
}

int MissionController::maxCounter(const int& fruitType, const int& level) const {
    if (level == 0) return 0;
    for (const auto& row : missions) {
        int t = 0, l = 0;
        if (missionOfId(row.id, t, l) && t == fruitType && l == level) return row.target * 3;
    }
    return 0;
}

void MissionController::addTypePea(const int& fruitType, const int& level, const int& count) {
    if (level == 0) return;
    StructMissionType* record = findProgress(fruitType, level);
    if (!record) return;
    // The sum is made in 64 bits and then clamped, so a large count cannot wrap and a negative one
    // cannot go below 0. Both bounds are multiples of 3, which keeps the division by 3 exact.
    record->counter = static_cast<int>(rules::bound(int64_t(record->counter) + int64_t(count) * 3, 0, kMaxCount * 3));
    // The comparison is strict: with a target of 200 the limit is 600, so 200 fruits are not
    // enough and the 201st makes the mission claimable. Testing for status 0 keeps a claimed
    // mission from opening again.
    if (record->counter > maxCounter(fruitType, level) && record->status == 0) {
        record->status = 1;
        if (record->notified == 0) {
            // The status is already 1 here, so code reached through the hook sees the mission as
            // claimable. The argument is the mission id.
            callHook(StateHooks::get().actionMissionSuccess, fruitType * 3 + level - 3);
        }
        record->notified = 1;
    }
    store(*record);
}

int MissionController::completeMission(const int& id) {
    int fruitType = 0, level = 0;
    if (!missionOfId(id, fruitType, level)) return 0;
    StructMissionType* record = findProgress(fruitType, level);
    if (!record || record->status != 1) return 0;
    // Changed and stored before the reward is returned, so a repeated claim finds status 2 and
    // gets 0.
    record->status = 2;
    store(*record);
    return _getBeanById(id);
}
