/*
 * Reads a TMX tile map into a TmxMap. load fetches the text by name and createWithXml is given it;
 * both pass it to a TmxParser made for that one call, which walks the root's children in document
 * order and appends tilesets, layers and object groups to the map. Groups are flattened, so their
 * contents land in the same lists. The first error logs a line and drops the unfinished map, and
 * the caller gets null. Raw tile numbers are split into gid and flip bits while loading, and later
 * lookups use the split arrays.
 */
#include "engine/tilemap/TmxMap.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/crypto/Base64.h"
#include "engine/io/FileSystem.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Keeps the slash so that a file name can be appended directly: "maps/a.tmx" gives "maps/", and
// "a.tmx" gives an empty text.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Tile data is usually broken over indented lines, while parseUnsigned accepts nothing but digits.
std::string stripSpace(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p != ' ' && *p != '\n' && *p != '\r' && *p != '\t') out.push_back(*p);
    }
    return out;
}

// Inflates zlib or gzip data to exactly `expected` bytes; anything else is an error (a larger
// stream is cut off rather than inflated whole).
bool inflateExactly(const std::string& in, bool gzip, size_t expected, std::string* out) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // 15 is the largest window size; adding 16 makes zlib expect a gzip header instead of its own.
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK) return false;
    // The spare byte exposes a stream that is too long: with 16 expected, a 20-byte stream fills
    // 17 and fails below. It also gives an empty layer a buffer to inflate into.
    out->assign(expected + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = reinterpret_cast<Bytef*>(out->data());
    stream.avail_out = static_cast<uInt>(out->size());
    const int status = inflate(&stream, Z_FINISH);
    const size_t produced = out->size() - stream.avail_out;
    // Comes before the checks so that the stream's memory is freed on failure too.
    inflateEnd(&stream);
    // Z_STREAM_END means the stream was complete and its checksum matched; data that is cut short
    // does not get there.
    if (status != Z_STREAM_END || produced != expected) return false;
    out->resize(expected);
    return true;
}

// Takes decimal digits only, with no sign and no blanks. The limit is tested after each digit, so
// `v` is at most 4294967295 before the next multiplication and cannot overflow; 4294967296 is
// refused.
bool parseUnsigned(const char* begin, const char* end, uint32_t* value) {
    if (begin == end) return false;
    unsigned long long v = 0;
    for (const char* p = begin; p < end; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + static_cast<unsigned>(*p - '0');
        if (v > 0xFFFFFFFFull) return false;
    }
    *value = static_cast<uint32_t>(v);
    return true;
}

// A property without a value attribute takes its element text, which is where multi-line strings
// are stored. Types other than the three tested here stay strings.
Value typedProperty(const pugi::xml_node& property) {
    const std::string type = property.attribute("type").as_string();
    std::string text = property.attribute("value") ? property.attribute("value").as_string()
                                                   : property.text().as_string();
    if (type == "int") return Value(static_cast<int>(std::strtol(text.c_str(), nullptr, 10)));
    if (type == "float") return Value(std::strtof(text.c_str(), nullptr));
    if (type == "bool") return Value(text == "true" || text == "1");
    return Value(std::move(text));
}

void readProperties(const pugi::xml_node& node, ValueMap* into) {
    for (pugi::xml_node property : node.child("properties").children("property")) {
        (*into)[property.attribute("name").as_string()] = typedProperty(property);
    }
}

}  // namespace

// Serves a single map. `mapPath_` names the map in log lines and anchors relative tileset paths;
// `why_` carries the reason from readData to readLayer, which adds the layer's name and logs it.
class TmxParser {
public:
    explicit TmxParser(std::string mapPath) : mapPath_(std::move(mapPath)) {}

