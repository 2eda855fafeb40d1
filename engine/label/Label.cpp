/*
 * Lays text out with the metrics of the current font and queues one draw command for it. Setters
 * that affect geometry store their value and run relayout(), which rebuilds the layout, the
 * content size and the places of letters already taken out as sprites. Drawing only reads that
 * stored layout, so a new setter that changes geometry has to run relayout() too.
 */
#include "engine/label/Label.h"

#include "engine/base/Creation.h"
#include "engine/base/Log.h"
#include "engine/image/TextureCache.h"
#include "engine/io/FileSystem.h"
#include "engine/label/BitmapFont.h"
#include "engine/label/TrueTypeFont.h"
#include "engine/label/Utf8.h"
#include "engine/sprite/Sprite.h"

#include <new>

namespace engine {
namespace {

// Metrics of a label without a usable font: nothing has width.
class NoMetrics : public GlyphMetrics {
public:
    float advance(char32_t) override { return 0.f; }
    float kerning(char32_t, char32_t) override { return 0.f; }
    bool hasGlyph(char32_t) override { return false; }
    float lineHeight() const override { return 0.f; }
    float ascender() const override { return 0.f; }
};

// Keeps the slash so that a file name can be appended directly: "fonts/a.fnt" gives "fonts/", and
// a bare "a.fnt" gives "".
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new (std::nothrow) Label();
    // The && skips the init when the allocation returned null.
    return autoreleasedOrNull(label, label && label->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign));
}

Label* Label::createWithBitmapFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                                   float maxLineWidth) {
    auto* label = new (std::nothrow) Label();
    return autoreleasedOrNull(label, label && label->initWithBitmapFont(fntFile, text, hAlign, maxLineWidth));
}

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    command_.record().nodeId = RenderPass::nextNodeId();
}

// Defaulted here, where Sprite is a complete type, since releasing letters_ may need its
// definition.
Label::~Label() = default;

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    kind_ = FontKind::TrueType;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    ttf_ = TrueTypeFont::get(fontFile, fontSize);
    bitmap_.reset();
    fntFile_.clear();
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    text_ = text;
    relayout();
    return true;
}

bool Label::initWithBitmapFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                               float maxLineWidth) {
    hAlign_ = hAlign;
    maxLineWidth_ = maxLineWidth;
    text_ = text;
    // Runs the layout as its last step, so the text, alignment and line width have to be stored
    // before it.
    setBitmapFont(fntFile);
    return true;
}

// Chooses by kind_, not by which pointer is set, since setFontFile() leaves an earlier bitmap font
// in place. The result is never null: without a usable font the shared, stateless NoMetrics gives
// letters no width and no line height.
GlyphMetrics* Label::metrics() {
    static NoMetrics none;
    if (kind_ == FontKind::TrueType && ttf_) return ttf_.get();
    if (kind_ == FontKind::Bitmap && bitmap_) return bitmap_.get();
    return &none;
}

void Label::setString(const std::string& text) {
    // Equal text keeps the current layout and letter sprites untouched.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontFile(const std::string& fontFile) {
    kind_ = FontKind::TrueType;
    fontFile_ = fontFile;
    ttf_ = TrueTypeFont::get(fontFile_, fontSize_);
    relayout();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    // For other kinds the size is only stored; a later setFontFile() picks it up.
    if (kind_ == FontKind::TrueType) {
        ttf_ = TrueTypeFont::get(fontFile_, fontSize_);
        relayout();
    }
}

void Label::setBitmapFont(const std::string& fntFile) {
    kind_ = FontKind::Bitmap;
    fntFile_ = fntFile;
    ttf_.reset();
    // A null result is kept as it is: metrics() then falls back to NoMetrics, and the relayout
    // below still runs.
    bitmap_ = BitmapFont::load(fntFile);
    if (bitmap_) {
        // Pages sit next to the font file; a missing page is logged by the cache and the label
        // still measures.
        const std::string folder = folderOf(bitmap_->getPath());
        for (const auto& page : bitmap_->getPages()) TextureCache::getInstance()->load(folder + page.second);
    }
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    relayout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = width;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    hAlign_ = alignment;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    vAlign_ = alignment;
    relayout();
}

