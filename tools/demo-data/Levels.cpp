/*
 * Designs the levels of the demo game and writes them as TMX and digit files. designLevels reads
 * the manifest, then makes each level either from a fixed line or from the band that covers its
 * number, and adds the tutorials. A Builder lays the cells and places overlays before it deals
 * fruits, because the overlays decide which cells can hold one. Each level draws from its own
 * seeded Rng, so an added or moved draw changes the later draws of that level but not those of the
 * others. writeTmx and writeDigits then turn the finished levels into text.
 */
#include "Levels.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>

#include <zlib.h>

#include "Util.h"

namespace demo {

namespace {

// Marks the entry as defined, which is what makes writeTmx emit properties for the tile. A level
// of -1 stands for a tile without hit points, and cellHeld reads it that way.
TileProps plain(int type, int level) {
    TileProps p;
    p.defined = true;
    p.type = type;
    p.level = level;
    return p;
}

// River pieces get level -1, so the water does not hold its cell and fruits are dealt on top of
// it.
TileProps river(int type, int rotation, int dx, int dy) {
    TileProps p = plain(type, -1);
    p.river = true;
    p.rotation = rotation;
    p.directionX = dx;
    p.directionY = dy;
    return p;
}

}  // namespace

// The index is the overlay id as the grids store it, counted from 1, so slot 0 stays undefined and
// stands for no overlay. The table is built on the first call and shared afterwards.
const std::array<TileProps, kOverlayTiles + 1>& overlayProps() {
    static const std::array<TileProps, kOverlayTiles + 1> table = [] {
        std::array<TileProps, kOverlayTiles + 1> t{};
        t[overlay::Decoration] = plain(0, -1);
        t[overlay::Cover1] = plain(0, 1);
        t[overlay::Cover2] = plain(0, 2);
        t[overlay::Cover2Hit] = plain(0, 1);
        // The spreading cover and the soiling overlay lie under the fruits (no hit points), so
        // fruits settle on them and the frame loop applies their rules.
        t[overlay::Spread] = plain(2, -1);
        t[overlay::DirtSpread] = plain(8, -1);
        t[overlay::Tap] = plain(1, 1);
        t[overlay::HoleIn] = plain(3, -1);
        t[overlay::HoleOut] = plain(4, -1);
        // Rivers: straight pieces, bends and ends, each turned by 0, 90, 180 and 270 degrees.
        // Directions are board steps (column, row), rows counting downwards; a turn of 90 degrees
        // clockwise makes a piece that flows right flow down.
        const int dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (int r = 0; r < 4; ++r) {
            // The quarter turn r picks the id, the angle and the direction together, so the ids of
            // a piece must lie in this order. For r = 1 that is 90 degrees and (0, 1), which flows
            // down.
            t[overlay::RiverStraight + r] = river(5, 90 * r, dirs[r][0], dirs[r][1]);
            t[overlay::RiverBend + r] = river(6, 90 * r, dirs[r][0], dirs[r][1]);
            t[overlay::RiverEnd + r] = river(7, 90 * r, dirs[r][0], dirs[r][1]);
        }
        return t;
    }();
    return table;
}

// Built and indexed like the overlay table, by ids from 1. Ids that are not set here stay
// undefined and get no tile entry in the TMX file.
const std::array<TileProps, kCoverTiles + 1>& coverProps() {
    static const std::array<TileProps, kCoverTiles + 1> table = [] {
        std::array<TileProps, kCoverTiles + 1> t{};
        t[cover::Plain] = plain(0, 1);
        t[cover::Water] = plain(1, 1);
        t[cover::Double] = plain(0, 2);
        // Id 4 is also what the spreading cover grows onto fruits, and the frame loop re-arms it
        // after its destruction, so it is the cover that stays on its fruit when broken.
        t[cover::Growing] = plain(2, 1);
        t[cover::DirtByType] = plain(3, 1);
        t[cover::ListDouble] = plain(0, 1);
        // The effect text uses the dotted list form and is written for cover tiles, not for
        // overlays.
        t[cover::ListDouble].effect = "3,3.";
        t[cover::ListMixed] = plain(0, 1);
        t[cover::ListMixed].effect = "1,2.";
        t[kDirtCover] = plain(3, 1);
        return t;
    }();
    return table;
}

// The bounds are tested before the grid is read, so callers may ask about cells beyond the edge,
// as hasMatch does with c + 2.
bool cellVisible(const Level& level, int col, int row) {
    return col >= 0 && row >= 0 && col < level.cols && row < level.rows && level.cell[row][col] != 0;
}

// Tells whether a cell cannot take a fruit. Gaps and cells off the board count as held. An overlay
// holds its cell when it has hit points: Cover1 with level 1 does, Spread with level -1 does not.
bool cellHeld(const Level& level, int col, int row) {
    if (!cellVisible(level, col, row)) return true;
    const int id = level.overlay[row][col];
    if (id == 0) return false;
    const TileProps& p = overlayProps()[id];
    return !p.river && p.type != 3 && p.type != 4 && p.level >= 0;
}

// Compares kinds instead of fruit ids, so a special counts together with plain fruits of its kind.
// Looking right and down is enough, because a run is found from its leftmost or topmost cell.
bool hasMatch(const Level& level) {
    // Kind 0 stands for no fruit. It covers gaps, empty cells and cells off the board, so none of
    // them can be part of a run.
    auto kindAt = [&](int c, int r) {
        if (!cellVisible(level, c, r) || level.fruit[r][c] == 0) return 0;
        return kindOf(level.fruit[r][c]);
    };
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.cols; ++c) {
            const int k = kindAt(c, r);
            if (k == 0) continue;
            if (kindAt(c + 1, r) == k && kindAt(c + 2, r) == k) return true;
            if (kindAt(c, r + 1) == k && kindAt(c, r + 2) == k) return true;
        }
    return false;
}

