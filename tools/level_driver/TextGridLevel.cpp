/*
 * Turns tokens into layer gids and writes them out as TMX text. The constructor only splits the
 * grid; `tmxText` does the work, calling `parse` to fill `cells_` and `generated_`, then combining
 * those with the tilesets taken from the demo level file. `tileMap` parses that text and `install`
 * hands the result to the level source. Since parsing waits until then, grid mistakes surface
 * through `error` and not at construction. The demo file is read through the file layer, which
 * must be set up first.
 */
#include "level_driver/TextGridLevel.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/io/FileSystem.h"
#include "engine/tilemap/TmxMap.h"
#include "gameplay/LevelSource.h"

namespace leveldriver {

namespace {

// Bounds on a grid, so a mistyped test cannot ask for a huge map.
constexpr int kMaxSide = 64;
// Free picture ids of the demo's sets used for generated tiles.
constexpr int kFirstFreeOverlayId = 22;
// Picture ids become gids by adding 70 for covers, so the first generated cover is gid 170.
constexpr int kFirstFreeCoverId = 100;

// The demo level file's map attributes and tilesets, read once.
struct DemoTilesets {
    bool read = false;
    std::string tileWidth = "130";
    std::string tileHeight = "130";
    std::vector<std::pair<int, std::string>> tilesets;  // first gid, element text
};

// Plain text search for the first `name="`, so the name must not be the tail of another
// attribute's name: "width" would also match inside "tilewidth". A missing attribute gives an
// empty string.
std::string attribute(const std::string& element, const std::string& name) {
    const std::string key = name + "=\"";
    const size_t at = element.find(key);
    if (at == std::string::npos) return std::string();
    const size_t start = at + key.size();
    const size_t end = element.find('"', start);
    return end == std::string::npos ? std::string() : element.substr(start, end - start);
}

const DemoTilesets& demoTilesets() {
    // Kept for the life of the process: after one successful read, a later change of resource root
    // has no effect here. A failed read leaves `read` false, so the next call tries again.
    static DemoTilesets demo;
    if (demo.read) return demo;
    const std::string text = engine::FileSystem::getInstance()->readString("infogame.tmx");
    const size_t mapAt = text.find("<map");
    if (mapAt == std::string::npos) return demo;
    const std::string mapTag = text.substr(mapAt, text.find('>', mapAt) - mapAt);
    if (!attribute(mapTag, "tilewidth").empty()) demo.tileWidth = attribute(mapTag, "tilewidth");
    if (!attribute(mapTag, "tileheight").empty()) demo.tileHeight = attribute(mapTag, "tileheight");
    size_t at = 0;
    while ((at = text.find("<tileset", at)) != std::string::npos) {
        const size_t end = text.find("</tileset>", at);
        if (end == std::string::npos) break;
        // The closing tag is left out on purpose, so that `tmxText` can append tiles before
        // closing the element itself.
        const std::string element = text.substr(at, end - at);
        demo.tilesets.emplace_back(std::atoi(attribute(element, "firstgid").c_str()), element);
        // Skips the ten characters of the closing tag.
        at = end + 10;
    }
    // `tmxText` takes the next entry's first gid as the end of a tileset's range, which needs
    // ascending order.
    std::sort(demo.tilesets.begin(), demo.tilesets.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    demo.read = !demo.tilesets.empty();
    return demo;
}

// Works character by character, so the ampersand of an inserted entity is never escaped a second
// time.
std::string escape(const std::string& value) {
    std::string out;
    for (char ch : value) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += ch;
        }
    }
    return out;
}

// Reads the number after position `i`; false when there is none.
bool readNumber(const std::string& token, size_t& i, int& value) {
    // Position and value change only on success. At most six digits are taken, which keeps the
    // result within an int; in "c1234567" the number is 123456 and the "7" is left for `parse`,
    // which rejects it as an unknown mark.
    size_t j = i;
    bool negative = false;
    if (j < token.size() && token[j] == '-') {
        negative = true;
        ++j;
    }
    const size_t digits = j;
    long result = 0;
    while (j < token.size() && std::isdigit(static_cast<unsigned char>(token[j])) && j - digits < 6) {
        result = result * 10 + (token[j] - '0');
        ++j;
    }
    if (j == digits) return false;
    value = static_cast<int>(negative ? -result : result);
    i = j;
    return true;
}

}  // namespace

