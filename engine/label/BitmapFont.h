// A bitmap font read from the ".fnt" text format: glyph boxes on page images, kerning pairs.
#pragma once

#include "engine/label/TextLayout.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine {

struct BitmapGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

class BitmapFont : public GlyphMetrics {
public:
    // Parses the text form; null (with `error` set) for binary files or text that has no
    // "common" line. Unknown tags and keys are skipped.
    static std::shared_ptr<BitmapFont> parse(const std::string& text, std::string* error);

    // Reads `fntFile` through the file layer, cached by its resolved path; null with a log
    // line when missing or refused.
    static std::shared_ptr<BitmapFont> load(const std::string& fntFile);
    static void purgeCache();

    const std::string& getFace() const { return face_; }
    int getSize() const { return size_; }
    int getBase() const { return base_; }
    int getScaleW() const { return scaleW_; }
    int getScaleH() const { return scaleH_; }
    int getPageCount() const { return pageCount_; }
    // Page id -> image file as written in the font (relative to the font file).
    const std::map<int, std::string>& getPages() const { return pages_; }
    const BitmapGlyph* glyph(char32_t code) const;
    int kerningAmount(char32_t first, char32_t second) const;
    // The resolved path of the font file (set by load).
    const std::string& getPath() const { return path_; }

    // GlyphMetrics: a character the font lacks advances by the space's xadvance when the font
    // has a space, else 0.
    float advance(char32_t code) override;
    float kerning(char32_t left, char32_t right) override;
    bool hasGlyph(char32_t code) override { return glyph(code) != nullptr; }
    float lineHeight() const override { return static_cast<float>(lineHeight_); }
    float ascender() const override { return static_cast<float>(base_); }

private:
    std::string face_;
    int size_ = 0;
    int lineHeight_ = 0;
    int base_ = 0;
    int scaleW_ = 0, scaleH_ = 0;
    int pageCount_ = 0;
    std::map<int, std::string> pages_;
    std::map<char32_t, BitmapGlyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, int> kernings_;
    std::string path_;
};

}  // namespace engine