namespace {

// Both ends of a swap must pass this test. Dirt leaves a fruit movable, while the other covers pin
// it in place.
bool swappable(const Level& level, int c, int r) {
    if (!cellVisible(level, c, r) || cellHeld(level, c, r) || level.fruit[r][c] == 0) return false;
    const int cv = level.cover[r][c];
    return cv == 0 || cv == kDirtCover || cv == cover::DirtByType;
}

}  // namespace

// Tries each cell with its right and lower neighbour, which visits each adjacent pair once, and
// returns the first swap in row order that makes a run. The outputs are set on success alone. The
// board must have no run beforehand, since an existing one would make an unrelated swap pass;
// dealPlayable, bandLevel and tutorialLevel rule that out first.
bool firstValidSwap(const Level& level, int& c1, int& r1, int& c2, int& r2) {
    Level work = level;
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.cols; ++c) {
            const int nb[2][2] = {{c + 1, r}, {c, r + 1}};
            for (const auto& n : nb) {
                if (!swappable(level, c, r) || !swappable(level, n[0], n[1])) continue;
                // Exchanging two fruits of one kind leaves the pattern of kinds as it was, so it
                // cannot create a run.
                if (kindOf(level.fruit[r][c]) == kindOf(level.fruit[n[1]][n[0]])) continue;
                std::swap(work.fruit[r][c], work.fruit[n[1]][n[0]]);
                const bool ok = hasMatch(work);
                // The swap is undone before the result is looked at, so that the next pair is
                // tried on the unchanged board.
                std::swap(work.fruit[r][c], work.fruit[n[1]][n[0]]);
                if (ok) {
                    c1 = c;
                    r1 = r;
                    c2 = n[0];
                    r2 = n[1];
                    return true;
                }
            }
        }
    return false;
}

namespace {

// Design rules for the levels from "from" to "to", both included. The ranges are drawn from once
// per level. The features apply to each level the band makes, and mix is the chance that a feature
// of an earlier band comes along too.
struct Band {
    int from = 0, to = 0;
    int sizeMin = 7, sizeMax = 7;
    int kindsMin = 4, kindsMax = 4;
    int movesMin = 25, movesMax = 30;
    std::vector<std::string> features;
    int mix = 0;
};

// A level whose size, kinds, moves and task stand in the manifest. It takes precedence over a band
// that covers the same number.
struct Fixed {
    int number = 0;
    int cols = 0, rows = 0;
    std::vector<int> kinds;
    int moves = 0;
    Task task;
};

// Reads "7..9" as {7, 9} and a single "7" as {7, 7}. Text that is not a number makes stoi throw.
std::pair<int, int> parseRange(const std::string& text) {
    const auto dots = text.find("..");
    if (dots == std::string::npos) return {std::stoi(text), std::stoi(text)};
    return {std::stoi(text.substr(0, dots)), std::stoi(text.substr(dots + 2))};
}

std::vector<int> parseInts(const std::string& text) {
    std::vector<int> v;
    for (const auto& p : split(text, ','))
        if (!p.empty()) v.push_back(std::stoi(p));
    return v;
}

// Writes the form that parseNumbers reads back: {1, 2, 5} becomes "1,2,5.". The dot comes with the
// last value, so an empty list gives an empty string without a dot.
std::string listText(const std::vector<int>& values) {
    std::string s;
    for (size_t i = 0; i < values.size(); ++i) s += std::to_string(values[i]) + (i + 1 < values.size() ? "," : ".");
    return s;
}

struct Design {
    std::vector<Band> bands;
    std::vector<Fixed> fixed;
    // The default range is empty, since no number is both at least 0 and at most -1; a manifest
    // without a guides line gives no guided levels.
    int guideFrom = 0, guideTo = -1;
};

// Splits a line at blanks, takes the first word as its type and collects the words with an equals
// sign as settings, in whatever order they stand. Required settings are read with at, so a missing
// one throws instead of becoming zero.
Design readDesign(const std::filesystem::path& manifest) {
    Design d;
    for (const auto& line : readManifestLines(manifest)) {
        std::vector<std::string> words;
        for (const auto& w : split(line, ' '))
            if (!w.empty()) words.push_back(w);
        std::map<std::string, std::string> kv;
        for (size_t i = 1; i < words.size(); ++i) {
            const auto eq = words[i].find('=');
            if (eq != std::string::npos) kv[words[i].substr(0, eq)] = words[i].substr(eq + 1);
        }
        if (words[0] == "guides") {
            const auto r = parseRange(words.at(1));
            d.guideFrom = r.first;
            d.guideTo = r.second;
        } else if (words[0] == "fixed") {
            Fixed f;
            f.number = std::stoi(words.at(1));
            // The lookup with at comes first and proves that the key exists, which makes the plain
            // lookups below safe to read from. A size of 7x8 gives 7 columns and 8 rows.
            const auto x = kv.at("size").find('x');
            f.cols = std::stoi(kv["size"].substr(0, x));
            f.rows = std::stoi(kv["size"].substr(x + 1));
            f.kinds = parseInts(kv.at("kinds"));
            f.moves = std::stoi(kv.at("moves"));
            const auto t = split(kv.at("task"), ':');
            if (t.size() != 3 || t[0] != "fruit") throw std::runtime_error("fixed level task: " + line);
            f.task = Task{0, std::stoi(t[1]), std::stoi(t[2])};
            d.fixed.push_back(f);
        } else if (words[0] == "band") {
            Band b;
            b.from = std::stoi(words.at(1));
            b.to = std::stoi(words.at(2));
            std::tie(b.sizeMin, b.sizeMax) = parseRange(kv.at("size"));
            std::tie(b.kindsMin, b.kindsMax) = parseRange(kv.at("kinds"));
            std::tie(b.movesMin, b.movesMax) = parseRange(kv.at("moves"));
            // This setting may be missing: the lookup then yields an empty string and the band
            // brings no features of its own.
            for (const auto& f : split(kv["new"], ','))
                if (!f.empty()) b.features.push_back(f);
            b.mix = std::stoi(kv.at("mix"));
            d.bands.push_back(b);
        } else {
            throw std::runtime_error("unknown level design line: " + line);
        }
    }
    return d;
}

// Works directly on the caller's level and generator, so both must outlive it. The number of
// columns and rows must be set before a method is called, as the loops run up to them.
struct Builder {
    Level& L;
    Rng& rng;

