// Line breaking and placement shared by TrueType and bitmap-font labels. Pure geometry: the
// font only answers advances, kerning and line metrics.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class GlyphMetrics {
public:
    virtual ~GlyphMetrics() = default;
    virtual float advance(char32_t code) = 0;
    virtual float kerning(char32_t left, char32_t right) = 0;
    // Whether the font has a picture for the character (a missing one is laid out but not drawn).
    virtual bool hasGlyph(char32_t code) = 0;
    virtual float lineHeight() const = 0;
    virtual float ascender() const = 0;
};

struct LayoutLetter {
    char32_t code = 0;
    int line = 0;
    // The letter's box in the label's space: its advance wide, one line high.
    float x = 0.f;
    float y = 0.f;  // bottom edge
    float width = 0.f;
    float height = 0.f;
    // False for spaces dropped at a line break and characters the font lacks.
    bool drawn = true;
};

struct TextLayoutResult {
    std::vector<LayoutLetter> letters;  // every character except "\n" and "\r", in text order
    std::vector<float> lineWidths;
    float width = 0.f;   // content size
    float height = 0.f;
    float lineHeight = 0.f;
    int lineCount() const { return static_cast<int>(lineWidths.size()); }
};

// wrapWidth <= 0 means no wrapping; boxWidth/boxHeight <= 0 mean "fit the text".
TextLayoutResult layoutText(const std::u32string& text, GlyphMetrics& metrics, float wrapWidth, float boxWidth,
                            float boxHeight, TextHAlignment hAlign, TextVAlignment vAlign);

}  // namespace engine
