/*
 * Answers two questions, which level record and which tile map, through virtual calls, and keeps
 * one process-wide slot for the source that answers them. The default passes each request on to
 * the DatabaseController singleton, while a fixed source answers from its own members.
 */
#include "gameplay/LevelSource.h"

#include <utility>

#include "engine/tilemap/TmxMap.h"
#include "state/DatabaseController.h"

namespace {
std::shared_ptr<LevelSource>& installed() {
    static std::shared_ptr<LevelSource> source;
    return source;
}
}  // namespace

StructInformationGamePlay LevelSource::record(int levelIndex, bool helpMode) const {
    DatabaseController* data = DatabaseController::getInstance();
    return helpMode ? data->getTutorialMap(levelIndex) : data->getInformationMap(levelIndex);
}

engine::TmxMap* LevelSource::tileMap(bool helpMode) const {
    DatabaseController* data = DatabaseController::getInstance();
    return helpMode ? data->getTutorialGame() : data->getInforGame();
}

// Ask again after an install instead of keeping the reference: it does not own the source, which
// ends with its last shared_ptr.
const LevelSource& LevelSource::current() {
    static const LevelSource fallback;
    const auto& source = installed();
    return source ? *source : fallback;
}

void LevelSource::install(std::shared_ptr<LevelSource> source) {
    installed() = std::move(source);
}

FixedLevelSource::FixedLevelSource(StructInformationGamePlay record, engine::TmxMap* map)
    : record_(std::move(record)), map_(map) {}

StructInformationGamePlay FixedLevelSource::record(int, bool) const {
    return record_;
}

engine::TmxMap* FixedLevelSource::tileMap(bool) const {
    return map_.get();
}
