/*
 * Cuts a picture into a grid of equal cells and finds a character's cell by arithmetic on its
 * code, with no table per glyph. A label made here receives its map first and its text second,
 * because setting the text also sizes the label from the map.
 */
#include "engine/label/CharMap.h"

#include <new>

#include "engine/image/Texture2D.h"
#include "engine/image/TextureCache.h"
#include "engine/label/Utf8.h"

namespace engine {

std::shared_ptr<CharMap> CharMap::load(const std::string& picture, int itemWidth, int itemHeight, char32_t startChar) {
    Texture2D* texture = TextureCache::getInstance()->load(picture);
    if (!texture || itemWidth <= 0 || itemHeight <= 0) return nullptr;
    if (itemWidth > texture->getPixelsWide() || itemHeight > texture->getPixelsHigh()) return nullptr;
    auto map = std::make_shared<CharMap>();
    map->picture_ = picture;
    map->itemWidth_ = itemWidth;
    map->itemHeight_ = itemHeight;
    // Only whole cells count: a picture 100 wide with cells 30 wide has 3 columns and leaves 10
    // pixels unused. The checks above keep both counts at 1 or more.
    map->columns_ = texture->getPixelsWide() / itemWidth;
    map->rows_ = texture->getPixelsHigh() / itemHeight;
    map->start_ = startChar;
    return map;
}

std::optional<Rect> CharMap::cellOf(char32_t code) const {
    // The codes are unsigned, so a code below start_ would wrap to a huge index in the
    // subtraction. With start 32 and 16 columns, 'A' (65) has index 33, which is column 1 of row
    // 2.
    if (code < start_) return std::nullopt;
    const auto index = static_cast<long long>(code - start_);
    if (index >= static_cast<long long>(getCellCount())) return std::nullopt;
    const int column = static_cast<int>(index % columns_);
    const int row = static_cast<int>(index / columns_);
    return Rect(static_cast<float>(column * itemWidth_), static_cast<float>(row * itemHeight_),
                static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
}

Size CharMap::measure(const std::string& utf8) const {
    const std::size_t count = decodeUtf8(utf8).size();
    if (count == 0) return Size();
    return Size(static_cast<float>(count) * static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
}

CharMapLabel* CharMapLabel::create(const std::string& text, const std::string& picture, int itemWidth,
                                   int itemHeight, char32_t startChar) {
    std::shared_ptr<CharMap> map = CharMap::load(picture, itemWidth, itemHeight, startChar);
    if (!map) return nullptr;
    auto* label = new (std::nothrow) CharMapLabel();
    if (!label) return nullptr;
    label->map_ = std::move(map);
    label->setString(text);
    label->autorelease();
    return label;
}

void CharMapLabel::setString(const std::string& text) {
    Label::setString(text);
    // Must follow the base call, whose relayout sets a content size from font metrics; this
    // replaces it with the grid size.
    if (map_) Node::setContentSize(map_->measure(text));
}

}  // namespace engine