    // Lists the cells still open for an overlay. Cells that already have one are left out, so
    // later overlays do not overwrite a river or a hole.
    std::vector<std::pair<int, int>> cells(bool allowTopRow) const {
        std::vector<std::pair<int, int>> v;
        for (int r = allowTopRow ? 0 : 1; r < L.rows; ++r)
            for (int c = 0; c < L.cols; ++c)
                if (cellVisible(L, c, r) && L.overlay[r][c] == 0) v.emplace_back(c, r);
        return v;
    }

    // Takes up to n random free cells.
    std::vector<std::pair<int, int>> take(int n, bool allowTopRow) {
        auto v = cells(allowTopRow);
        std::vector<std::pair<int, int>> out;
        // Drawn cells leave the list, so none comes back twice. When the list runs out, the result
        // is shorter than n, which callers have to expect.
        while (n-- > 0 && !v.empty()) {
            const int i = rng.range(0, static_cast<int>(v.size()) - 1);
            out.push_back(v[i]);
            v.erase(v.begin() + i);
        }
        return out;
    }

    void place(int id, int n, bool allowTopRow) {
        for (auto [c, r] : take(n, allowTopRow)) L.overlay[r][c] = id;
    }

    void layCells(bool ragged) {
        // Alternates the cell ids 1 and 2 like a chessboard: (0, 0) gets 1 and its neighbours get
        // 2.
        for (int r = 0; r < L.rows; ++r)
            for (int c = 0; c < L.cols; ++c) L.cell[r][c] = (r + c) % 2 + 1;
        if (!ragged) return;
        // Cut top corners and one gap inside; the last column and the bottom row stay, so the
        // board keeps its size.
        L.cell[0][0] = 0;
        if (rng.chance(60)) L.cell[0][L.cols - 1] = 0;
        if (rng.chance(50)) L.cell[1][0] = 0;
        // With 7 columns and 7 rows the gap falls in columns 1 to 5 and rows 2 to 4. The ranges
        // need at least 3 columns and 5 rows. The untouched edge matters because readLevelFile
        // works out the board size from the used cells.
        const int gc = rng.range(1, L.cols - 2), gr = rng.range(2, L.rows - 3);
        L.cell[gr][gc] = 0;
        // The test keeps a widened gap out of the last column, where a river may run upwards.
        if (rng.chance(40) && gc + 1 < L.cols - 1) L.cell[gr][gc + 1] = 0;
    }

    std::vector<std::pair<int, int>> fruitCells() const {
        std::vector<std::pair<int, int>> v;
        for (int r = 0; r < L.rows; ++r)
            for (int c = 0; c < L.cols; ++c)
                if (cellVisible(L, c, r) && !cellHeld(L, c, r)) v.emplace_back(c, r);
        return v;
    }

