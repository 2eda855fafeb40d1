// Groups nested in a tile map: read to any depth a map uses, refused past the bound without
// the walk over them touching the end of a small thread stack.
#include "engine/tilemap/TmxMap.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "support/engine/SmallStackThread.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::TmxMap;

// A 1 x 1 layer and an object group inside `depth` nested groups.
std::string nestedMap(int depth) {
    // The tile count stays at 1 whatever the depth, so a refusal can come only from the nesting.
    std::string xml = R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">)";
    // Each level adds 7 characters for the opening tag and 8 for the closing one, hence 15; the
    // 200 covers the layer, the object group and the closing map tag. At 100000 levels that is
    // about 1.5 MB, allocated once.
    xml.reserve(xml.size() + static_cast<size_t>(depth) * 15 + 200);
    for (int i = 0; i < depth; ++i) xml += "<group>";
    xml += R"(<layer name="cells" width="1" height="1"><data encoding="csv">3</data></layer>)";
    xml += R"(<objectgroup name="level1"><object name="score"/></objectgroup>)";
    for (int i = 0; i < depth; ++i) xml += "</group>";
    return xml + "</map>";
}

TEST(TmxGroupDepth, NestedGroupsReadUpToTheBoundAndDeeperOnesAreRefusedWithOneLine) {
    struct Case {
        const char* label;
        int depth;
        bool reads;
    };
    const Case cases[] = {
        {"no group", 0, true},
        {"a few levels, as maps nest them", 3, true},
        {"at the bound", TmxMap::kMaxGroupDepth, true},
        {"one past the bound", TmxMap::kMaxGroupDepth + 1, false},
        {"a hundred thousand levels", 100000, false},
    };
    const std::string refusal = "groups nested deeper than " + std::to_string(TmxMap::kMaxGroupDepth) + " levels";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string xml = nestedMap(c.depth);
        // Constructed anew for each case, so the line counts below belong to this map alone.
        engine::testing::LogCapture capture;
        bool read = false;
        size_t layers = 0;
        size_t groups = 0;
        // The lambda only fills locals captured by reference. The comparisons wait until it has
        // returned, so they run outside the small stack, and a refused map leaves both counts at
        // 0.
        ASSERT_TRUE(testsupport::runOnSmallStack([&] {
            engine::RefPtr<TmxMap> map(TmxMap::createWithXml(xml, "deep.tmx"));
            read = map != nullptr;
            if (map) {
                layers = map->getLayers().size();
                groups = map->getObjectGroups().size();
            }
        }));
        EXPECT_EQ(read, c.reads);
        if (c.reads) {
            EXPECT_EQ(layers, 1u);
            EXPECT_EQ(groups, 1u);
            EXPECT_TRUE(capture.lines().empty());
        } else {
            // ASSERT rather than EXPECT, because the next line indexes the first entry and must
            // not run on an empty list.
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_EQ(capture.lines()[0], "tile map deep.tmx: " + refusal);
        }
    }
}

}  // namespace
