// TrueType metrics through FreeType: faces opened from memory and cached per file, glyph
// advances cached per size and character. Sizes are in points, which are pixels here.
#pragma once

#include "engine/label/TextLayout.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class TrueTypeFace;

// Metrics of one font at one size. A font that could not be loaded answers fixed metrics
// (advance 0.6 x size, line height 1.2 x size) so screens still build.
class TrueTypeFont : public GlyphMetrics {
public:
    // Cached per (file, size). Never null. Logs "font not loaded: %s" once per file.
    static std::shared_ptr<TrueTypeFont> get(const std::string& fontFile, float size);
    static void purgeCache();

    bool isLoaded() const { return face_ != nullptr; }
    float getSize() const { return size_; }

    float advance(char32_t code) override;
    float kerning(char32_t left, char32_t right) override;
    bool hasGlyph(char32_t code) override;
    float lineHeight() const override { return lineHeight_; }
    float ascender() const override { return ascender_; }

    TrueTypeFont(std::shared_ptr<TrueTypeFace> face, float size);

private:
    std::shared_ptr<TrueTypeFace> face_;
    float size_;
    float lineHeight_ = 0.f;
    float ascender_ = 0.f;
    std::map<char32_t, float> advances_;
};

}  // namespace engine