    // Deals level-1 fruits of the given kinds so that no run of three exists.
    void deal(const std::vector<int>& kinds) {
        // Old fruits must go first. hasMatch looks at the whole board, so leftovers further on
        // could form runs with the new fruits and spoil the test after each draw.
        for (auto& row : L.fruit)
            for (int& f : row) f = 0;
        for (int r = 0; r < L.rows; ++r)
            for (int c = 0; c < L.cols; ++c) {
                L.fruit[r][c] = 0;
                if (!cellVisible(L, c, r) || cellHeld(L, c, r)) continue;
                // The cells to the right and below are still empty, so a new run can come from the
                // left or from above, which rules out at most two kinds. Three or more kinds
                // therefore leave a fitting one. After 50 tries the last fruit stays even with a
                // run, so callers test the board again.
                for (int attempt = 0; attempt < 50; ++attempt) {
                    L.fruit[r][c] = kinds[rng.range(0, static_cast<int>(kinds.size()) - 1)];
                    if (!hasMatch(L)) break;
                }
            }
    }
};

bool has(const std::set<std::string>& s, const char* f) { return s.count(f) != 0; }

// Keeps the three marks rising and within 100. Starting from 40, the second is at most 70 and the
// third could reach 105, which is cut to 100.
void scoresFor(Level& L, Rng& rng) {
    L.scores[0] = rng.range(20, 40);
    L.scores[1] = rng.range(L.scores[0] + 15, L.scores[0] + 30);
    L.scores[2] = std::min(100, rng.range(L.scores[1] + 15, L.scores[1] + 35));
}

int countOverlay(const Level& L, int id) {
    int n = 0;
    for (int r = 0; r < L.rows; ++r)
        for (int c = 0; c < L.cols; ++c) n += L.overlay[r][c] == id;
    return n;
}

// Points the guide at the first valid swap of the finished board, for example "3,2,4,2." for a
// move from column 3 to column 4 in row 2. The first step gets the closed empty list ".", and the
// second uses the same two cells for focus and swap.
void addGuide(Level& L) {
    int c1, r1, c2, r2;
    if (!firstValidSwap(L, c1, r1, c2, r2)) throw std::runtime_error("guided level without a valid swap");
    const std::string points = std::to_string(c1) + "," + std::to_string(r1) + "," + std::to_string(c2) + "," +
                               std::to_string(r2) + ".";
    L.focus1 = ".";
    L.swap1 = ".";
    L.focus2 = points;
    L.swap2 = points;
}

// Re-deals until the start board has no run and at least one move.
void dealPlayable(Builder& b, const std::vector<int>& kinds) {
    int c1, r1, c2, r2;
    // The generator moves on with each deal, so a new attempt gives a different board. The limit
    // turns an impossible design, such as too few kinds, into an error instead of an endless loop.
    for (int attempt = 0; attempt < 200; ++attempt) {
        b.deal(kinds);
        if (!hasMatch(b.L) && firstValidSwap(b.L, c1, r1, c2, r2)) return;
    }
    throw std::runtime_error("cannot deal a playable board for level " + std::to_string(b.L.number));
}

// Makes a full rectangle without overlays or covers and draws random numbers for the deal alone.
// The kinds serve as the spawn list and the unlock list as well, and the scores are the same for
// each fixed level.
Level fixedLevel(const Fixed& f, Rng& rng) {
    Level L;
    L.number = f.number;
    L.cols = f.cols;
    L.rows = f.rows;
    Builder b{L, rng};
    b.layCells(false);
    dealPlayable(b, f.kinds);
    L.spawn = f.kinds;
    L.unlock = f.kinds;
    L.moves = f.moves;
    L.tasks.push_back(f.task);
    L.scores[0] = 30;
    L.scores[1] = 60;
    L.scores[2] = 100;
    return L;
}

// Builds a level step by step: cells, kinds, overlays, fruits, specials, covers, lists and tasks.
// The order matters, because each step reads what the earlier ones put on the board, and because
// all of them share one generator.
Level bandLevel(int number, const Band& band, const std::set<std::string>& features, Rng& rng) {
    Level L;
    L.number = number;
    L.cols = rng.range(band.sizeMin, band.sizeMax);
    L.rows = rng.range(band.sizeMin, band.sizeMax);
    Builder b{L, rng};
    b.layCells(has(features, "shape"));

    // Spawn kinds: the base kinds, then the special kinds of the level's features.
    std::vector<int> pool = {1, 2, 3, 5, 6, 7};
    if (has(features, "tomato") || rng.chance(50)) pool.push_back(4);
    std::vector<int> kinds;
    const int nk = rng.range(band.kindsMin, band.kindsMax);
    // Draws different kinds by removing each from the pool, and stops early when the pool is
    // empty. Kinds 8 and 9 are not in the pool; they join later through their own features.
    while (static_cast<int>(kinds.size()) < nk && !pool.empty()) {
        const int i = rng.range(0, static_cast<int>(pool.size()) - 1);
        kinds.push_back(pool[i]);
        pool.erase(pool.begin() + i);
    }
    // A tomato level must contain kind 4. If the draw missed it, it replaces the last kind, so the
    // number of kinds stays as drawn.
    if (has(features, "tomato") && std::find(kinds.begin(), kinds.end(), 4) == kinds.end()) kinds.back() = 4;
    std::sort(kinds.begin(), kinds.end());

    // Overlays, rivers first (they take the bottom row).
    bool riverLevel = has(features, "river");
    // The river is written without looking for free cells, so it has to come before the random
    // overlays. It cannot cross a gap, since layCells leaves the bottom row and the lower part of
    // the last column whole.
    if (riverLevel) {
        const int r = L.rows - 1;
        L.overlay[r][0] = overlay::RiverEnd + 2;  // the source faces left, the water runs right
        for (int c = 1; c < L.cols - 1; ++c) L.overlay[r][c] = overlay::RiverStraight;
        if (L.rows >= 7 && rng.chance(60)) {
            L.overlay[r][L.cols - 1] = overlay::RiverBend + 3;  // turns upwards
            L.overlay[r - 1][L.cols - 1] = overlay::RiverStraight + 3;
            L.overlay[r - 2][L.cols - 1] = overlay::RiverEnd + 3;
        } else {
            L.overlay[r][L.cols - 1] = overlay::RiverEnd;
        }
    }
    if (has(features, "hole")) {
        const int pairs = rng.range(1, 2);
        for (int p = 0; p < pairs; ++p) {
            auto ends = b.take(2, false);
            if (ends.size() < 2) break;
            // Entrances lower than their exits, so fruits drop in and come out higher up.
            if (ends[0].second < ends[1].second) std::swap(ends[0], ends[1]);
            // Rows count downwards, so the end with the larger row number is the entrance. Two
            // ends in the same row stay as they were drawn.
            L.overlay[ends[0].second][ends[0].first] = overlay::HoleIn;
            L.overlay[ends[1].second][ends[1].first] = overlay::HoleOut;
        }
    }
    if (has(features, "decoration")) b.place(overlay::Decoration, rng.range(2, 4), true);
    // A bee level gets both kinds of cover below, even if neither cover feature was chosen for it.
    const bool bee = has(features, "bee");
    if (has(features, "cover1") || bee) {
        b.place(overlay::Cover1, rng.range(2, 5), false);
        if (rng.chance(40)) b.place(overlay::Cover2Hit, rng.range(1, 2), false);
    }
    if (has(features, "cover2") || bee) b.place(overlay::Cover2, rng.range(2, 4), false);
    if (has(features, "spread")) b.place(overlay::Spread, rng.range(1, 2), false);
    if (has(features, "dirtspread")) b.place(overlay::DirtSpread, rng.range(1, 2), false);
    if (has(features, "tap")) b.place(overlay::Tap, rng.range(1, 2), false);

    std::vector<int> dealKinds = kinds;
    // The deal follows the overlays, because a cover with hit points takes its cell away from the
    // fruits.
    dealPlayable(b, dealKinds);

    // Pre-placed specials and special kinds, on free fruits.
    auto fruits = b.fruitCells();
    // Removes the chosen cell from the list, which specials and covers share, so a cover does not
    // land on a cell already tried for a special. The list must not be empty.
    auto pick = [&]() -> std::pair<int, int> {
        const int i = rng.range(0, static_cast<int>(fruits.size()) - 1);
        auto p = fruits[i];
        fruits.erase(fruits.begin() + i);
        return p;
    };
    auto placeFruit = [&](int kind, int level) {
        // Leaves some fruits untouched, so that a small or crowded board still has plain fruits to
        // play with.
        if (fruits.size() < 4) return;
        auto [c, r] = pick();
        const int before = L.fruit[r][c];
        // A fruit id joins kind and level in rows of nine: kind 3 at level 2 is 3 + 9 = 12. If the
        // new fruit completes a run, the old one comes back, but the cell stays used up.
        L.fruit[r][c] = kind + 9 * (level - 1);
        if (hasMatch(L)) L.fruit[r][c] = before;
    };
    if (has(features, "special")) {
        const int n = rng.range(1, 3);
        for (int i = 0; i < n; ++i) placeFruit(kinds[rng.range(0, static_cast<int>(kinds.size()) - 1)], rng.range(2, 4));
    }
    if (has(features, "tomato")) placeFruit(4, rng.range(2, 4));
    const bool kind8 = has(features, "kind8");
    if (kind8) placeFruit(8, rng.range(1, 3));
    if (riverLevel) {
        // Kind 9 is placed for river levels, where it also becomes a spawn kind and a possible
        // task. Level 4 gives id 36, the last tile of the fruit set.
        placeFruit(9, rng.range(1, 4));
        placeFruit(9, 1);
    }

    // Covers on fruits.
    auto coverSome = [&](int id, int n) {
        for (int i = 0; i < n && fruits.size() > 4; ++i) {
            auto [c, r] = pick();
            L.cover[r][c] = id;
        }
    };
    if (has(features, "fruitcover")) {
        coverSome(cover::Plain, rng.range(1, 2));
        coverSome(cover::Water, rng.range(0, 1));
        coverSome(cover::Double, rng.range(1, 2));
        coverSome(cover::Growing, rng.range(0, 1));
    }
    // A tap level gets dirt as well, even without the dirt feature.
    if (has(features, "dirt") || has(features, "tap")) {
        coverSome(kDirtCover, rng.range(1, 3));
        coverSome(cover::DirtByType, rng.range(0, 1));
    }
    if (has(features, "multicover")) {
        coverSome(cover::ListDouble, 1);
        coverSome(cover::ListMixed, 1);
    }
    {
        int c1, r1, c2, r2;
        // Placing specials keeps the board free of runs but can use up the last valid move, and
        // covers can pin the fruits it needs, so the board is tested once more.
        if (hasMatch(L) || !firstValidSwap(L, c1, r1, c2, r2)) {
            // Specials or covers took the only move: fall back to the plain deal.
            for (int r = 0; r < L.rows; ++r)
                for (int c = 0; c < L.cols; ++c) L.cover[r][c] = 0;
            // Deals all fruits anew, which removes the specials too, while the overlays stay.
            // Covers are cleared before this, since swappable looks at them.
            dealPlayable(b, dealKinds);
        }
    }

    // Spawn list, limits and unlock list.
    L.spawn = kinds;
    // The limits run parallel to the spawn list, so each kind added below needs a limit at the
    // same place. A 0 is entered where no limit was drawn.
    L.limit.assign(kinds.size(), 0);
    const bool limit = has(features, "limit");
    if (kind8) {
        L.spawn.push_back(8);
        L.limit.push_back(limit ? rng.range(2, 3) : 0);
    }
    if (riverLevel) {
        L.spawn.push_back(9);
        // The condition groups as limit or chance: a river level can get a limit for kind 9 even
        // without the limit feature.
        L.limit.push_back(limit || rng.chance(50) ? rng.range(3, 5) : 0);
    }
    if (has(features, "dirtyspawn")) {
        // A negative entry is a dirty fruit of that kind, so -5 stands next to the plain 5 in the
        // same list.
        L.spawn.push_back(-kinds[rng.range(0, static_cast<int>(kinds.size()) - 1)]);
        L.limit.push_back(rng.range(2, 4));
    }
    if (limit && L.limit[0] == 0 && kinds.size() > 2) L.limit[0] = rng.range(6, 10);
    // Signs are dropped and repeats skipped, so a spawn list of 1, 2, 5, -5 gives the unlock list
    // 1, 2, 5.
    for (int k : L.spawn)
        if (std::find(L.unlock.begin(), L.unlock.end(), std::abs(k)) == L.unlock.end()) L.unlock.push_back(std::abs(k));
    std::sort(L.unlock.begin(), L.unlock.end());

    // Tasks.
    const int mainKind = kinds[rng.range(0, static_cast<int>(kinds.size()) - 1)];
    // The order of this list matters: the plain fruit task must be first, because the rabbit takes
    // it from there, and the last option is the one preferred as the first task.
    std::vector<Task> options;
    options.push_back(Task{0, mainKind, rng.range(15, 40)});
    // Asks for a level 2 special, since the kind plus 9 is its id on that level.
    if (has(features, "special")) options.push_back(Task{0, kinds[0] + 9, rng.range(1, 3)});
    for (int id : {overlay::Cover1, overlay::Cover2}) {
        const int n = countOverlay(L, id);
        // The quantity is capped by the number of such covers on the board, so the task can be met
        // with what is there.
        if (n > 0) options.push_back(Task{1, id, rng.range(1, n)});
    }
    if (countOverlay(L, overlay::Tap) > 0) options.push_back(Task{1, overlay::Tap, rng.range(2, 3)});
    if (riverLevel) options.push_back(Task{0, 9, rng.range(3, 6)});
    if (bee) {
        L.animal = 2;
        L.tasks.push_back(Task{3, 1, rng.range(2, 3)});
    } else if (has(features, "rabbit")) {
        L.animal = 1;
        L.tasks.push_back(options[0]);  // the rabbit steals fruits of a fruit task
        options.erase(options.begin());
    }
    // The number of tasks in total, so one given by a bee or a rabbit counts towards it. Fewer
    // result when the options run out, and an erased option cannot be chosen twice.
    const int want = rng.range(1, 3);
    // The newest option (the band's element) goes first, so a band shows what it brings.
    while (static_cast<int>(L.tasks.size()) < want && !options.empty()) {
        const int i = (L.tasks.empty() && options.size() > 1) ? static_cast<int>(options.size()) - 1
                                                              : rng.range(0, static_cast<int>(options.size()) - 1);
        L.tasks.push_back(options[i]);
        options.erase(options.begin() + i);
    }

    L.moves = rng.range(band.movesMin, band.movesMax);
    if (has(features, "background")) L.background = rng.range(1, 5);
    scoresFor(L, rng);
    // Gives an occasional level an object with an empty name, starting with 5, 42 and 79, so that
    // readers of the file meet this case.
    L.emptyNamedObject = number % 37 == 5;
    return L;
}

// Three missions belong to each kind, one per tier. Ids 1, 2 and 3 give kind 1 with tiers 1 to 3,
// id 4 starts kind 2, and id 11 is kind 4 with tier 2, the tomato mission that is handled apart.
Level tutorialLevel(int id, Rng& rng) {
    const int kind = (id + 2) / 3;
    const int tier = (id + 2) % 3 + 1;
    Level L;
    L.number = id;
    L.cols = 7;
    L.rows = 7;
    Builder b{L, rng};
    b.layCells(false);
    // Takes the first three base kinds other than the taught one: 2, 3 and 5 for kind 1. Leaving
    // that kind out of the deal means that its fruits lie just where they are set below.
    std::vector<int> others;
    for (int k : {1, 2, 3, 5, 6, 7})
        if (k != kind && others.size() < 3) others.push_back(k);
    // The guided swap: row 3 reads k k x k and the k below x moves up into the gap, making a
    // run of four that leaves the kind's special.
    for (int attempt = 0;; ++attempt) {
        b.deal(others);
        // Columns 1, 2 and 4 of row 3 and column 3 of row 4 get the kind. These places must agree
        // with the swap and focus texts further down.
        L.fruit[3][1] = kind;
        L.fruit[3][2] = kind;
        L.fruit[3][4] = kind;
        L.fruit[4][3] = kind;
        if (tier > 1) L.fruit[0][6] = kind + 9 * (tier - 1);  // the special this mission is about
        const bool tomatoTouch = kind == 4 && tier == 2;
        if (tomatoTouch) L.fruit[6][0] = 4 + 9;  // a tomato above level 1 to touch twice
        // The deal does not promise a board without runs, so the finished layout is tested and, if
        // need be, dealt again.
        if (!hasMatch(L)) {
            int c1, r1, c2, r2;
            if (firstValidSwap(L, c1, r1, c2, r2)) break;
        }
        if (attempt > 200) throw std::runtime_error("cannot lay out tutorial level");
    }
    // Read as points, column first: (3, 3) and (3, 4), the gap and the fruit below it.
    const std::string swap = "3,3,3,4.";
    if (kind == 4 && tier == 2) {
        // Step 0 asks for a second touch on the tomato, step 1 for the swap.
        L.focus1 = "0,6.";
        L.swap1 = "0,6,0,6.";
        // Marks columns 1 to 4 of row 3, the run of four that the swap completes.
        L.focus2 = "1,3,2,3,3,3,4,3.";
        L.swap2 = swap;
    } else {
        L.focus1 = ".";
        L.swap1 = ".";
        L.focus2 = "1,3,2,3,3,3,4,3.";
        L.swap2 = swap;
    }
    L.spawn = others;
    // The taught kind is missing from the deal but not from the spawn list, so that it can appear
    // once play starts.
    L.spawn.push_back(kind);
    L.limit.assign(L.spawn.size(), 0);
    L.unlock = L.spawn;
    std::sort(L.unlock.begin(), L.unlock.end());
    // Each third drop, from index 0 on, is the taught kind. That makes 8 of the 24, the same
    // number as the task asks for.
    for (int i = 0; i < 24; ++i)
        L.drop.push_back(i % 3 == 0 ? kind : others[static_cast<size_t>(rng.range(0, static_cast<int>(others.size()) - 1))]);
    L.moves = 10;
    L.tasks.push_back(Task{0, kind, 8});
    L.newUnlock = kind;
    L.background = 1;
    L.scores[0] = 30;
    L.scores[1] = 60;
    L.scores[2] = 100;
    return L;
}

}  // namespace

