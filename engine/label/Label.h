// A text node in a TrueType or a bitmap font. Layout is exact (see TextLayout); glyphs are not
// rasterised. Letters can be taken out as child sprites for per-letter effects.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/label/TextLayout.h"
#include "engine/math/Color.h"
#include "engine/math/Size.h"
#include "engine/render/RenderPass.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class BitmapFont;
class Sprite;
class TrueTypeFont;

class Label : public Node {
public:
    enum class FontKind { None, TrueType, Bitmap };

    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithBitmapFont(const std::string& fntFile, const std::string& text,
                                       TextHAlignment hAlign = TextHAlignment::LEFT, float maxLineWidth = 0.f);

    // Anchor (0.5, 0.5), no font, left and top alignment.
    Label();
    ~Label() override;

    // A font that cannot be loaded is logged and laid out with fallback metrics; these only
    // fail on allocation.
    virtual bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                             const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                             TextVAlignment vAlign = TextVAlignment::TOP);
    virtual bool initWithBitmapFont(const std::string& fntFile, const std::string& text,
                                    TextHAlignment hAlign = TextHAlignment::LEFT, float maxLineWidth = 0.f);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    FontKind getFontKind() const { return kind_; }
    // TrueType.
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // Switches to (or between) bitmap fonts.
    void setBitmapFont(const std::string& fntFile);
    const std::string& getBitmapFontFile() const { return fntFile_; }

    // A width above 0 wraps and fixes the content width; a height above 0 fixes the height.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    // Wraps when no dimension width is set.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    // Glyph colour (white at start); the node colour tints on top.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    int getLineCount() const { return layout_.lineCount(); }
    float getLineHeight() const { return layout_.lineHeight; }
    // Letters are the characters other than "\n" and "\r".
    int letterCount() const { return static_cast<int>(layout_.letters.size()); }
    // Created on first request: a child sprite without texture centred on the letter's box,
    // with the label's own opacity and colour at that moment; the label no longer draws that
    // letter. Kept across setString (moved to the new letter i, hidden past the new length).
    // Null for an index out of range.
    Sprite* letterSprite(int index);
    // Boxes of the laid-out letters, in the label's space.
    const TextLayoutResult& getLayout() const { return layout_; }

    void resetContent() override;
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

private:
    void relayout();
    void placeLetter(int index);
    GlyphMetrics* metrics();

    FontKind kind_ = FontKind::None;
    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.f;
    std::string fntFile_;
    std::shared_ptr<TrueTypeFont> ttf_;
    std::shared_ptr<BitmapFont> bitmap_;
    Size dimensions_;
    float maxLineWidth_ = 0.f;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B(255, 255, 255, 255);
    TextLayoutResult layout_;
    std::vector<RefPtr<Sprite>> letters_;  // index = letter; null until requested
    DrawCommand command_;
};

}  // namespace engine
