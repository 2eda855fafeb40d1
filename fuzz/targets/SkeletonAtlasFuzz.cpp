// Skeleton atlases: the reader never fails, so any text must simply give pages and regions.
#include "engine/skeleton/SkeletonData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::tooLarge(size)) return 0;
    const std::vector<engine::AtlasPage> pages = engine::readAtlas(fuzzing::text(data, size));
    size_t regions = 0;
    for (const engine::AtlasPage& page : pages) regions += page.regions.size();
    // Every page and region takes at least one line of its own.
    FUZZ_CHECK(pages.size() + regions <= size);
    return 0;
}