// Goes through the numbers in order, because the kinds seen so far and the features of earlier
// bands carry over from level to level. A number with neither a fixed line nor a band is an error.
LevelSet designLevels(const std::filesystem::path& manifest) {
    const Design d = readDesign(manifest);
    LevelSet set;
    std::set<int> seenKinds;
    std::vector<std::string> earlier;
    for (int n = 1; n <= kLevelCount; ++n) {
        // The seed depends on the level number alone, so a level's draws do not change when
        // another level draws more or less.
        Rng rng(0xF00D0000u + static_cast<std::uint64_t>(n));
        Level L;
        auto fixed = std::find_if(d.fixed.begin(), d.fixed.end(), [&](const Fixed& f) { return f.number == n; });
        if (fixed != d.fixed.end()) {
            L = fixedLevel(*fixed, rng);
            set.fixedLevels.push_back(n);
        } else {
            auto band = std::find_if(d.bands.begin(), d.bands.end(), [&](const Band& b) { return b.from <= n && n <= b.to; });
            if (band == d.bands.end()) throw std::runtime_error("no band for level " + std::to_string(n));
            // A band's features are noted at its first level and can then turn up in later bands.
            // Within the band itself they are already in the set, so the count test below passes
            // over them.
            if (n == band->from)
                for (const auto& f : band->features) earlier.push_back(f);
            std::set<std::string> features(band->features.begin(), band->features.end());
            for (const auto& f : earlier)
                if (!features.count(f) && rng.chance(band->mix)) features.insert(f);
            // A level has room for one animal. When both were chosen, an odd number keeps the
            // rabbit and an even one keeps the bee.
            if (features.count("bee") && features.count("rabbit")) features.erase(n % 2 ? "bee" : "rabbit");
            L = bandLevel(n, *band, features, rng);
        }
        // Announces the first kind that no earlier level has spawned. The insert stands first in
        // the condition, so further new kinds are recorded as seen even though one is announced.
        // Level 1 records its kinds without announcing any.
        for (int k : L.spawn)
            if (seenKinds.insert(std::abs(k)).second && n > 1 && L.newUnlock == 0) L.newUnlock = std::abs(k);
        // Comes after the level is complete, since the guide must name a swap on the final board.
        if (n >= d.guideFrom && n <= d.guideTo) addGuide(L);
        set.levels.push_back(L);
    }
    for (int id = 1; id <= kTutorialCount; ++id) {
        Rng rng(0x7E57000u + static_cast<std::uint64_t>(id));
        set.tutorials.push_back(tutorialLevel(id, rng));
    }
    return set;
}

