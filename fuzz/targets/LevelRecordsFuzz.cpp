// Level files: every object group of a parsed map becomes a level record, as the game's level
// preload does it.
#include "engine/core/AutoreleasePool.h"
#include "engine/tilemap/TmxMap.h"
#include "fuzz/FuzzSupport.h"
#include "state/LevelRecordReader.h"

// Builds each level record the way a preload would, one object group at a time, and compares only
// sizes. The first check keeps limit at least as long as type, so an index valid for type is valid
// for limit too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::tooLarge(size)) return 0;
    if (engine::TmxMap* map = engine::TmxMap::createWithXml(fuzzing::text(data, size), "fuzz/infogame.tmx")) {
        for (const engine::TmxObjectGroup& group : map->getObjectGroups()) {
            std::vector<levels::ObjectProperties> objects;
            for (const engine::Value& object : group.getObjects()) {
                levels::ObjectProperties properties;
                // An object that is not a map still adds an empty property set, so objects.size()
                // equals the group's object count.
                if (object.getType() == engine::Value::Type::Map) {
                    for (const auto& [key, value] : object.asValueMap()) properties[key] = value.asString();
                }
                objects.push_back(std::move(properties));
            }
            const StructInformationGamePlay record = levels::buildRecord(objects, 1);
            FUZZ_CHECK(record.limit.size() >= record.type.size());
            FUZZ_CHECK(record.tasks.size() <= objects.size());
        }
    }
    // Runs after the last use of map, and also when no map was made, so autoreleased objects do
    // not pile up from input to input.
    engine::AutoreleasePool::current().drain();
    return 0;
}
