/*
 * Builds the list of map decorations, in the order of the `plans` table. `ofKind` turns each plan
 * into an entry; those with known positions are used as they are, while `authorDecorations`
 * searches the tile named by the entry's folder for a free spot. The search is greedy: every
 * chosen spot joins the taken points, so reordering the table can move later decorations. All
 * fixed points are reserved before the first search, including those of entries further down the
 * table.
 */
#include "DecorationAuthor.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace maplayout_tool {

namespace {

// What an entry is, which decides its parent, z and animation when the table does not fix them.
enum class Kind {
    Fixed,         // every field as listed
    House,         // like the first house, on the scroll view under the nodes ("jump" elsewhere)
    Tree,          // like the first tree: above the nodes
    Animal,        // like the horse: on the scroll view, sorted among the nodes
    Machine,       // like the helicopter
    Water,         // like the ship: on the lower layer, "run"
    Picture,       // like the lamp and the first cab: a sprite on the lower layer at z 500
    CloudFirst,    // a cloud pair's first member (clouds and floats)
    CloudSecond,   // its second member, starting 10.5 s later
};

// `fixed` is read only for `Kind::Fixed`, and `name` only for the other kinds; a fixed entry
// carries its name inside `fixed`.
struct Plan {
    const char* name;
    Kind kind;
    int pair;  // 1..3: stands with that cloud pair
    DecorationEntry fixed;
};

// Shared places of the cloud pairs, 3000 apart in y. `Plan::pair` counts from 1, so pair 2 stands
// at 28186.3.
constexpr double kPairX = 544.491;
constexpr double kPairY[] = {25186.3, 28186.3, 31186.3};

DecorationEntry make(const char* name, Parent parent, int z, Point at, const char* animation, double timeScale) {
    DecorationEntry e;
    e.name = name;
    e.parent = parent;
    e.z = z;
    e.position = at;
    e.animation = animation;
    e.timeScale = timeScale;
    return e;
}

// A still picture has no animation; `sprite` marks it as an image and not a skeleton.
DecorationEntry makePicture(const char* name, Point at) {
    DecorationEntry e = make(name, Parent::LowerLayer, 500, at, "", 1);
    e.sprite = true;
    return e;
}

// Rebuilt on each call from constants, so `fixedDecorationPoints` and `authorDecorations` work
// from the same table. Names may repeat: each row is a decoration of its own and, if it needs a
// place, gets a separate one.
std::vector<Plan> plans() {
    DecorationEntry cock = make("img_map_bg_1_cock/img_map_bg_1_cock", Parent::UpperLayer, 0, {902.213, 868.965}, "eat", 1);
    cock.loop = false;
    cock.repeatDelay = 5;
    DecorationEntry secondCloud =
        make("img_worldmap14/img_worldmap14_cloudy2", Parent::UpperLayer, 0, {kPairX, kPairY[0]}, "run", 0.3);
    secondCloud.startDelay = 10.5;
    // Base for both helpers below, so a field they don't set has a defined value.
    const Plan none{"", Kind::Fixed, 0, {}};
    auto kind = [&](const char* name, Kind k, int pair = 0) {
        Plan s = none;
        s.name = name;
        s.kind = k;
        s.pair = pair;
        return s;
    };
    auto fix = [&](const DecorationEntry& e) {
        Plan s = none;
        s.fixed = e;
        return s;
    };
    return {
        fix(make("img_map_bg_1_hause/img_map_bg_1_hause", Parent::ScrollView, 0, {791.021, 198.761}, "jum", 0.1)),
        fix(make("img_map_bg_1_tree1/img_map_bg_1_tree1", Parent::UpperLayer, 2, {164.305, 900.976}, "jump", 0.3)),
        kind("img_map_bg_1_tree2/img_map_bg_1_tree2", Kind::Tree),
        fix(cock),
        kind("img_map_bg_2_tree1/img_map_bg_2_tree1", Kind::Tree),
        kind("img_map_bg_2_duck/img_map_bg_2_duck", Kind::Water),
        kind("img_map_bg_2_boat/img_map_bg_2_boat", Kind::Water),
        fix(make("img_worldmap3_horse/img_worldmap3_horse", Parent::ScrollView, 9944, {723.634, 4632.97}, "jump", 0.2)),
        kind("img_worldmap3_windhause/img_worldmap3_windhause", Kind::House),
        kind("img_worldmap3_tree1/img_worldmap3_tree1", Kind::Tree),
        kind("img_worldmap5_cow/img_worldmap5_cow", Kind::Animal),
        kind("img_worldmap4_hause/img_worldmap4_hause", Kind::House),
        kind("img_worldmap5_cow/img_worldmap5_cow", Kind::Animal),
        kind("img_worldmap5_ox/img_worldmap5_ox", Kind::Animal),
        kind("img_worldmap6_machine/img_worldmap6_machine", Kind::Machine),
        fix(make("img_worldmap7_helicopter/img_worldmap7_helicopter", Parent::ScrollView, 9831, {748.904, 13285.7},
                  "jump", 0.25)),
        kind("img_worldmap8_tree1/img_worldmap8_tree1", Kind::Tree),
        kind("img_worldmap9_bear1/img_worldmap9_bear1", Kind::Animal),
        kind("img_worldmap9_dear1/img_worldmap9_dear1", Kind::Animal),
        kind("img_worldmap9_dear1/img_worldmap9_dear1", Kind::Animal),
        kind("img_worldmap9_hause1/img_worldmap9_hause1", Kind::House),
        kind("img_worldmap12/img_worldmap12_duck2", Kind::Water),
        kind("img_worldmap12/img_worldmap12_hause", Kind::House),
        kind("img_worldmap12/img_worldmap12_duck1", Kind::Water),
        fix(makePicture("img_worldmap12/img_worldmap12lamp1.png", {565.268, 21684.9})),
        kind("img_worldmap13/img_worldmap13_hause", Kind::House),
        kind("img_worldmap13/img_worldmap13_tree", Kind::Tree),
        kind("img_worldmap14/img_worldmap14_float", Kind::CloudFirst, 1),
        kind("img_worldmap14/img_worldmap14_tree", Kind::Tree),
        fix(make("img_worldmap14/img_worldmap14_cloudy1", Parent::UpperLayer, 0, {kPairX, kPairY[0]}, "run", 0.5)),
        fix(secondCloud),
        kind("img_worldmap14/img_worldmap14_float", Kind::CloudSecond, 1),
        fix(make("img_worldmap15/img_worldmap15ship", Parent::LowerLayer, 0, {669.722, 26931.5}, "run", 1)),
        fix(makePicture("img_worldmap15/img_worldmap15cab.png", {539.998, 27839.3})),
        kind("img_worldmap14/img_worldmap14_cloudy1", Kind::CloudFirst, 2),
        kind("img_worldmap14/img_worldmap14_cloudy2", Kind::CloudSecond, 2),
        kind("img_worldmap14/img_worldmap14_float", Kind::CloudFirst, 2),
        kind("img_worldmap16/img_worldmap16cab.png", Kind::Picture),
        kind("img_worldmap14/img_worldmap14_cloudy1", Kind::CloudFirst, 3),
        kind("img_worldmap14/img_worldmap14_cloudy2", Kind::CloudSecond, 3),
        kind("img_worldmap14/img_worldmap14_float", Kind::CloudFirst, 3),
        kind("img_worldmap17/img_worldmap17cab.png", Kind::Picture),
        kind("img_worldmap14/img_worldmap14_float", Kind::CloudSecond, 3),
        kind("img_worldmap18/img_worldmap18cab.png", Kind::Picture),
        fix(make("img_worldmap18/img_worldmap18_tree", Parent::UpperLayer, 0, {211.476, 34053.3}, "jump", 0.15)),
    };
}

// Supplies the parent, animation and speed shared by a kind. The empty positions, and the zero z
// of animals and machines, are placeholders that `authorDecorations` fills in.
DecorationEntry ofKind(const Plan& plan) {
    switch (plan.kind) {
        case Kind::House: return make(plan.name, Parent::ScrollView, 0, {}, "jump", 0.1);
        case Kind::Tree: return make(plan.name, Parent::UpperLayer, 2, {}, "jump", 0.3);
        case Kind::Animal: return make(plan.name, Parent::ScrollView, 0, {}, "jump", 0.2);
        case Kind::Machine: return make(plan.name, Parent::ScrollView, 0, {}, "jump", 0.25);
        case Kind::Water: return make(plan.name, Parent::LowerLayer, 0, {}, "run", 1);
        case Kind::Picture: return makePicture(plan.name, {});
        // The index is `pair - 1`, so a cloud plan must have a pair from 1 to 3; the default of 0
        // is only for other kinds.
        case Kind::CloudFirst: return make(plan.name, Parent::UpperLayer, 0, {kPairX, kPairY[plan.pair - 1]}, "run", 0.5);
        case Kind::CloudSecond: {
            DecorationEntry e = make(plan.name, Parent::UpperLayer, 0, {kPairX, kPairY[plan.pair - 1]}, "run", 0.3);
            e.startDelay = 10.5;
            return e;
        }
        case Kind::Fixed: break;
    }
    return plan.fixed;
}

bool needsPlace(Kind kind) {
    return kind != Kind::Fixed && kind != Kind::CloudFirst && kind != Kind::CloudSecond;
}

double nearest(const Point& p, const std::vector<Point>& points) {
    // With no points the result stays infinite, which reads as unlimited room.
    double best = std::numeric_limits<double>::infinity();
    for (const Point& q : points) best = std::min(best, distance(p, q));
    return best;
}

// Scroll-view entries sorted among the nodes stand just under the nearest node (and every lower
// level), above the higher levels.
int sortedZ(const Point& p, const std::vector<Point>& placed) {
    // `placed` must hold at least `kLevelCount` points, with level 1 at index 0. The strict
    // comparison gives a tie to the lower level.
    int level = 1;
    for (int i = 1; i <= kLevelCount; ++i)
        if (distance(p, placed[i - 1]) < distance(p, placed[level - 1])) level = i;
    // Higher levels get lower values: nearest to level 55 gives 9944.
    return 9999 - level;
}

}  // namespace