    TmxMap* parse(const std::string& xml) {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
        if (!parsed) return fail(std::string("malformed XML: ") + parsed.description());
        const pugi::xml_node root = doc.child("map");
        if (!root) return fail("no map element");

        // Released with the holder on every early return.
        RefPtr<TmxMap> holder = RefPtr<TmxMap>::adopt(new TmxMap());
        TmxMap* map = holder.get();
        // Missing attributes read as empty text or zero and do not fail the map.
        map->orientation_ = root.attribute("orientation").as_string();
        map->mapSize_ = Size(root.attribute("width").as_float(), root.attribute("height").as_float());
        map->tileSize_ = Size(root.attribute("tilewidth").as_float(), root.attribute("tileheight").as_float());
        readProperties(root, &map->properties_);

        for (pugi::xml_node node : root.children()) {
            // The failing reader has already logged the reason.
            if (!readNode(node, map, 0)) return nullptr;
        }
        map->retain();  // the reference the caller's autorelease gives back
        // With the extra reference the count is two: the holder drops one on return and the pool
        // drops the other later.
        map->autorelease();
        return map;
    }

private:
    TmxMap* fail(const std::string& why) {
        log("tile map %s: %s", mapPath_.c_str(), why.c_str());
        return nullptr;
    }
    // The same log line for the readers that return bool.
    bool failed(const std::string& why) {
        fail(why);
        return false;
    }

    // `depth` counts the groups around `node`.
    bool readNode(const pugi::xml_node& node, TmxMap* map, int depth) {
        const std::string tag = node.name();
        if (tag == "tileset") return readTileset(node, map);
        if (tag == "layer") return readLayer(node, map);
        if (tag == "objectgroup") return readObjectGroup(node, map);
        if (tag == "group") {
            // Tested before descending, which bounds the recursion however deeply the XML nests.
            if (depth >= TmxMap::kMaxGroupDepth) {
                return failed("groups nested deeper than " + std::to_string(TmxMap::kMaxGroupDepth) + " levels");
            }
            for (pugi::xml_node child : node.children()) {
                if (!readNode(child, map, depth + 1)) return false;
            }
        }
        // Other elements, such as image layers, are skipped without failing the map.
        return true;
    }

    bool readTileset(const pugi::xml_node& node, TmxMap* map) {
        TmxTileset tileset;
        // Read from the map's own element even for an external tileset, because the number depends
        // on the tileset's place in this map.
        tileset.firstGid_ = static_cast<uint32_t>(node.attribute("firstgid").as_ullong());
        // `body` may become a handle into this document, so the document has to live until the
        // last read from `body`.
        pugi::xml_document external;
        pugi::xml_node body = node;
        if (const char* source = node.attribute("source").as_string(); source[0] != '\0') {
            std::string path = source;
            // A relative source starts from the map's folder: "t.tsx" named by "maps/a.tmx"
            // becomes "maps/t.tsx" below that map's full path, or below the path as given when it
            // does not resolve.
            if (path[0] != '/') {
                FileSystem* files = FileSystem::getInstance();
                const std::string mapFull = files->fullPathFor(mapPath_);
                path = folderOf(mapFull.empty() ? mapPath_ : mapFull) + path;
            }
            const std::string text = FileSystem::getInstance()->readString(path);
            // An empty file is treated like a missing one.
            if (text.empty()) return failed("tileset not found: " + std::string(source));
            if (!external.load_buffer(text.data(), text.size())) return failed("malformed tileset: " + path);
            body = external.child("tileset");
            if (!body) return failed("no tileset element in " + path);
        }
        tileset.name_ = body.attribute("name").as_string();
        tileset.tileSize_ = Size(body.attribute("tilewidth").as_float(), body.attribute("tileheight").as_float());
        tileset.spacing_ = body.attribute("spacing").as_int();
        tileset.margin_ = body.attribute("margin").as_int();
        const pugi::xml_node image = body.child("image");
        tileset.imageSource_ = image.attribute("source").as_string();
        tileset.imageSize_ = Size(image.attribute("width").as_float(), image.attribute("height").as_float());
        for (pugi::xml_node tile : body.children("tile")) {
            // Without this test the lookup below would create an empty entry, and
            // getTileProperties would no longer give null for a tile without properties.
            if (!tile.child("properties")) continue;
            // Tile ids count from the tileset's start: first gid 101 and id 4 give gid 105. The
            // mask keeps the key in the form getTileProperties looks up.
            const uint32_t gid = tileset.firstGid_ + static_cast<uint32_t>(tile.attribute("id").as_ullong());
            readProperties(tile, &map->tileProperties_[gid & ~kTmxFlipMask]);
        }
        map->tilesets_.push_back(std::move(tileset));
        return true;
    }

