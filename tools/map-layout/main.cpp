// map-layout: authors the world map's level path and decoration places and writes them as
// src/scenes/MapLayout.cpp. Usage: map-layout <output .cpp>
#include <cstdio>
#include <fstream>

#include "DecorationAuthor.h"
#include "PathAuthor.h"
#include "TableWriter.h"

using namespace maplayout_tool;

namespace {

// The levels whose points are given; the path between them is authored.
const std::vector<Anchor>& givenLevels() {
    // Must stay in ascending order with levels 1 and 363 at the ends. Big levels are given before
    // their raise: level 30 at y 2984.32 is placed at 3004.32.
    static const std::vector<Anchor> anchors = {
        {1, {512.621, 293.144}},   {2, {325.919, 300.468}},   {3, {242.196, 432.529}},   {30, {453.675, 2984.32}},
        {31, {619.950, 2969.67}},  {60, {156.183, 5297.80}},  {90, {494.509, 7649.40}},  {150, {113.762, 12576.0}},
        {300, {853.356, 22717.5}}, {330, {674.777, 27475.8}}, {360, {349.624, 33987.5}}, {361, {588.855, 33982.5}},
        {362, {794.392, 33982.5}}, {363, {812.925, 34179.6}},
    };
    return anchors;
}

}  // namespace

// Returns 2 for wrong usage, 1 when a stage fails and 0 once the file is written. The output is
// opened only after both authoring stages succeed, so their failure leaves an existing file
// untouched.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: map-layout <output .cpp>\n");
        return 2;
    }
    const PathRules rules;
    const PathResult path = authorPath(givenLevels(), fixedDecorationPoints(), rules);
    if (!path.ok) {
        std::fprintf(stderr, "map-layout: %s\n", path.error.c_str());
        return 1;
    }
    // Decorations are placed around the finished path, with the same gap the path kept from the
    // fixed ones.
    const DecorationResult decorations = authorDecorations(path.placed, rules.obstacleGap);
    if (!decorations.ok) {
        std::fprintf(stderr, "map-layout: %s\n", decorations.error.c_str());
        return 1;
    }
    std::vector<Point> table;
    // Takes the raise off again, as the written table holds points before it.
    for (int level = 1; level <= kLevelCount; ++level) table.push_back(tablePoint(level, path.placed[level - 1]));
    // Binary mode keeps "\n" line ends on every platform.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << layoutSource(table, decorations.entries);
    // Flushing brings out a failed open or write while it can still be reported.
    if (!out.flush()) {
        std::fprintf(stderr, "map-layout: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
