/*
 * Answers text metrics from FreeType faces shared between sizes of the same file. A lookup
 * resolves the path, then tries the cached fonts, then the cached faces, and reads the file only
 * after that. Because a shared face holds one active size at a time, a font selects its own size
 * before it asks for anything that depends on size. A font left without a face answers from fixed
 * proportions instead.
 */
#include "engine/label/TrueTypeFont.h"

#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <set>
#include <utility>

namespace engine {

namespace {

FT_Library library() {
    // Initialised once, on first use; a failure is remembered as null and makes open() fail from
    // then on.
    static FT_Library lib = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) made = nullptr;
        return made;
    }();
    return lib;
}

}  // namespace

// One FreeType face over the font's bytes, which must outlive it.
class TrueTypeFace {
public:
    static std::shared_ptr<TrueTypeFace> open(std::string bytes) {
        // The bytes move into the object before FreeType sees them, because it keeps the pointer
        // instead of copying the data.
        auto face = std::shared_ptr<TrueTypeFace>(new TrueTypeFace(std::move(bytes)));
        if (library() == nullptr ||
            FT_New_Memory_Face(library(), reinterpret_cast<const FT_Byte*>(face->bytes_.data()),
                               static_cast<FT_Long>(face->bytes_.size()), 0, &face->face_) != 0) {
            // Keeps the destructor from releasing a face that was never opened.
            face->face_ = nullptr;
            return nullptr;
        }
        // The face is open by now, so dropping the pointer releases it through the destructor.
        if (!FT_IS_SCALABLE(face->face_)) return nullptr;
        return face;
    }
    ~TrueTypeFace() {
        // Runs before bytes_ is destroyed, as the face still refers to that memory.
        if (face_ != nullptr) FT_Done_Face(face_);
    }
    TrueTypeFace(const TrueTypeFace&) = delete;
    TrueTypeFace& operator=(const TrueTypeFace&) = delete;

    // Every query sets its own size first, since fonts of several sizes share one face.
    bool useSize(float size) {
        if (size == currentSize_) return true;
        // FreeType takes sizes in 64ths of a point: 12.5 becomes 800. At 72 dpi one point is one
        // pixel. A size that rounds to 0 or less is refused, and the face keeps its former size.
        const FT_F26Dot6 points = static_cast<FT_F26Dot6>(std::lround(size * 64.0));
        if (points <= 0 || FT_Set_Char_Size(face_, 0, points, 72, 72) != 0) return false;
        currentSize_ = size;
        return true;
    }
    FT_Face get() const { return face_; }

private:
    explicit TrueTypeFace(std::string bytes) : bytes_(std::move(bytes)) {}
    std::string bytes_;
    FT_Face face_ = nullptr;
    float currentSize_ = -1.f;
};

namespace {

struct Caches {
    std::map<std::string, std::shared_ptr<TrueTypeFace>> faces;  // by resolved path
    std::map<std::pair<std::string, float>, std::shared_ptr<TrueTypeFont>> fonts;
    // Keys already reported as not loaded; their files are not read again for other sizes until
    // purgeCache().
    std::set<std::string> failed;
};

Caches& caches() {
    static Caches c;
    return c;
}

}  // namespace

std::shared_ptr<TrueTypeFont> TrueTypeFont::get(const std::string& fontFile, float size) {
    Caches& c = caches();
    FileSystem* files = FileSystem::getInstance();
    const std::string path = files->fullPathFor(fontFile);
    // The resolved path lets different spellings of one file share an entry; an unresolved name
    // stands for itself.
    const std::string key = path.empty() ? fontFile : path;
    if (auto it = c.fonts.find({key, size}); it != c.fonts.end()) return it->second;

    std::shared_ptr<TrueTypeFace> face;
    if (auto it = c.faces.find(key); it != c.faces.end()) {
        face = it->second;
    } else if (!path.empty() && c.failed.count(key) == 0) {
        const Data data = files->readData(fontFile);
        if (!data.isNull()) face = TrueTypeFace::open(data.asString());
        if (face) c.faces[key] = face;
    }
    // insert() reports true only for a new key, which limits the message to once per key.
    if (!face && c.failed.insert(key).second) log("font not loaded: %s", fontFile.c_str());
    // Fonts without a face are cached as well, so repeated requests return the same fallback
    // object.
    auto font = std::make_shared<TrueTypeFont>(face, size);
    c.fonts[{key, size}] = font;
    return font;
}

// Fonts still held elsewhere keep working, since they share ownership of their face. Later
// requests read the files again, including those that failed before.
void TrueTypeFont::purgeCache() {
    caches().fonts.clear();
    caches().faces.clear();
    caches().failed.clear();
}

TrueTypeFont::TrueTypeFont(std::shared_ptr<TrueTypeFace> face, float size) : face_(std::move(face)), size_(size) {
    if (face_ && face_->useSize(size)) {
        const FT_Size_Metrics& m = face_->get()->size->metrics;
        // Copied now, in pixels from 64ths (1472 gives 23), because another font may change the
        // size of the shared face later.
        lineHeight_ = static_cast<float>(m.height) / 64.f;
        ascender_ = static_cast<float>(m.ascender) / 64.f;
    } else {
        // Also reached when the face refuses the size. Dropping the face switches the other
        // methods to fixed values: size 20 gives line height 24 and advance 12.
        face_.reset();
        lineHeight_ = 1.2f * size;
        ascender_ = size;
    }
}

float TrueTypeFont::advance(char32_t code) {
    if (!face_) return 0.6f * size_;
    if (auto it = advances_.find(code); it != advances_.end()) return it->second;
    float value = 0.f;
    FT_Face f = face_->get();
    if (face_->useSize(size_) && FT_Load_Char(f, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        // The unhinted advance is in 65536ths of a pixel, so 688128 gives 10.5. A character the
        // font lacks gets the advance of the font's glyph 0.
        value = static_cast<float>(f->glyph->linearHoriAdvance) / 65536.f;
    }
    // A failed load is stored too, as 0, and is not tried again.
    advances_[code] = value;
    return value;
}

float TrueTypeFont::kerning(char32_t left, char32_t right) {
    if (!face_) return 0.f;
    FT_Face f = face_->get();
    if (!FT_HAS_KERNING(f) || !face_->useSize(size_)) return 0.f;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_UNFITTED, &delta) != 0) {
        return 0.f;
    }
    // In 64ths of a pixel and not rounded to the pixel grid: -80 gives -1.25, drawing the pair
    // together.
    return static_cast<float>(delta.x) / 64.f;
}

bool TrueTypeFont::hasGlyph(char32_t code) {
    // Without a face, letters still count as drawn.
    if (!face_) return true;
    return FT_Get_Char_Index(face_->get(), code) != 0;
}

}  // namespace engine
