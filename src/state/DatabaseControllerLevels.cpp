// The level records: both level files are read once, every object group becomes one record,
// and the parsed maps stay alive for the board builder.
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/tilemap/TmxMap.h"
#include "state/DatabaseController.h"
#include "state/LevelPictures.h"
#include "state/LevelRecordReader.h"
#include "state/StoredSettings.h"

namespace {

const char* const kLevelFile = "infogame.tmx";
const char* const kTutorialFile = "tutorial_game.tmx";

// The first and the third tileset take their image sizes from the pictures drawn for them.
void fixTilesetSizes(engine::TmxMap& map, const char* file) {
    // Tileset indexes count from zero here, while the log adds 1. A map with two tilesets passes
    // the first entry, then fails the second because 2 >= 2, and the log says it has no tileset 3.
    // A missing tileset or picture skips just that entry, and the map is still used.
    struct Fix {
        size_t tileset;
        const char* picture;
    };
    const Fix fixes[] = {{0, "bg-game.png"}, {2, "effect_map.png"}};
    auto& tilesets = map.getTilesets();
    for (const Fix& fix : fixes) {
        if (fix.tileset >= tilesets.size()) {
            engine::log("Error 'preloadMap': %s has no tileset %d", file, static_cast<int>(fix.tileset + 1));
            continue;
        }
        engine::Size size;
        if (!levelPictureSize(fix.picture, size)) {
            engine::log("Error 'preloadMap': picture %s not found", fix.picture);
            continue;
        }
        tilesets[fix.tileset].setImageSize(size);
    }
}

// Records come out in the order of the object groups, so a record's index is its group's position
// in the file. getInformationMap and getTutorialMap rely on this, and skipping a group here would
// shift every later level.
std::vector<StructInformationGamePlay> readRecords(engine::TmxMap& map, const char* file, int defaultBackground) {
    std::vector<StructInformationGamePlay> records;
    int refusedTasks = 0;
    records.reserve(map.getObjectGroups().size());
    for (const auto& group : map.getObjectGroups()) {
        std::vector<levels::ObjectProperties> objects;
        objects.reserve(group.getObjects().size());
        for (const auto& object : group.getObjects()) {
            levels::ObjectProperties properties;
            // An object that is not a map still adds an empty property set, so buildRecord
            // receives one entry per object, in file order.
            if (object.getType() == engine::Value::Type::Map) {
                for (const auto& [key, value] : object.asValueMap()) properties[key] = value.asString();
            }
            objects.push_back(std::move(properties));
        }
        // One counter is passed for all groups, which gives the file a single log line instead of
        // one per group.
        records.push_back(levels::buildRecord(objects, defaultBackground, &refusedTasks));
    }
    if (refusedTasks > 0) {
        engine::log("Error 'preloadMap': %s: %d tasks of an unknown kind skipped", file, refusedTasks);
    }
    return records;
}

// Loads one level file; logs when it does not parse, so that a level played from a default
// record is explained.
engine::RefPtr<engine::TmxMap> loadLevelFile(const char* file) {
    engine::RefPtr<engine::TmxMap> map = engine::TmxMap::load(file);
    if (!map) {
        engine::log("Error 'preloadMap': %s", file);
        return nullptr;
    }
    fixTilesetSizes(*map, file);
    return map;
}

// Returns a copy. An index outside the list gives a default record: with three records, 0 to 2 are
// found, while -1 and 3 yield the default. A file that failed to load has an empty list and so
// ends up here for every index.
StructInformationGamePlay recordAt(const std::vector<StructInformationGamePlay>& records, int index) {
    if (index < 0 || static_cast<size_t>(index) >= records.size()) return StructInformationGamePlay();
    return records[static_cast<size_t>(index)];
}

}  // namespace

void DatabaseController::preloadMap() {
    const int defaultBackground = stored::getInt("backgroundID", 1);
    tutorialGame = loadLevelFile(kTutorialFile);
    inforGame = loadLevelFile(kLevelFile);
    // Both lists are emptied before the maps are checked, so a file that fails on a repeated call
    // leaves no records from the earlier one.
    tutorialRecords.clear();
    levelRecords.clear();
    if (tutorialGame) tutorialRecords = readRecords(*tutorialGame, kTutorialFile, defaultBackground);
    if (inforGame) levelRecords = readRecords(*inforGame, kLevelFile, defaultBackground);
}

StructInformationGamePlay DatabaseController::getInformationMap(const int& index) const {
    return recordAt(levelRecords, index);
}

StructInformationGamePlay DatabaseController::getTutorialMap(const int& index) const {
    return recordAt(tutorialRecords, index);
}