    bool readLayer(const pugi::xml_node& node, TmxMap* map) {
        TmxLayer layer;
        layer.name_ = node.attribute("name").as_string();
        const long long columns = node.attribute("width").as_llong();
        const long long rows = node.attribute("height").as_llong();
        if (columns < 0 || rows < 0) return failed("layer " + layer.name_ + " has a negative size");
        // Each side first, so the product cannot overflow.
        if (columns > TmxMap::kMaxLayerTiles || rows > TmxMap::kMaxLayerTiles ||
            columns * rows > TmxMap::kMaxLayerTiles) {
            return failed("layer " + layer.name_ + " is too large");
        }
        layer.columns_ = static_cast<int>(columns);
        layer.rows_ = static_cast<int>(rows);
        layer.size_ = Size(static_cast<float>(columns), static_cast<float>(rows));
        // Layers that do not say otherwise are visible and fully opaque.
        layer.visible_ = node.attribute("visible").as_int(1) != 0;
        layer.opacity_ = node.attribute("opacity").as_float(1.f);
        readProperties(node, &layer.properties_);

        const size_t count = static_cast<size_t>(columns * rows);
        std::vector<uint32_t> raw;
        if (!readData(node.child("data"), count, &raw)) return failed("layer " + layer.name_ + ": " + why_);
        // For XML and CSV tiles readData stops one past `count`, so a layer of 100 with 150
        // numbers is reported as holding 101.
        if (raw.size() != count) {
            return failed("layer " + layer.name_ + " holds " + std::to_string(raw.size()) + " tiles, expected " +
                          std::to_string(count));
        }
        // Both arrays have one entry per cell in the same order, so one index serves gidAt and
        // flagsAt.
        layer.gids_.resize(count);
        layer.flags_.resize(count);
        for (size_t i = 0; i < count; ++i) {
            layer.gids_[i] = raw[i] & ~kTmxFlipMask;
            layer.flags_[i] = raw[i] & kTmxFlipMask;
        }
        map->layers_.push_back(std::move(layer));
        return true;
    }