// ---- TMX ----

namespace {

// Values are written without XML escaping, so they must not contain quotes, angle brackets or
// ampersands. The callers pass numbers, dotted lists and fixed text.
void property(std::ostringstream& out, const char* indent, const std::string& name, const std::string& value) {
    out << indent << "<property name=\"" << name << "\" value=\"" << value << "\"/>\n";
}

// The id counts from 0 within the tileset, one less than the index in the property tables.
void tileProperties(std::ostringstream& out, int id, const TileProps& p, bool coverTile) {
    out << "  <tile id=\"" << id << "\">\n   <properties>\n";
    property(out, "    ", "type", std::to_string(p.type));
    property(out, "    ", "level", std::to_string(p.level));
    if (p.river) {
        property(out, "    ", "rotation", std::to_string(p.rotation));
        property(out, "    ", "directionX", std::to_string(p.directionX));
        property(out, "    ", "directionY", std::to_string(p.directionY));
    }
    if (coverTile) property(out, "    ", "effect", p.effect);
    out << "   </properties>\n  </tile>\n";
}

std::string zlibCompress(const std::string& raw) {
    // compressBound gives the largest size the result can have, so the buffer is big enough for
    // whatever the input is. compress2 then puts the real size in the same variable, and the
    // string is cut to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib compression failed");
    out.resize(size);
    return out;
}

// Writes the whole nine by nine grid whatever the board size, so the reader can count on 81 tiles.
// The Base64 form calls the given function and needs it to be set; CSV does not use it.
void layer(std::ostringstream& out, const std::string& name, const int grid[kMapSize][kMapSize], int gidOffset,
           LayerEncoding encoding, std::string (*base64)(const std::string&)) {
    out << " <layer name=\"" << name << "\" width=\"" << kMapSize << "\" height=\"" << kMapSize << "\">\n";
    // An empty cell stays 0, the TMX value for no tile. Other ids move by the offset, which is one
    // less than the first gid, so id 1 becomes the first tile of its set.
    auto gidAt = [&](int r, int c) -> std::uint32_t { return grid[r][c] ? static_cast<std::uint32_t>(grid[r][c] + gidOffset) : 0; };
    if (encoding == LayerEncoding::Csv) {
        out << "  <data encoding=\"csv\">\n";
        for (int r = 0; r < kMapSize; ++r) {
            for (int c = 0; c < kMapSize; ++c) {
                out << gidAt(r, c);
                if (r != kMapSize - 1 || c != kMapSize - 1) out << ",";
            }
            out << "\n";
        }
        out << "</data>\n";
    } else {
        std::string raw;
        for (int r = 0; r < kMapSize; ++r)
            for (int c = 0; c < kMapSize; ++c) {
                const std::uint32_t g = gidAt(r, c);
                // Writes the lowest byte first, the order decodeLayer expects: 298 becomes 42, 1,
                // 0, 0.
                for (int i = 0; i < 4; ++i) raw += static_cast<char>((g >> (8 * i)) & 0xFF);
            }
        out << "  <data encoding=\"base64\" compression=\"zlib\">\n   " << base64(zlibCompress(raw)) << "\n  </data>\n";
    }
    out << " </layer>\n";
}

// Keeps the running object id. One writer serves the whole file, so the ids go on from level to
// level and do not repeat. Each begin needs its end, with the properties written in between.
struct ObjectWriter {
    std::ostringstream& out;
    int nextId = 1;
    void begin(const std::string& name) {
        out << "  <object id=\"" << nextId++ << "\" name=\"" << name << "\" x=\"0\" y=\"0\">\n   <properties>\n";
    }
    void end() { out << "   </properties>\n  </object>\n"; }
};

}  // namespace