// Needs no relayout, because the colour is read only in draw().
void Label::setTextColor(const Color4B& color) { textColor_ = color; }

void Label::relayout() {
    // The box width wins over the line limit: 200 and 150 wrap at 200, 0 and 150 wrap at 150, and
    // two zeros do not wrap. The limit is not passed on as a box width, so with it alone the
    // content stays as wide as its widest line.
    const float wrap = dimensions_.width > 0.f ? dimensions_.width : (maxLineWidth_ > 0.f ? maxLineWidth_ : 0.f);
    layout_ = layoutText(decodeUtf8(text_), *metrics(), wrap, dimensions_.width, dimensions_.height, hAlign_, vAlign_);
    Node::setContentSize(Size(layout_.width, layout_.height));
    for (size_t i = 0; i < letters_.size(); ++i) {
        // Slots are null for letters nobody has asked for, and placeLetter() uses the sprite
        // without a check.
        if (letters_[i]) placeLetter(static_cast<int>(i));
    }
}

void Label::placeLetter(int index) {
    Sprite* sprite = letters_[static_cast<size_t>(index)].get();
    // The text may have become shorter than the sprite list. The sprite is hidden but kept, and
    // shows again when a later text reaches its index.
    if (index >= letterCount()) {
        sprite->setVisible(false);
        return;
    }
    const LayoutLetter& letter = layout_.letters[static_cast<size_t>(index)];
    sprite->setTextureRect(Rect(0, 0, letter.width, letter.height));
    // The layout gives the left and bottom edges, while the sprite is placed by its middle: x 10
    // and width 8 give 14.
    sprite->setPosition(Vec2(letter.x + letter.width / 2.f, letter.y + letter.height / 2.f));
    sprite->setVisible(true);
}

Sprite* Label::letterSprite(int index) {
    if (index < 0 || index >= letterCount()) return nullptr;
    // Grows only as far as the requested index; the skipped slots stay null, and draw() still
    // counts their letters as the label's own.
    if (letters_.size() <= static_cast<size_t>(index)) letters_.resize(static_cast<size_t>(index) + 1);
    if (!letters_[static_cast<size_t>(index)]) {
        Sprite* sprite = Sprite::create();
        if (sprite == nullptr) return nullptr;
        sprite->setOpacity(getOpacity());
        sprite->setColor(getColor());
        // Stored before placeLetter(), which looks the sprite up in letters_.
        letters_[static_cast<size_t>(index)] = sprite;
        placeLetter(index);
        addChild(sprite, 0);
    }
    return letters_[static_cast<size_t>(index)].get();
}

void Label::resetContent() {
    Node::resetContent();
    // Comes after the base reset so that the content size agrees with the layout, which is kept.
    Node::setContentSize(Size(layout_.width, layout_.height));
}

void Label::draw(Renderer* renderer, const Mat4& /*transform*/, std::uint32_t /*flags*/) {
    if (text_.empty()) return;
    DrawRecord& r = command_.record();
    r.text = text_;
    r.lettersDrawn = 0;
    for (size_t i = 0; i < layout_.letters.size(); ++i) {
        // letters_ can be shorter or longer than the layout, hence the bounds test. A letter with
        // a sprite is left out of the count even while that sprite is hidden.
        const bool takenOut = i < letters_.size() && letters_[i];
        if (layout_.letters[i].drawn && !takenOut) ++r.lettersDrawn;
    }
    r.texturePath = kind_ == FontKind::Bitmap ? fntFile_ : fontFile_;
    const Size& size = getContentSize();
    RenderPass::getInstance().queue(renderer, this, command_, DrawKind::Label, Rect(0, 0, size.width, size.height));
    // The glyph colour tints the displayed colour.
    r.color = Color3B(static_cast<uint8_t>(r.color.r * textColor_.r / 255), static_cast<uint8_t>(r.color.g * textColor_.g / 255),
                      static_cast<uint8_t>(r.color.b * textColor_.b / 255));
    // Scales by alpha in whole numbers, rounding down: opacity 200 with alpha 128 gives 25600 /
    // 255 = 100. It has to run once per queued record, since it multiplies the value in place.
    r.opacity = static_cast<uint8_t>(r.opacity * textColor_.a / 255);
}

}  // namespace engine
