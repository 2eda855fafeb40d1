// The committed layout tables of the world map against the rules the path and the decorations
// keep, and against the demo data the map is drawn from (tile sizes, node frames, skeletons).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/io/FileSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprite/Sprite.h"
#include "scenes/MapLayout.h"
#include "support/engine/EngineFixture.h"

namespace {

using maplayout::Decoration;
using maplayout::DecorationParent;

// The path tests turn each table row into its drawn position with placed() and measure spacing,
// overlap and row shape there; only the two tests of exact values and bounds read the raw points.
// The decoration tests walk the other table by index or by name, with fileOf(), folderTile() and
// standsWithTheClouds() sorting entries into the kinds the rules speak of. These tests load no
// pictures or skeletons. The last two use a fixture that points the shared file system at the demo
// data and puts the old paths back, so the same tables are held against real tile sizes, frames
// and animations.
constexpr int kLevels = maplayout::kLevelCount;

// True for 30, 60 and so on up to 360. The last level, 363, is an ordinary node.
bool isBig(int level) { return level % 30 == 0; }

// Where level n's node is drawn: big nodes stand 20 above their table point.
engine::Vec2 placed(int level) {
    // Levels count from 1 and the table from 0, so a level must lie in 1 to kLevels. Level 30's
    // row at y 2984.32 is drawn at 3004.32, while level 31 stays at its row's 2969.67.
    const engine::Vec2 p = maplayout::levelPoints()[level - 1];
    return isBig(level) ? engine::Vec2(p.x, p.y + 20) : p;
}

double distance(const engine::Vec2& a, const engine::Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Compares the raw rows, not placed(): levels such as 30 and 60 are listed without the 20 they are
// raised when drawn.
TEST(MapLayoutPath, KeepsTheGivenLevelsExactly) {
    const struct {
        int level;
        float x, y;
    } rows[] = {
        {1, 512.621f, 293.144f},   {2, 325.919f, 300.468f},   {3, 242.196f, 432.529f},   {30, 453.675f, 2984.32f},
        {31, 619.950f, 2969.67f},  {60, 156.183f, 5297.80f},  {90, 494.509f, 7649.40f},  {150, 113.762f, 12576.0f},
        {300, 853.356f, 22717.5f}, {330, 674.777f, 27475.8f}, {360, 349.624f, 33987.5f}, {361, 588.855f, 33982.5f},
        {362, 794.392f, 33982.5f}, {363, 812.925f, 34179.6f},
    };
    for (const auto& r : rows) {
        EXPECT_FLOAT_EQ(maplayout::levelPoints()[r.level - 1].x, r.x) << "level " << r.level;
        EXPECT_FLOAT_EQ(maplayout::levelPoints()[r.level - 1].y, r.y) << "level " << r.level;
    }
}

// Equality, not a mere range check, so the test fails both when a point strays outside and when
// the path no longer reaches a side. Three of the extremes belong to rows listed above: level 150
// has the least x, level 1 the least y and level 363 the greatest y.
TEST(MapLayoutPath, StaysWithinItsBoundsAndReachesEachOfThem) {
    // The starting values lie far outside the map, so the first point replaces all four.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const engine::Vec2& p : maplayout::levelPoints()) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_FLOAT_EQ(minX, 113.762f);
    EXPECT_FLOAT_EQ(maxX, 969.602f);
    EXPECT_FLOAT_EQ(minY, 293.144f);
    EXPECT_FLOAT_EQ(maxY, 34179.6f);
}

// Measured between drawn positions, which matters next to a big node: from 30 to 31 the step is
// 166.3 across and 34.7 down, about 169.9, where the raw rows would give about 166.9.
TEST(MapLayoutPath, ConsecutiveNodesStandBetween150And300Apart) {
    // Stops one short of kLevels because each round also looks at level + 1.
    for (int level = 1; level < kLevels; ++level) {
        const double d = distance(placed(level), placed(level + 1));
        EXPECT_GE(d, 150.0) << "levels " << level << " and " << level + 1;
        EXPECT_LE(d, 300.0) << "levels " << level << " and " << level + 1;
    }
}

// Looks at each pair once, since b starts above a. It adds what the spacing of neighbours can't
// show: rows that climb too little would lay far-apart levels over each other.
TEST(MapLayoutPath, NoTwoNodeFramesOverlap) {
    for (int a = 1; a <= kLevels; ++a)
        for (int b = a + 1; b <= kLevels; ++b) {
            // One big node in the pair is enough for the wider gap. Between two ordinary
            // neighbours the 150 of the test above is the stricter rule, so 140 matters for levels
            // that don't follow each other; 30 and 31 need 160.
            const double gap = isBig(a) || isBig(b) ? 160.0 : 140.0;
            EXPECT_GE(distance(placed(a), placed(b)), gap) << "levels " << a << " and " << b;
        }
}

// A run of levels all stepping the same way across the map is one row; steps of less than 40
// across are the climbs between rows.
TEST(MapLayoutPath, WindsInShortRowsThatTurnAtTheMapsSides) {
    // Lengths count steps, not nodes: a row of 10 steps joins 11 nodes if no climb lies within it.
    std::vector<int> rowLengths;
    std::vector<float> turnsAt;
    // Direction 0 means no sideways step has been seen yet, which keeps the first step from
    // closing an empty row.
    int direction = 0, length = 0;
    for (int level = 1; level < kLevels; ++level) {
        const float dx = placed(level + 1).x - placed(level).x;
        // A climb changes neither direction nor length, so a row that goes on the same way after
        // one is still a single row. The step from 362 to 363 is only 18.5 across and is left out
        // here.
        if (std::abs(dx) < 40) continue;
        const int d = dx > 0 ? 1 : -1;
        // Levels 1 to 2 and 2 to 3 go 186.7 and 83.7 to the left, so both count to one row; the
        // first later step of 40 or more to the right closes it.
        if (d != direction && direction != 0) {
            rowLengths.push_back(length);
            // The turn is where the reversing step begins, so after a climb it is the node at the
            // climb's end, not the last one of the old row.
            turnsAt.push_back(placed(level).x);
            // Back to zero, and the increment below then counts the turning step as the new row's
            // first.
            length = 0;
        }
        direction = d;
        ++length;
    }
    // No reversal closes the last row, so it is added here. That also keeps the list from being
    // empty when its largest element is read below.
    rowLengths.push_back(length);
    EXPECT_GE(rowLengths.size(), 50u);
    EXPECT_LE(*std::max_element(rowLengths.begin(), rowLengths.end()), 10);
    // Both limits leave a strip along each side of a map 1080 wide, 330 on either hand.
    const auto nearASide = std::count_if(turnsAt.begin(), turnsAt.end(), [](float x) { return x < 330 || x > 750; });
    // Multiplied out to stay in whole numbers: 60 turns would need 54 at a side, as 540 >= 540.
    EXPECT_GE(nearASide * 10, static_cast<long>(turnsAt.size()) * 9) << "nine turns in ten at a side";
}

// The index is what identifies an entry, since names recur: the cow, the deer and the cloud
// entries appear more than once. The list must have kDecorationCount names; a shorter one would
// compile but leave null pointers at its end.
const std::array<const char*, maplayout::kDecorationCount> kOrder = {
    "img_map_bg_1_hause", "img_map_bg_1_tree1", "img_map_bg_1_tree2", "img_map_bg_1_cock", "img_map_bg_2_tree1",
    "img_map_bg_2_duck", "img_map_bg_2_boat", "img_worldmap3_horse", "img_worldmap3_windhause",
    "img_worldmap3_tree1", "img_worldmap5_cow", "img_worldmap4_hause", "img_worldmap5_cow", "img_worldmap5_ox",
    "img_worldmap6_machine", "img_worldmap7_helicopter", "img_worldmap8_tree1", "img_worldmap9_bear1",
    "img_worldmap9_dear1", "img_worldmap9_dear1", "img_worldmap9_hause1", "img_worldmap12_duck2",
    "img_worldmap12_hause", "img_worldmap12_duck1", "img_worldmap12/img_worldmap12lamp1.png",
    "img_worldmap13_hause", "img_worldmap13_tree", "img_worldmap14_float", "img_worldmap14_tree",
    "img_worldmap14_cloudy1", "img_worldmap14_cloudy2", "img_worldmap14_float", "img_worldmap15ship",
    "img_worldmap15/img_worldmap15cab.png", "img_worldmap14_cloudy1", "img_worldmap14_cloudy2",
    "img_worldmap14_float", "img_worldmap16/img_worldmap16cab.png", "img_worldmap14_cloudy1",
    "img_worldmap14_cloudy2", "img_worldmap14_float", "img_worldmap17/img_worldmap17cab.png",
    "img_worldmap14_float", "img_worldmap18/img_worldmap18cab.png", "img_worldmap18_tree",
};

// For a name without a slash, find() gives npos and adding 1 wraps to 0, so the whole name comes
// back.
std::string fileOf(const std::string& name) { return name.substr(name.find('/') + 1); }

TEST(MapLayoutDecorations, HoldTheEntriesInTheirOrder) {
    for (size_t i = 0; i < kOrder.size(); ++i) {
        const Decoration& d = maplayout::decorations()[i];
        const std::string name = d.name;
        // The expected list decides what is a picture, so the table's sprite flag and its missing
        // animation are each checked against it and can't agree on a shared mistake.
        const bool picture = std::string(kOrder[i]).find(".png") != std::string::npos;
        EXPECT_EQ(d.sprite, picture) << i;
        // Skeletons are named "folder/file", pictures by their whole path.
        EXPECT_EQ(picture ? name : fileOf(name), kOrder[i]) << i;
        EXPECT_EQ(d.animation == nullptr, picture) << i;
    }
}

TEST(MapLayoutDecorations, KeepTheGivenEntriesExactly) {
    // Each index is a place in the whole table, the same numbering as kOrder.
    const struct {
        int index;
        const char* name;
        DecorationParent parent;
        int z;
        float x, y;
        const char* animation;
        float timeScale;
        float startDelay;
        bool loop;
        float repeatDelay;
    } rows[] = {
        {0, "img_map_bg_1_hause/img_map_bg_1_hause", DecorationParent::ScrollView, 0, 791.021f, 198.761f, "jum", 0.1f,
         0, true, 0},
        {1, "img_map_bg_1_tree1/img_map_bg_1_tree1", DecorationParent::UpperLayer, 2, 164.305f, 900.976f, "jump",
         0.3f, 0, true, 0},
        {3, "img_map_bg_1_cock/img_map_bg_1_cock", DecorationParent::UpperLayer, 0, 902.213f, 868.965f, "eat", 1, 0,
         false, 5},
        {7, "img_worldmap3_horse/img_worldmap3_horse", DecorationParent::ScrollView, 9944, 723.634f, 4632.97f, "jump",
         0.2f, 0, true, 0},
        {15, "img_worldmap7_helicopter/img_worldmap7_helicopter", DecorationParent::ScrollView, 9831, 748.904f,
         13285.7f, "jump", 0.25f, 0, true, 0},
        {24, "img_worldmap12/img_worldmap12lamp1.png", DecorationParent::LowerLayer, 500, 565.268f, 21684.9f, nullptr,
         1, 0, true, 0},
        {29, "img_worldmap14/img_worldmap14_cloudy1", DecorationParent::UpperLayer, 0, 544.491f, 25186.3f, "run",
         0.5f, 0, true, 0},
        {30, "img_worldmap14/img_worldmap14_cloudy2", DecorationParent::UpperLayer, 0, 544.491f, 25186.3f, "run",
         0.3f, 10.5f, true, 0},
        {32, "img_worldmap15/img_worldmap15ship", DecorationParent::LowerLayer, 0, 669.722f, 26931.5f, "run", 1, 0,
         true, 0},
        {33, "img_worldmap15/img_worldmap15cab.png", DecorationParent::LowerLayer, 500, 539.998f, 27839.3f, nullptr,
         1, 0, true, 0},
        {44, "img_worldmap18/img_worldmap18_tree", DecorationParent::UpperLayer, 0, 211.476f, 34053.3f, "jump", 0.15f,
         0, true, 0},
    };
    for (const auto& r : rows) {
        const Decoration& d = maplayout::decorations()[r.index];
        // The table holds C strings, so the text has to be compared; EXPECT_EQ would compare
        // addresses.
        EXPECT_STREQ(d.name, r.name) << r.index;
        EXPECT_EQ(d.parent, r.parent) << r.name;
        EXPECT_EQ(d.z, r.z) << r.name;
        EXPECT_FLOAT_EQ(d.position.x, r.x) << r.name;
        EXPECT_FLOAT_EQ(d.position.y, r.y) << r.name;
        if (r.animation == nullptr) {
            EXPECT_EQ(d.animation, nullptr) << r.name;
        } else {
            EXPECT_STREQ(d.animation, r.animation) << r.name;
        }
        EXPECT_FLOAT_EQ(d.timeScale, r.timeScale) << r.name;
        EXPECT_FLOAT_EQ(d.startDelay, r.startDelay) << r.name;
        EXPECT_EQ(d.loop, r.loop) << r.name;
        EXPECT_FLOAT_EQ(d.repeatDelay, r.repeatDelay) << r.name;
    }
}

// The tile a name's folder gives: "img_map_bg_2_duck/..." is on tile 2, "img_worldmap12/..." on 12.
int folderTile(const std::string& name) {
    // Without a slash the whole name counts as the folder.
    const std::string folder = name.substr(0, name.find('/'));
    for (const std::string prefix : {"img_map_bg_", "img_worldmap"})
        if (folder.compare(0, prefix.size(), prefix) == 0) return std::atoi(folder.c_str() + prefix.size());
    // Zero stands for no tile, which the caller's check for at least 1 turns into a failure. For a
    // known prefix, atoi stops at the first character that is no digit, so "img_worldmap3_horse"
    // gives 3.
    return 0;
}

// Both the clouds and the float use tile 14's folder but are placed by pair. The folder's tree is
// not among them and keeps to its own tile.
bool standsWithTheClouds(const Decoration& d) {
    const std::string file = fileOf(d.name);
    return file.rfind("img_worldmap14_cloudy", 0) == 0 || file == "img_worldmap14_float";
}

TEST(MapLayoutDecorations, StandOnTheTileTheirFolderNamesOrWithACloudPair) {
    // The pairs are 3000 apart, so only the first lies on tile 14 (24960 to 26880); the others
    // fall on tiles 15 and 17, which is why these entries skip the folder rule.
    const float pairs[] = {25186.3f, 28186.3f, 31186.3f};
    int withThePairs[3] = {0, 0, 0};
    for (const Decoration& d : maplayout::decorations()) {
        if (standsWithTheClouds(d)) {
            EXPECT_FLOAT_EQ(d.position.x, 544.491f) << d.name;
            // Exact comparison: the table must hold the very same float, and a near miss ends the
            // test at the assertion below.
            const auto pair = std::find_if(std::begin(pairs), std::end(pairs), [&](float y) { return y == d.position.y; });
            ASSERT_NE(pair, std::end(pairs)) << d.name << " at " << d.position.y;
            ++withThePairs[pair - std::begin(pairs)];
            continue;
        }
        const int tile = folderTile(d.name);
        ASSERT_GE(tile, 1) << d.name;
        // Tiles are 1920 high and counted from 1, so tile 3 runs from 3840 to 5760 and holds the
        // horse at 4632.97.
        EXPECT_GE(d.position.y, (tile - 1) * 1920.0f) << d.name;
        EXPECT_LE(d.position.y, tile * 1920.0f) << d.name;
    }
    for (int n : withThePairs) EXPECT_GE(n, 2);
}

TEST(MapLayoutDecorations, EachCloudPairsSecondCloudStarts10AndAHalfSecondsAfterTheFirst) {
    for (const float y : {25186.3f, 28186.3f, 31186.3f}) {
        std::vector<float> first, second;
        for (const Decoration& d : maplayout::decorations()) {
            if (d.position.y != y) continue;
            if (fileOf(d.name) == "img_worldmap14_cloudy1") first.push_back(d.startDelay);
            if (fileOf(d.name) == "img_worldmap14_cloudy2") second.push_back(d.startDelay);
        }
        ASSERT_EQ(first.size(), 1u) << y;
        ASSERT_EQ(second.size(), 1u) << y;
        // The rule is on the difference, so a pair may start late as a whole as long as its clouds
        // keep their distance in time.
        EXPECT_FLOAT_EQ(second[0] - first[0], 10.5f) << y;
    }
}

TEST(MapLayoutDecorations, StayInsideTheMapAndClearOfEveryLevelNode) {
    for (const Decoration& d : maplayout::decorations()) {
        EXPECT_GT(d.position.x, 0.0f) << d.name;
        EXPECT_LT(d.position.x, 1080.0f) << d.name;
        // Distances run between the two positions, not between picture edges, and use the raised
        // place of big nodes.
        for (int level = 1; level <= kLevels; ++level)
            EXPECT_GE(distance(d.position, placed(level)), 100.0) << d.name << " and level " << level;
    }
}

// Trees and clouds hang above the nodes, pictures lie on the lower layer at z 500, and ground
// things (but the cock, which its row puts above) lie on the scroll view or the lower layer,
// those on the scroll view at z 0 or sorted among the nodes (node n at 9999 - n).
TEST(MapLayoutDecorations, TakeTheParentAndZOfTheirKind) {
    for (const Decoration& d : maplayout::decorations()) {
        const std::string file = fileOf(d.name);
        // Skips the repeat check below as well; the cock's 5 s are held by its row in
        // KeepTheGivenEntriesExactly.
        if (file == "img_map_bg_1_cock") continue;
        if (d.sprite) {
            EXPECT_EQ(d.parent, DecorationParent::LowerLayer) << d.name;
            EXPECT_EQ(d.z, 500) << d.name;
        } else if (file.find("tree") != std::string::npos || standsWithTheClouds(d)) {
            EXPECT_EQ(d.parent, DecorationParent::UpperLayer) << d.name;
        } else if (d.parent == DecorationParent::ScrollView) {
            // The range is 9636 to 9998. The horse's 9944 is the z of level 55, so it draws over
            // the nodes of later levels and under those of earlier ones.
            EXPECT_TRUE(d.z == 0 || (d.z >= 9999 - kLevels && d.z <= 9999 - 1)) << d.name << " z " << d.z;
        } else {
            EXPECT_EQ(d.parent, DecorationParent::LowerLayer) << d.name;
        }
        if (!d.loop) {
            EXPECT_GT(d.repeatDelay, 0.0f) << d.name << " would play once only";
        }
    }
}

// Against the generated demo data the map is drawn from.
class MapLayoutOnTheDemoData : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const char* demo = std::getenv("GAME_TEST_DATA");
        // The null check has to come first, as a string can't be built from a null pointer. A
        // failure here skips the test body.
        ASSERT_TRUE(demo && std::filesystem::exists(std::string(demo) + "/Resources_encrytion"))
            << "the demo data is not generated";
        engine::FileSystem* files = engine::FileSystem::getInstance();
        // The file system is one shared instance, so its settings are saved before they are
        // replaced and later tests find them unchanged.
        root_ = files->getResourceRoot();
        paths_ = files->getSearchPaths();
        files->setResourceRoot(demo);
        files->setSearchPaths({"Resources_encrytion/"});
    }