TextGridLevel::TextGridLevel(const std::string& grid) {
    std::istringstream lines(grid);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> row;
        std::string word;
        while (words >> word) row.push_back(word);
        // Dropping blank lines shifts later rows up, so an empty board row has to be written with
        // "_" tokens. It also guarantees that each stored token has at least one character.
        if (!row.empty()) tokens_.push_back(row);
    }
    record_ = defaultRecord();
}

TextGridLevel& TextGridLevel::mapSize(int columns, int rows) {
    // Zero leaves the size to the grid, and `tmxText` takes the larger of the two, so this never
    // cuts cells off.
    mapColumns_ = std::clamp(columns, 0, kMaxSide);
    mapRows_ = std::clamp(rows, 0, kMaxSide);
    return *this;
}

TextGridLevel& TextGridLevel::levelNumber(int number) {
    levelNumber_ = std::clamp(number, 1, 400);
    return *this;
}

TextGridLevel& TextGridLevel::tileProperty(int gid, const std::string& name, const std::string& value) {
    // Keyed by global gid, not by the id within a tileset; `tmxText` converts it.
    overrides_[gid][name] = value;
    return *this;
}

TextGridLevel& TextGridLevel::record(const StructInformationGamePlay& value) {
    record_ = value;
    return *this;
}

TextGridLevel& TextGridLevel::withoutLayers() {
    withoutLayers_ = true;
    return *this;
}

StructInformationGamePlay TextGridLevel::defaultRecord() {
    StructInformationGamePlay record;
    record.isDefault = false;
    record.totalScore = 100;
    record.moves = 30;
    record.type = {1, 2, 3, 4, 5};
    record.limit = {0, 0, 0, 0, 0};
    record.focusCount = 2;
    return record;
}

// One tile per cell is all a layer can hold, so a stack of covers becomes a single generated tile
// whose "effect" lists the ids. For example "1c3d" gives ids 3 and 125, hence "3,125."; a lone
// "c5" needs no new tile and is gid 75. Cells with the same stack in the same order share one
// tile.
int TextGridLevel::coverGidFor(const std::vector<int>& ids) const {
    if (ids.empty()) return 0;
    if (ids.size() == 1) return ids.front() + 70;
    std::string list;
    for (size_t i = 0; i < ids.size(); ++i) list += (i ? "," : "") + std::to_string(ids[i]);
    list += ".";
    for (const auto& [gid, properties] : generated_) {
        // Generated overlays have no "effect" property, so they are passed over here.
        const auto found = properties.find("effect");
        if (found != properties.end() && found->second == list) return gid;
    }
    int id = kFirstFreeCoverId;
    while (generated_.count(id + 70) != 0) ++id;
    generated_[id + 70] = {{"type", "0"}, {"level", "1"}, {"effect", list}};
    return id + 70;
}

// One and two hit points use existing pictures, gids 40 and 41. Other values get a generated tile
// each, starting at gid 60: "h3" yields a tile with level "3", and a second "h3" finds it again.
// Gids 60 to 70 leave room for eleven different values before the covers begin at 71.
int TextGridLevel::overlayGidForHitPoints(int hitPoints) const {
    if (hitPoints == 1) return 2 + 38;
    if (hitPoints == 2) return 3 + 38;
    for (const auto& [gid, properties] : generated_) {
        if (gid < 71 && properties.at("level") == std::to_string(hitPoints)) return gid;
    }
    int id = kFirstFreeOverlayId;
    while (generated_.count(id + 38) != 0) ++id;
    generated_[id + 38] = {{"type", "0"}, {"level", std::to_string(hitPoints)}};
    return id + 38;
}

