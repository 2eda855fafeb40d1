// Tile maps in the TMX format: map attributes, tilesets with per-tile properties, tile
// layers in every data encoding, and object groups. A parser only; nothing is drawn.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/base/Value.h"
#include "engine/math/Size.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// The top three bits of a stored gid: flipped horizontally, vertically, anti-diagonally.
constexpr uint32_t kTmxFlippedHorizontally = 0x80000000u;
constexpr uint32_t kTmxFlippedVertically = 0x40000000u;
constexpr uint32_t kTmxFlippedDiagonally = 0x20000000u;
constexpr uint32_t kTmxFlipMask = kTmxFlippedHorizontally | kTmxFlippedVertically | kTmxFlippedDiagonally;

class TmxTileset {
public:
    const std::string& getName() const { return name_; }
    uint32_t getFirstGid() const { return firstGid_; }
    const Size& getTileSize() const { return tileSize_; }
    int getSpacing() const { return spacing_; }
    int getMargin() const { return margin_; }
    const std::string& getImageSource() const { return imageSource_; }
    const Size& getImageSize() const { return imageSize_; }
    void setImageSize(const Size& size) { imageSize_ = size; }

private:
    friend class TmxParser;
    std::string name_;
    uint32_t firstGid_ = 0;
    Size tileSize_;
    int spacing_ = 0;
    int margin_ = 0;
    std::string imageSource_;
    Size imageSize_;
};

class TmxLayer {
public:
    const std::string& getName() const { return name_; }
    // Columns and rows.
    const Size& getLayerSize() const { return size_; }
    int getColumns() const { return columns_; }
    int getRows() const { return rows_; }
    const ValueMap& getProperties() const { return properties_; }
    bool isVisible() const { return visible_; }
    float getOpacity() const { return opacity_; }
    // Row 0 is the top row of the map. 0 for an empty tile or a cell outside the layer.
    uint32_t gidAt(int column, int row) const;
    // The flip bits of that cell (kTmxFlip... values), cleared from the gid itself.
    uint32_t flagsAt(int column, int row) const;
    // Row-major, row 0 at the top, flip bits cleared.
    const std::vector<uint32_t>& getGids() const { return gids_; }

private:
    friend class TmxParser;
    std::string name_;
    int columns_ = 0;
    int rows_ = 0;
    Size size_;
    ValueMap properties_;
    bool visible_ = true;
    float opacity_ = 1.f;
    std::vector<uint32_t> gids_;
    std::vector<uint32_t> flags_;
};

class TmxObjectGroup {
public:
    const std::string& getName() const { return name_; }
    const ValueMap& getProperties() const { return properties_; }
    // One ValueMap per object, in file order: its XML attributes as written, then its custom
    // properties, a property replacing an attribute of the same name.
    const ValueVector& getObjects() const { return objects_; }

private:
    friend class TmxParser;
    std::string name_;
    ValueMap properties_;
    ValueVector objects_;
};

class TmxMap : public RefCounted {
public:
    // Reads `name` through the file layer (packed maps included). Null with a log line when the
    // file is missing or malformed; no partial map is ever returned. Autoreleased.
    static TmxMap* load(const std::string& name);
    // Parses map text; external tilesets are looked up next to `mapPath`. Autoreleased or null.
    static TmxMap* createWithXml(const std::string& xml, const std::string& mapPath);

    // Layers larger than this are refused.
    static constexpr long long kMaxLayerTiles = 1000000;
    // Groups nested deeper than this are refused: the game's maps nest a few levels, and the
    // walk over them must not be able to exhaust a thread's stack.
    static constexpr int kMaxGroupDepth = 64;

    const std::string& getOrientation() const { return orientation_; }
    const Size& getMapSize() const { return mapSize_; }
    const Size& getTileSize() const { return tileSize_; }
    const ValueMap& getProperties() const { return properties_; }
    std::vector<TmxTileset>& getTilesets() { return tilesets_; }
    const std::vector<TmxTileset>& getTilesets() const { return tilesets_; }
    const std::vector<TmxLayer>& getLayers() const { return layers_; }
    const std::vector<TmxObjectGroup>& getObjectGroups() const { return objectGroups_; }
    // Properties of the tile with that gid (flip bits ignored); null when it has none.
    const ValueMap* getTileProperties(uint32_t gid) const;

private:
    friend class TmxParser;
    TmxMap() = default;

    std::string orientation_;
    Size mapSize_;
    Size tileSize_;
    ValueMap properties_;
    std::vector<TmxTileset> tilesets_;
    std::vector<TmxLayer> layers_;
    std::vector<TmxObjectGroup> objectGroups_;
    std::map<uint32_t, ValueMap> tileProperties_;
};

}  // namespace engine