    // Appends the raw numbers, flip bits included, from tile elements, CSV or base64. It checks
    // the form of the data and leaves the exact count to readLayer; on failure the reason is in
    // `why_`.
    bool readData(const pugi::xml_node& data, size_t count, std::vector<uint32_t>* out) {
        if (!data) return setWhy("no data");
        if (data.child("chunk")) return setWhy("chunked (infinite) maps are not supported");
        const std::string encoding = data.attribute("encoding").as_string();
        const std::string compression = data.attribute("compression").as_string();
        if (encoding.empty()) {
            if (!compression.empty()) return setWhy("compression without an encoding");
            for (pugi::xml_node tile : data.children("tile")) {
                // One tile too many already proves the mismatch, so the rest is not read.
                if (out->size() > count) break;
                uint32_t gid = 0;
                const char* text = tile.attribute("gid").as_string();
                // A tile element without a gid counts as 0, an empty cell; a gid that is present
                // must be a valid number.
                if (text[0] != '\0' && !parseUnsigned(text, text + std::strlen(text), &gid)) {
                    return setWhy("bad tile gid");
                }
                out->push_back(gid);
            }
            return true;
        }
        if (encoding == "csv") {
            if (!compression.empty()) return setWhy("compressed CSV");
            const std::string text = stripSpace(data.text().as_string());
            const char* p = text.c_str();
            const char* end = p + text.size();
            while (p < end && out->size() <= count) {
                const char* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(end - p)));
                const char* stop = comma ? comma : end;
                uint32_t gid = 0;
                // An empty field, as in "1,,2", fails here because parseUnsigned refuses an empty
                // range.
                if (!parseUnsigned(p, stop, &gid)) return setWhy("bad CSV data");
                out->push_back(gid);
                p = comma ? comma + 1 : end;
                // A comma at the very end, as in "1,2,", would otherwise end the loop before its
                // empty last field was seen.
                if (comma && p == end) return setWhy("bad CSV data");
            }
            return true;
        }
        if (encoding != "base64") return setWhy("unknown encoding " + encoding);
        const std::string text = stripSpace(data.text().as_string());
        if (!crypto::isBase64Text(text)) return setWhy("bad base64 data");
        std::string bytes = crypto::base64Decode(text);
        if (compression == "zlib" || compression == "gzip") {
            std::string inflated;
            // A tile takes four bytes, so a layer of 10 by 10 must inflate to exactly 400.
            if (!inflateExactly(bytes, compression == "gzip", count * 4, &inflated)) {
                return setWhy("compressed data does not decode to " + std::to_string(count) + " tiles");
            }
            // From here on compressed and plain data take the same path.
            bytes.swap(inflated);
        } else if (!compression.empty()) {
            return setWhy("unsupported compression " + compression);
        }
        if (bytes.size() % 4 != 0) return setWhy("base64 data is not a whole number of tiles");
        out->resize(bytes.size() / 4);
        const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data());
        // Tiles are stored low byte first and are put together by shifts, so the host's byte order
        // does not matter: bytes 2C 01 00 00 give 300.
        for (size_t i = 0; i < out->size(); ++i) {
            (*out)[i] = static_cast<uint32_t>(b[4 * i]) | static_cast<uint32_t>(b[4 * i + 1]) << 8 |
                        static_cast<uint32_t>(b[4 * i + 2]) << 16 | static_cast<uint32_t>(b[4 * i + 3]) << 24;
        }
        return true;
    }

    bool readObjectGroup(const pugi::xml_node& node, TmxMap* map) {
        TmxObjectGroup group;
        group.name_ = node.attribute("name").as_string();
        readProperties(node, &group.properties_);
        for (pugi::xml_node object : node.children("object")) {
            ValueMap entry;
            // Attributes are kept as strings, numbers such as x and y included; only custom
            // properties get a type.
            for (pugi::xml_attribute attribute : object.attributes()) {
                entry[attribute.name()] = Value(std::string(attribute.value()));
            }
            // Runs after the attributes, so a custom property replaces an attribute of the same
            // name.
            readProperties(object, &entry);
            group.objects_.push_back(Value(std::move(entry)));
        }
        map->objectGroups_.push_back(std::move(group));
        return true;
    }

    // Only records the reason, so that a failure in readData logs one line, written by readLayer.
    bool setWhy(const std::string& why) {
        why_ = why;
        return false;
    }

    std::string mapPath_;
    std::string why_;
};

TmxMap* TmxMap::load(const std::string& name) {
    FileSystem* files = FileSystem::getInstance();
    // Tested separately so that the log can tell a missing map from an empty one.
    if (!files->exists(name)) {
        log("tile map not found: %s", name.c_str());
        return nullptr;
    }
    const std::string xml = files->readString(name);
    if (xml.empty()) {
        log("tile map %s: empty or unreadable", name.c_str());
        return nullptr;
    }
    return TmxParser(name).parse(xml);
}

// `mapPath` need not name an existing file: it appears in log lines and gives relative tilesets
// their folder.
TmxMap* TmxMap::createWithXml(const std::string& xml, const std::string& mapPath) {
    return TmxParser(mapPath).parse(xml);
}

// Accepts a number that still has its flip bits. The pointer leads into the map and is valid only
// while the map lives.
const ValueMap* TmxMap::getTileProperties(uint32_t gid) const {
    const auto it = tileProperties_.find(gid & ~kTmxFlipMask);
    return it == tileProperties_.end() ? nullptr : &it->second;
}

uint32_t TmxLayer::gidAt(int column, int row) const {
    // A cell outside the layer reads as 0, the same as an empty one, so callers may probe past the
    // edges.
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return 0;
    // Cells are stored row by row: in a layer ten columns wide, column 3 of row 2 is entry 23.
    return gids_[static_cast<size_t>(row) * columns_ + column];
}

uint32_t TmxLayer::flagsAt(int column, int row) const {
    // Outside the layer no flip bits are set, in step with gidAt.
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return 0;
    return flags_[static_cast<size_t>(row) * columns_ + column];
}

}  // namespace engine