    void TearDown() override {
        EngineFixture::TearDown();
        engine::FileSystem::getInstance()->setResourceRoot(root_);
        engine::FileSystem::getInstance()->setSearchPaths(paths_);
    }

    // A picture that can't be created gives a default Size, so callers check for more than 0
    // before relying on a result.
    static engine::Size pictureSize(const std::string& name) {
        engine::RefPtr<engine::Sprite> sprite(engine::Sprite::create(name));
        return sprite ? sprite->getContentSize() : engine::Size();
    }

private:
    std::string root_;
    std::vector<std::string> paths_;
};

TEST_F(MapLayoutOnTheDemoData, EveryNodeFrameLiesOnTheTiles) {
    float width = 0, height = 0;
    for (int tile = 1; tile <= 18; ++tile) {
        const engine::Size size = pictureSize("img_map_bg_" + std::to_string(tile) + ".png");
        ASSERT_GT(size.height, 0) << "tile " << tile;
        // The first tile sets the width; a minimum taken against the initial 0 would stay 0. The
        // narrowest tile then limits every node.
        width = tile == 1 ? size.width : std::min(width, size.width);
        // Tiles are stacked upwards. At 1920 each, 18 make 34560, and twice the distance from
        // there down to level 363 is 760.8, just under the 761 checked at the end.
        height += size.height;
    }
    const engine::Size bigFrame = pictureSize("img_map_target_bg_1.png");
    const engine::Size frame = pictureSize("img_map_target_bg_2.png");
    ASSERT_GT(bigFrame.width, 0);
    ASSERT_GT(frame.width, 0);
    for (int level = 1; level <= kLevels; ++level) {
        const engine::Size f = isBig(level) ? bigFrame : frame;
        const engine::Vec2 p = placed(level);
        EXPECT_GE(p.x - f.width / 2, 0) << level;
        EXPECT_LE(p.x + f.width / 2, width) << level;
        EXPECT_GE(p.y - f.height / 2, 0) << level;
        EXPECT_LE(p.y + f.height / 2, height) << level;
    }
    // Centring on the last level clamps at the map's top on every screen above 761 points:
    // node 363's y - H / 2 passes the inner height - H from H = 2 × (inner height - its y).
    EXPECT_LT(2 * (height - placed(kLevels).y), 761.0f) << "inner height " << height;
}

TEST_F(MapLayoutOnTheDemoData, EverySkeletonEntryHasItsAnimationAndEveryPictureExists) {
    for (const Decoration& d : maplayout::decorations()) {
        if (d.sprite) {
            EXPECT_GT(pictureSize(d.name).width, 0) << d.name;
            continue;
        }
        const std::string name = d.name;
        engine::RefPtr<engine::SkeletonNode> skeleton(
            engine::SkeletonNode::createWithFile(name + ".json", name + ".atlas"));
        // Ends the test at once, because the next line reads the skeleton's data.
        ASSERT_TRUE(skeleton && skeleton->isLoaded()) << d.name;
        EXPECT_NE(skeleton->getData()->findAnimation(d.animation), nullptr) << d.name << " plays " << d.animation;
    }
}

}  // namespace
