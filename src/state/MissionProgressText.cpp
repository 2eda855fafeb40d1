// The stored text of one mission's progress: "count|notified|status", the true count.
#include <climits>

#include "state/MissionController.h"
#include "state/PlayerRules.h"
#include "toolkit/WSupport.h"

namespace {
// Counts are held x 3 in an int.
constexpr int64_t kMaxStoredCount = INT_MAX / 3;
}  // namespace

StructMissionType MissionController::parseProgress(const std::string& text, int fruitType, int level) {
    StructMissionType record;
    // The level and fruit type are set before the text is checked, so findProgress can still match
    // a record read from malformed text.
    record.level = level;
    record.fruitType = fruitType;
    const std::vector<std::string> parts = WSupport::split(text, '|');
    if (parts.size() != 3) return record;
    // The count is clamped to INT_MAX / 3 before it is tripled, so the product fits an int;
    // "250|1|0" gives a counter of 750.
    record.counter = static_cast<int>(rules::bound(rules::parseInt(parts[0]), 0, kMaxStoredCount) * 3);
    record.notified = static_cast<int>(rules::bound(rules::parseInt(parts[1]), 0, 1));
    record.status = static_cast<int>(rules::bound(rules::parseInt(parts[2]), 0, 2));
    return record;
}

std::string MissionController::formatProgress(const StructMissionType& record) {
    // Divides the factor 3 out again, so a counter of 750 is written as 250.
    return std::to_string(record.counter / 3) + "|" + std::to_string(record.notified) + "|" +
           std::to_string(record.status);
}