bool TextGridLevel::parse() const {
    // Starting empty makes repeated calls produce the same gids for the same grid.
    cells_.clear();
    generated_.clear();
    if (tokens_.size() > static_cast<size_t>(kMaxSide)) {
        error_ = "grid has too many rows";
        return false;
    }
    for (const auto& row : tokens_) {
        if (row.size() > static_cast<size_t>(kMaxSide)) {
            error_ = "grid row too long";
            return false;
        }
        std::vector<Cell> parsed;
        for (const std::string& token : row) {
            Cell cell;
            std::vector<int> covers;
            size_t i = 0;
            // The first character settles the cell and fruit, and the loop below reads the rest as
            // marks. A token that starts with a mark leaves `i` at 0, so "d" means the same as
            // ".d".
            if (token[0] == '_') {
                i = 1;
            } else {
                cell.cell = 1;
                if (token[0] == '.') {
                    i = 1;
                } else if (std::isdigit(static_cast<unsigned char>(token[0]))) {
                    const int kind = token[0] - '0';
                    int level = 1;
                    i = 1;
                    if (i < token.size() && token[i] == '/') {
                        ++i;
                        if (!readNumber(token, i, level)) {
                            error_ = "no level after / in " + token;
                            return false;
                        }
                    }
                    // Each level spans nine kinds and the fruits start at gid 3: "1" is 1 + 0 + 2
                    // = 3, and "3/2" is 3 + 9 + 2 = 14.
                    cell.fruit = kind + 9 * (level - 1) + 2;
                }
            }
            // A cell has one effect slot, so of several effect marks in a token the last one wins.
            // Covers from "c" and "d" pile up instead and are resolved after the loop.
            while (i < token.size()) {
                const char ch = token[i++];
                int n = 0;
                // Shares `i` and `n` with the loop, so a successful read also moves past the
                // digits.
                auto number = [&](const char* what) {
                    if (readNumber(token, i, n)) return true;
                    error_ = std::string("no number after ") + what + " in " + token;
                    return false;
                };
                switch (ch) {
                    case 'd': covers.push_back(125); break;
                    case 'c': if (!number("c")) return false; covers.push_back(n); break;
                    case 'h': if (!number("h")) return false; cell.effect = overlayGidForHitPoints(n); break;
                    case 'u': cell.effect = 1 + 38; break;
                    case 't': cell.effect = 7 + 38; break;
                    case 's': cell.effect = 5 + 38; break;
                    case 'm': cell.effect = 6 + 38; break;
                    case 'i': cell.effect = 8 + 38; break;
                    case 'e': cell.effect = 9 + 38; break;
                    case 'r': {
                        const char flow = i < token.size() ? token[i++] : '?';
                        // Flows right, down, left and up map to gids 48, 49, 50 and 51.
                        const int offset = flow == '>' ? 0 : flow == 'v' ? 1 : flow == '<' ? 2 : flow == '^' ? 3 : -1;
                        if (offset < 0) {
                            error_ = "unknown river flow in " + token;
                            return false;
                        }
                        cell.effect = 10 + offset + 38;
                        break;
                    }
                    case 'o': if (!number("o")) return false; cell.effect = n + 38; break;
                    // Needs no offset because the cell tileset starts at gid 1, which makes "@"
                    // and "K" equivalent.
                    case '@': if (!number("@")) return false; cell.cell = n; break;
                    case 'K': if (!number("K")) return false; cell.cell = n; break;
                    case 'O': if (!number("O")) return false; cell.effect = n; break;
                    case 'F': if (!number("F")) return false; cell.fruit = n; break;
                    case 'C': if (!number("C")) return false; cell.cover = n; break;
                    // The number is dropped but must be there; a bare "q" is an error.
                    case 'q': if (!number("q")) return false; break;
                    case '!': break;
                    default:
                        error_ = std::string("unknown mark '") + ch + "' in " + token;
                        return false;
                }
            }
            // A raw "C" gid takes precedence over any "c" or "d" marks in the same token.
            if (cell.cover == 0) cell.cover = coverGidFor(covers);
            parsed.push_back(cell);
        }
        cells_.push_back(parsed);
    }
    return true;
}