// Reads the tile number straight after the prefix, from the folder part only, stopping at the
// first non-digit: "img_worldmap12/img_worldmap12_duck2" gives 12 and
// "img_map_bg_2_duck/img_map_bg_2_duck" gives 2. An unknown prefix or a missing number gives 0,
// which `authorDecorations` rejects as no tile.
int folderTile(const std::string& name) {
    const std::string folder = name.substr(0, name.find('/'));
    for (const char* prefix : {"img_map_bg_", "img_worldmap"}) {
        const std::string p = prefix;
        if (folder.compare(0, p.size(), p) != 0) continue;
        size_t i = p.size();
        int tile = 0;
        while (i < folder.size() && std::isdigit(static_cast<unsigned char>(folder[i])))
            tile = tile * 10 + (folder[i++] - '0');
        return tile;
    }
    return 0;
}

std::vector<Point> fixedDecorationPoints() {
    std::vector<Point> points;
    for (const Plan& s : plans())
        if (s.kind == Kind::Fixed) points.push_back(s.fixed.position);
    // The clouds of pairs 2 and 3 aren't fixed entries, so their places are added here. Pair 1
    // then appears more than once, which makes no difference to a nearest-distance test.
    for (double y : kPairY) points.push_back({kPairX, y});
    return points;
}

