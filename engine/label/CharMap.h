// A character map: glyphs in fixed-size cells of one picture, row by row from the top left,
// the first cell holding `startChar` and each next cell the next character code. Every character
// advances by the cell width; one without a cell (before startChar or past the last cell) draws
// nothing. CharMapLabel is a label laid out by such a map.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/label/Label.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"

namespace engine {

class Texture2D;

class CharMap {
public:
    // Null when the picture cannot be loaded or a cell is not positive or larger than the picture.
    static std::shared_ptr<CharMap> load(const std::string& picture, int itemWidth, int itemHeight, char32_t startChar);

    // The cell of `code` in the picture (pixels, origin top left).
    std::optional<Rect> cellOf(char32_t code) const;
    // Characters x cell width by the cell height ("" gives zero).
    Size measure(const std::string& utf8) const;
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getCellCount() const { return columns_ * rows_; }
    const std::string& getPicture() const { return picture_; }

private:
    std::string picture_;
    int itemWidth_ = 0, itemHeight_ = 0;
    int columns_ = 0, rows_ = 0;
    char32_t start_ = 0;
};

class CharMapLabel : public Label {
public:
    static CharMapLabel* create(const std::string& text, const std::string& picture, int itemWidth, int itemHeight,
                                char32_t startChar);
    void setString(const std::string& text) override;
    const CharMap* getCharMap() const { return map_.get(); }

protected:
    CharMapLabel() = default;

private:
    std::shared_ptr<CharMap> map_;
};

}  // namespace engine