// Writes the tilesets once and then, for each level, an object group followed by its four layers.
// readLevelFile depends on this order, as it assigns the layers by position and not by name.
std::string writeTmx(const std::vector<Level>& levels, LayerEncoding encoding, std::string (*base64)(const std::string&)) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out << "<map version=\"1.0\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << kMapSize
        << "\" height=\"" << kMapSize << "\" tilewidth=\"" << kTileSize << "\" tileheight=\"" << kTileSize << "\">\n";
    // Leaves the tileset element open, so that tile properties can follow; the caller writes the
    // closing tag.
    auto tileset = [&](int firstGid, const char* name, int count, int columns, const char* image, int w, int h) {
        out << " <tileset firstgid=\"" << firstGid << "\" name=\"" << name << "\" tilewidth=\"" << kTileSize
            << "\" tileheight=\"" << kTileSize << "\" tilecount=\"" << count << "\" columns=\"" << columns << "\">\n";
        out << "  <image source=\"" << image << "\" width=\"" << w << "\" height=\"" << h << "\"/>\n";
    };
    tileset(kCellsFirstGid, "cells", 2, 2, "bg-game.png", 260, 130);
    out << " </tileset>\n";
    tileset(kFruitsFirstGid, "fruits", 36, 9, "tiles_fruits.png", 1170, 520);
    out << " </tileset>\n";
    tileset(kOverlayFirstGid, "map_effects", kOverlayTiles, 8, "effect_map.png", 1040, 520);
    // The tables start at id 1 and TMX tile ids at 0, hence the id - 1. Undefined ids are passed
    // over.
    for (int id = 1; id <= kOverlayTiles; ++id)
        if (overlayProps()[id].defined) tileProperties(out, id - 1, overlayProps()[id], false);
    out << " </tileset>\n";
    tileset(kCoverFirstGid, "fruit_covers", kCoverTiles, 25, "tiles_covers.png", 3250, 650);
    for (int id = 1; id <= kCoverTiles; ++id)
        if (coverProps()[id].defined) tileProperties(out, id - 1, coverProps()[id], true);
    out << " </tileset>\n";

    ObjectWriter ow{out};
    for (const Level& L : levels) {
        const std::string n = std::to_string(L.number);
        out << " <objectgroup name=\"level" << n << "\">\n";
        ow.begin("totalscore");
        property(out, "    ", "quantity", "100");
        ow.end();
        ow.begin("info_game");
        property(out, "    ", "animal", std::to_string(L.animal));
        property(out, "    ", "moves", std::to_string(L.moves));
        // A 0 means that nothing is set and is written as empty text, which reads back as 0.
        property(out, "    ", "new_unlock", L.newUnlock ? std::to_string(L.newUnlock) : "");
        property(out, "    ", "background", L.background ? std::to_string(L.background) : "");
        property(out, "    ", "focus1", L.focus1);
        property(out, "    ", "focus2", L.focus2);
        property(out, "    ", "swap1", L.swap1);
        property(out, "    ", "swap2", L.swap2);
        property(out, "    ", "type", listText(L.spawn));
        property(out, "    ", "unlock", listText(L.unlock));
        property(out, "    ", "limit", L.limit.empty() ? "" : listText(L.limit));
        property(out, "    ", "drop", L.drop.empty() ? "" : listText(L.drop));
        ow.end();
        for (int s : L.scores) {
            ow.begin("score");
            property(out, "    ", "quantity", std::to_string(s));
            ow.end();
        }
        for (const Task& t : L.tasks) {
            ow.begin("task");
            property(out, "    ", "type_task", std::to_string(t.typeTask));
            property(out, "    ", "type", std::to_string(t.type));
            property(out, "    ", "quantity", std::to_string(t.quantity));
            ow.end();
        }
        // The reader sets the same flag again when it meets an object without a name.
        if (L.emptyNamedObject) {
            ow.begin("");
            property(out, "    ", "quantity", "1");
            ow.end();
        }
        out << " </objectgroup>\n";
        layer(out, "cells" + n, L.cell, 0, encoding, base64);
        layer(out, "effects" + n, L.overlay, kOverlayFirstGid - 1, encoding, base64);
        layer(out, "fruits" + n, L.fruit, kFruitsFirstGid - 1, encoding, base64);
        layer(out, "covers" + n, L.cover, kCoverFirstGid - 1, encoding, base64);
    }
    out << "</map>\n";
    return out.str();
}