DecorationResult authorDecorations(const std::vector<Point>& placed, double nodeGap) {
    // Room kept from the map's sides and from the tile's edges, and the distance apart that the
    // placing tries for between decorations (the demo skeletons are 200 x 200).
    constexpr double kSideRoom = 110;
    constexpr double kEdgeRoom = 100;
    constexpr double kDecorationRoom = 220;
    // Spacing of the candidate positions in both directions; a smaller step finds tighter spots at
    // a quadratic cost in time.
    constexpr double kGrid = 10;
    // Added to `nodeGap`: with a gap of 100, a spot 107 from a node is refused and one at 108 is
    // accepted with no room to spare.
    constexpr double kMargin = 8;
    constexpr double kEnoughRoom = 60;  // beyond this, more room from the path counts no more

    DecorationResult result;
    // Holding the fixed points from the start keeps searched decorations away from entries that
    // come later in the table.
    std::vector<Point> taken = fixedDecorationPoints();
    for (const Plan& plan : plans()) {
        DecorationEntry entry = ofKind(plan);
        if (needsPlace(plan.kind)) {
            const int tile = folderTile(plan.name);
            if (tile < 1 || tile > kTileCount) {
                result.error = std::string("no tile in the folder of ") + plan.name;
                return result;
            }
            // Tiles count from 1, so tile 1 covers y from 0 to `kTileHeight`, less the edge room
            // at both ends.
            const double low = (tile - 1) * kTileHeight + kEdgeRoom;
            const double high = tile * kTileHeight - kEdgeRoom;
            // Clear enough of the path and of the other decorations first; then nearest the
            // tile's middle, so that the decorations do not all gather at the map's sides.
            const Point middle{kMapWidth / 2, (tile - 0.5) * kTileHeight};
            double bestScore = -std::numeric_limits<double>::infinity();
            double bestOffCentre = 0;
            Point best;
            for (double y = low; y <= high; y += kGrid)
                for (double x = kSideRoom; x <= kMapWidth - kSideRoom; x += kGrid) {
                    const Point p{x, y};
                    const double toNodes = nearest(p, placed) - nodeGap - kMargin;
                    // Distance from the path is a hard limit, whereas closeness to other
                    // decorations only lowers the score. A crowded tile therefore still yields a
                    // place, with a negative score.
                    if (toNodes < 0) continue;
                    // The tightest of the three counts. With 90 to spare from the nodes and the
                    // nearest decoration 250 away, the score is min(90, 60, 30) = 30; with that
                    // decoration 300 away it is 60, the cap.
                    const double score = std::min({toNodes, kEnoughRoom, nearest(p, taken) - kDecorationRoom});
                    const double offCentre = distance(p, middle);
                    // Many spots reach the cap exactly, so scores within 1e-9 count as equal and
                    // the distance to the middle decides. The first candidate beats minus
                    // infinity, so the initial `bestOffCentre` is never compared.
                    if (score > bestScore + 1e-9 || (score > bestScore - 1e-9 && offCentre < bestOffCentre)) {
                        bestScore = score;
                        bestOffCentre = offCentre;
                        best = p;
                    }
                }
            // Still minus infinity only if every candidate was too near a node, as any accepted
            // spot has a greater score.
            if (bestScore == -std::numeric_limits<double>::infinity()) {
                result.error = std::string("no place clear of the path on tile ") + std::to_string(tile) + " for " +
                               plan.name;
                // Entries built so far remain in the result, but `ok` isn't set by this path, so
                // callers should check it before using them.
                return result;
            }
            entry.position = best;
            taken.push_back(best);
            // Has to wait for the position, since the nearest node decides the z. Houses share the
            // scroll view but keep z 0.
            if (plan.kind == Kind::Animal || plan.kind == Kind::Machine) entry.z = sortedZ(best, placed);
        }
        result.entries.push_back(entry);
    }
    result.ok = true;
    return result;
}

}  // namespace maplayout_tool