std::string TextGridLevel::tmxText() const {
    error_.clear();
    // Must come before the properties are merged below, since parsing is what fills `generated_`.
    if (!parse()) return std::string();
    const DemoTilesets& demo = demoTilesets();
    if (!demo.read) {
        error_ = "the demo level file's tilesets could not be read";
        return std::string();
    }
    int columns = mapColumns_;
    int rows = std::max(mapRows_, static_cast<int>(cells_.size()));
    // Short rows are allowed; the widest one sets the width and the others are padded with empty
    // tiles.
    for (const auto& row : cells_) columns = std::max(columns, static_cast<int>(row.size()));
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);

    auto properties = overrides_;
    for (const auto& [gid, values] : generated_) {
        // `emplace` keeps an existing name, so a value from `tileProperty` beats the generated one
        // for the same gid.
        for (const auto& [name, value] : values) properties[gid].emplace(name, value);
    }
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" width=\""
        << columns << "\" height=\"" << rows << "\" tilewidth=\"" << demo.tileWidth << "\" tileheight=\""
        << demo.tileHeight << "\">\n";
    for (size_t t = 0; t < demo.tilesets.size(); ++t) {
        const int firstGid = demo.tilesets[t].first;
        // The last tileset has no successor, so its range is left practically open.
        const int nextGid = t + 1 < demo.tilesets.size() ? demo.tilesets[t + 1].first : 1 << 30;
        out << demo.tilesets[t].second;
        for (const auto& [gid, values] : properties) {
            if (gid < firstGid || gid >= nextGid) continue;
            // Tile ids count from the tileset's first gid: generated cover 170 in the set starting
            // at 71 is written as id 99.
            out << "  <tile id=\"" << gid - firstGid << "\">\n   <properties>\n";
            for (const auto& [name, value] : values) {
                out << "    <property name=\"" << escape(name) << "\" value=\"" << escape(value) << "\"/>\n";
            }
            out << "   </properties>\n  </tile>\n";
        }
        out << "</tileset>\n";
    }
    auto layer = [&](const char* name, int width, int height, auto gidAt) {
        out << " <layer name=\"" << name << "\" width=\"" << width << "\" height=\"" << height
            << "\">\n  <data encoding=\"csv\">\n";
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                out << gidAt(c, r);
                // Commas run on across row ends; only the final value of the layer goes without
                // one.
                if (r != height - 1 || c != width - 1) out << ",";
            }
            out << "\n";
        }
        out << "</data>\n </layer>\n";
    };
    // Four 1x1 layers stand in for each earlier level. For level 3 that makes eight, so its own
    // layers sit at indexes 8 to 11.
    for (int empty = 0; empty < 4 * (levelNumber_ - 1); ++empty) {
        layer("empty", 1, 1, [](int, int) { return 0; });
    }
    if (!withoutLayers_) {
        auto at = [this](int c, int r) -> const Cell* {
            // Null for positions beyond the grid or a short row, which the layers below write as
            // gid 0.
            if (r < 0 || r >= static_cast<int>(cells_.size())) return nullptr;
            const auto& row = cells_[static_cast<size_t>(r)];
            return c >= 0 && c < static_cast<int>(row.size()) ? &row[static_cast<size_t>(c)] : nullptr;
        };
        layer("cells", columns, rows, [&](int c, int r) { const Cell* x = at(c, r); return x ? x->cell : 0; });
        layer("map_effects", columns, rows, [&](int c, int r) { const Cell* x = at(c, r); return x ? x->effect : 0; });
        layer("fruits", columns, rows, [&](int c, int r) { const Cell* x = at(c, r); return x ? x->fruit : 0; });
        layer("fruit_covers", columns, rows, [&](int c, int r) { const Cell* x = at(c, r); return x ? x->cover : 0; });
    }
    out << "</map>\n";
    return out.str();
}

engine::TmxMap* TextGridLevel::tileMap() const {
    const std::string text = tmxText();
    if (text.empty()) return nullptr;
    engine::TmxMap* map = engine::TmxMap::createWithXml(text, "textgrid.tmx");
    if (map == nullptr) error_ = "the generated map did not parse";
    return map;
}

bool TextGridLevel::install() const {
    engine::TmxMap* map = tileMap();
    // Leaves before touching `LevelSource`, so a bad grid keeps whatever source was installed.
    if (map == nullptr) return false;
    LevelSource::install(std::make_shared<FixedLevelSource>(record_, map));
    return true;
}

}  // namespace leveldriver