// Writes one line per level with 20 to 60 digits, each a position in that level's spawn list
// counted from 0. The list must have between 1 and 10 entries, or the characters would leave the
// range 0 to 9.
std::string writeDigits(const std::vector<Level>& levels) {
    std::string text;
    for (const Level& L : levels) {
        // A separate generator, so the digits can change without touching the level design.
        Rng rng(0xD161700u + static_cast<std::uint64_t>(L.number));
        const int n = static_cast<int>(L.spawn.size());
        const int count = rng.range(20, 60);
        std::string line;
        for (int i = 0; i < count; ++i) {
            // A few lines carry characters the reader skips: blanks and commas between digits.
            if (L.number % 50 == 7 && i > 0 && i % 5 == 0) line += ' ';
            // Applies to levels such as 23 and 73, after each fourth digit.
            if (L.number % 50 == 23 && i > 0 && i % 4 == 0) line += ',';
            line += static_cast<char>('0' + rng.range(0, n - 1));
        }
        // One line holds a letter, which the refill treats as out of range.
        if (L.number == 100) line.insert(line.size() / 2, "x");
        // Levels such as 11 and 71 end in a carriage return, so the reader also meets Windows line
        // ends.
        if (L.number % 60 == 11) line += '\r';
        text += line;
        // Line breaks stand between the lines and not after the last one. The test compares level
        // numbers, so the last number must not occur earlier in the list.
        if (L.number != levels.back().number) text += '\n';
    }
    return text;
}

}  // namespace demo
