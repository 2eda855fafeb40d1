/*
 * Parses a TMX level file back into Level records, undoing what writeTmx produces. The map header
 * is checked first, then the tilesets are read, and then the children of the map are walked in
 * document order. An object group opens a new level, and the layers after it fill that level's
 * grids by position, so the order of the elements carries meaning. Failure is reported through the
 * error text, with ok left false and whatever was read so far still in the result.
 */
#include "LevelFile.h"

#include <cstdint>
#include <cstdlib>

#include <pugixml.hpp>
#include <zlib.h>

#include "Util.h"

namespace demo {

// Works on single characters, so a coordinate is one digit, which is enough for a board of nine by
// nine. The text "1,3,2,3." gives (1,3) and (2,3) with closed set, and "." alone gives an empty
// closed list. A last x without its y is dropped.
std::vector<std::pair<int, int>> parsePoints(const std::string& text, bool& closed) {
    std::vector<std::pair<int, int>> points;
    closed = false;
    // Holds an x that waits for its y; a negative value means that the next digit is an x.
    int pending = -1;
    for (char c : text) {
        if (c == ',') continue;
        if (c == '.') {
            closed = true;
            break;
        }
        const int v = c - '0';
        if (pending < 0) {
            pending = v;
        } else {
            points.emplace_back(pending, v);
            pending = -1;
        }
    }
    return points;
}

// A number is stored when its separator arrives, so "10,0,-3." gives 10, 0 and -3, while "1,2"
// without the dot gives just 1 and leaves closed false. Empty entries are skipped: "1,,2." gives 1
// and 2.
std::vector<int> parseNumbers(const std::string& text, bool& closed) {
    std::vector<int> numbers;
    closed = false;
    std::string current;
    for (char c : text) {
        if (c == ',' || c == '.') {
            if (!current.empty()) numbers.push_back(std::atoi(current.c_str()));
            current.clear();
            if (c == '.') {
                closed = true;
                break;
            }
        } else {
            current += c;
        }
    }
    return numbers;
}

namespace {

// Turns the data element of one layer into tile gids. It returns false for an unknown encoding,
// for Base64 without a decoder and for a failed decompression, but does not check the number of
// tiles; readLevelFile does that. The encoding name, such as "csv" or "base64+zlib", is set even
// when decoding fails.
bool decodeLayer(const pugi::xml_node& data, std::string (*decodeBase64)(const std::string&), std::vector<std::uint32_t>& gids,
                 std::string& encodingName) {
    const std::string encoding = data.attribute("encoding").as_string();
    const std::string compression = data.attribute("compression").as_string();
    encodingName = encoding + (compression.empty() ? "" : "+" + compression);
    gids.clear();
    if (encoding == "csv") {
        for (const auto& part : split(data.text().as_string(), ',')) {
            const std::string t = trim(part);
            // The empty check keeps a stray blank entry from counting as a tile with gid 0, which
            // would shift the tiles after it.
            if (!t.empty()) gids.push_back(static_cast<std::uint32_t>(std::strtoul(t.c_str(), nullptr, 10)));
        }
        return true;
    }
    if (encoding == "base64" && compression == "zlib" && decodeBase64) {
        const std::string packed = decodeBase64(trim(data.text().as_string()));
        // Room for exactly one full layer, 9 * 9 * 4 = 324 bytes. Data that unpacks to more makes
        // uncompress fail, and data that unpacks to less lowers size, so fewer gids come out and
        // the caller rejects the layer.
        std::string raw(kMapSize * kMapSize * 4, '\0');
        uLongf size = static_cast<uLongf>(raw.size());
        if (uncompress(reinterpret_cast<Bytef*>(&raw[0]), &size, reinterpret_cast<const Bytef*>(packed.data()),
                       static_cast<uLong>(packed.size())) != Z_OK)
            return false;
        for (size_t i = 0; i + 3 < size; i += 4) {
            const auto* p = reinterpret_cast<const unsigned char*>(raw.data() + i);
            // Gids are stored with the lowest byte first, whatever the byte order of the machine:
            // the bytes 42, 1, 0, 0 give 42 + 256 = 298.
            gids.push_back(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
        }
        return true;
    }
    return false;
}

}  // namespace

ParsedLevelFile readLevelFile(const std::string& xml, std::string (*decodeBase64)(const std::string&)) {
    ParsedLevelFile out;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) {
        out.error = "not well-formed XML";
        return out;
    }
    const pugi::xml_node map = doc.child("map");
    if (!map || std::string(map.attribute("orientation").as_string()) != "orthogonal" ||
        map.attribute("tilewidth").as_int() != kTileSize || map.attribute("tileheight").as_int() != kTileSize ||
        map.attribute("width").as_int() != kMapSize || map.attribute("height").as_int() != kMapSize) {
        out.error = "not an orthogonal 9 x 9 map of 130-pixel tiles";
        return out;
    }
    for (const auto& ts : map.children("tileset")) {
        TilesetInfo info;
        info.firstGid = ts.attribute("firstgid").as_int();
        info.tileCount = ts.attribute("tilecount").as_int();
        info.image = ts.child("image").attribute("source").as_string();
        info.imageWidth = ts.child("image").attribute("width").as_int();
        info.imageHeight = ts.child("image").attribute("height").as_int();
        out.tilesets.push_back(info);
        for (const auto& tile : ts.children("tile")) {
            // Tile ids count from 0 inside their tileset, so adding the first gid gives the key
            // that the layers use for the same tile.
            auto& props = out.tileProps[info.firstGid + tile.attribute("id").as_int()];
            for (const auto& p : tile.child("properties").children("property"))
                props[p.attribute("name").as_string()] = p.attribute("value").as_string();
        }
    }
    // Position of the next layer within the current level. It goes back to 0 at each object group,
    // and a missing layer would move the later ones into the wrong grid.
    int layerInLevel = 0;
    for (const auto& node : map.children()) {
        const std::string tag = node.name();
        if (tag == "objectgroup") {
            ++out.objectGroups;
            Level L;
            // The number comes from the position of the group in the file, not from its name, so
            // the first group is level 1.
            L.number = out.objectGroups;
            std::vector<std::string> names;
            int score = 0;
            for (const auto& obj : node.children("object")) {
                std::map<std::string, std::string> p;
                for (const auto& prop : obj.child("properties").children("property"))
                    p[prop.attribute("name").as_string()] = prop.attribute("value").as_string();
                const std::string name = obj.attribute("name").as_string();
                names.push_back(name);
                bool closed = false;
                if (name == "info_game") {
                    // A missing property reads as an empty string here, and atoi turns that into
                    // 0.
                    L.animal = std::atoi(p["animal"].c_str());
                    L.moves = std::atoi(p["moves"].c_str());
                    L.newUnlock = std::atoi(p["new_unlock"].c_str());
                    L.background = std::atoi(p["background"].c_str());
                    L.focus1 = p["focus1"];
                    L.focus2 = p["focus2"];
                    L.swap1 = p["swap1"];
                    L.swap2 = p["swap2"];
                    L.spawn = parseNumbers(p["type"], closed);
                    L.unlock = parseNumbers(p["unlock"], closed);
                    L.limit = parseNumbers(p["limit"], closed);
                    L.drop = parseNumbers(p["drop"], closed);
                } else if (name == "score") {
                    // Further scores are counted but not stored, which keeps the index inside the
                    // array and still lets the count below show them.
                    if (score < 3) L.scores[score] = std::atoi(p["quantity"].c_str());
                    ++score;
                } else if (name == "task") {
                    L.tasks.push_back(Task{std::atoi(p["type_task"].c_str()), std::atoi(p["type"].c_str()),
                                           std::atoi(p["quantity"].c_str())});
                } else if (name == "totalscore") {
                    // An unexpected total is made visible in the list of names, since the level
                    // has no field filled from it: a quantity of 90 gives "totalscore:90".
                    if (p["quantity"] != "100") names.back() = "totalscore:" + p["quantity"];
                } else if (name.empty()) {
                    L.emptyNamedObject = true;
                }
            }
            // Adds an extra name when the level does not have three scores, so a comparison of the
            // object names also notices a wrong count.
            if (score != 3) names.push_back("score-count:" + std::to_string(score));
            out.levels.push_back(L);
            out.objectNames.push_back(names);
            layerInLevel = 0;
        } else if (tag == "layer") {
            ++out.layers;
            std::vector<std::uint32_t> gids;
            std::string encoding;
            // The empty check on the levels matters because the code below writes into the last
            // level; a layer ahead of the first object group ends the parse here.
            if (!decodeLayer(node.child("data"), decodeBase64, gids, encoding) || gids.size() != kMapSize * kMapSize ||
                out.levels.empty()) {
                out.error = "layer " + std::to_string(out.layers) + " does not decode to 81 tiles";
                return out;
            }
            out.encodings.push_back(encoding);
            Level& L = out.levels.back();
            for (int r = 0; r < kMapSize; ++r)
                for (int c = 0; c < kMapSize; ++c) {
                    const int g = static_cast<int>(gids[static_cast<size_t>(r) * kMapSize + c]);
                    switch (layerInLevel) {
                    case 0: L.cell[r][c] = g; break;
                    // Takes the tileset offset off again, so the first tile of the tileset becomes
                    // id 1 and 0 keeps meaning an empty cell. The cells layer above needs no such
                    // step, because it is written without an offset.
                    case 1: L.overlay[r][c] = g ? g - (kOverlayFirstGid - 1) : 0; break;
                    case 2: L.fruit[r][c] = g ? g - (kFruitsFirstGid - 1) : 0; break;
                    case 3: L.cover[r][c] = g ? g - (kCoverFirstGid - 1) : 0; break;
                    default: break;
                    }
                }
            ++layerInLevel;
        }
    }
    // Board size: the bounding box from (0, 0) of the used cells.
    for (Level& L : out.levels) {
        for (int r = 0; r < kMapSize; ++r)
            for (int c = 0; c < kMapSize; ++c)
                if (L.cell[r][c]) {
                    // An index plus one is a count: a used cell in column 6 makes the board at
                    // least 7 columns wide.
                    L.cols = std::max(L.cols, c + 1);
                    L.rows = std::max(L.rows, r + 1);
                }
    }
    out.ok = true;
    return out;
}

}  // namespace demo
