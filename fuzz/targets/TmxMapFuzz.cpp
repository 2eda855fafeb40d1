// Tile maps as shipped or damaged: any text must give a whole map or null, never a map whose
// layers disagree with their own sizes.
#include "engine/core/AutoreleasePool.h"
#include "engine/tilemap/TmxMap.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::tooLarge(size)) return 0;
    if (engine::TmxMap* map = engine::TmxMap::createWithXml(fuzzing::text(data, size), "fuzz/map.tmx")) {
        for (const engine::TmxLayer& layer : map->getLayers()) {
            FUZZ_CHECK(layer.getColumns() >= 0 && layer.getRows() >= 0);
            FUZZ_CHECK(layer.getGids().size() ==
                       static_cast<size_t>(layer.getColumns()) * static_cast<size_t>(layer.getRows()));
            FUZZ_CHECK(static_cast<long long>(layer.getGids().size()) <= engine::TmxMap::kMaxLayerTiles);
            // The corners and one cell past them go through the bounds checks.
            layer.gidAt(layer.getColumns() - 1, layer.getRows() - 1);
            layer.flagsAt(layer.getColumns(), layer.getRows());
        }
        for (const engine::TmxLayer& layer : map->getLayers()) {
            for (uint32_t gid : layer.getGids()) map->getTileProperties(gid);
        }
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
