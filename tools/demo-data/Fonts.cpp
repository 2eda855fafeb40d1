/*
 * Turns a font manifest into output files: TrueType faces are copied, and bitmap fonts are
 * rendered from them with FreeType as a PNG page plus a text descriptor. readFontManifest yields
 * the specs; writeFonts goes over them twice, first collecting face bytes by data name, then
 * rendering from those bytes. Malformed lines, unknown sources and FreeType errors end the run
 * with an exception.
 */
#include "Content.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

#include "Png.h"

namespace demo {

std::vector<FontSpec> readFontManifest(const std::filesystem::path& file) {
    std::vector<FontSpec> fonts;
    for (const auto& line : readManifestLines(file)) {
        FontSpec f;
        if (line.rfind("ttf ", 0) == 0) {
            // Names may hold blanks: the data name ends at its ".ttf".
            const std::string rest = trim(line.substr(4));
            const auto end = rest.find(".ttf");
            if (end == std::string::npos) throw std::runtime_error("ttf line: " + line);
            f.trueType = true;
            f.name = rest.substr(0, end + 4);
            f.source = trim(rest.substr(end + 4));
        } else if (line.rfind("fnt ", 0) == 0) {
            const std::string rest = trim(line.substr(4));
            // The first blank ends the name and the last one starts the size, so the source
            // between may hold blanks: "a.fnt My Face.ttf 24" gives "a.fnt", "My Face.ttf" and 24.
            // Equal positions mean a field is missing.
            const auto space = rest.find(' ');
            const auto last = rest.rfind(' ');
            if (space == std::string::npos || last == space) throw std::runtime_error("fnt line: " + line);
            f.name = rest.substr(0, space);
            f.source = trim(rest.substr(space, last - space));
            f.pixelSize = std::stoi(rest.substr(last + 1));
        } else {
            throw std::runtime_error("unknown font line: " + line);
        }
        fonts.push_back(f);
    }
    return fonts;
}

namespace {

// Owns the library handle. It must outlive every Face opened from it, since closing the library
// also frees its faces; copying is barred because two owners would free one handle twice.
struct FreeType {
    FT_Library lib = nullptr;
    FreeType() {
        if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType does not start");
    }
    ~FreeType() { FT_Done_FreeType(lib); }
    FreeType(const FreeType&) = delete;
    FreeType& operator=(const FreeType&) = delete;
};

struct Face {
    FT_Face face = nullptr;
    Face(FT_Library lib, const std::string& bytes) {
        if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()), 0, &face))
            throw std::runtime_error("FreeType cannot open the font");
    }
    ~Face() { FT_Done_Face(face); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
};

// One rendered character: `left` and `top` are bearings from the pen position and baseline,
// `alpha` holds width * height coverage bytes without row padding, and `x`, `y` stay 0 until the
// packing step.
struct Glyph {
    int code = 0;
    int width = 0, height = 0, left = 0, top = 0, advance = 0;
    std::vector<std::uint8_t> alpha;
    int x = 0, y = 0;
};

std::string stem(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void writeBitmapFont(OutputTree& tree, FT_Library lib, const FontSpec& font, const std::string& ttfBytes) {
    Face face(lib, ttfBytes);  // the bytes outlive the face: FreeType reads them in place
    if (FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(font.pixelSize)))
        throw std::runtime_error("font size refused: " + font.name);
    // FreeType metrics are in 1/64 pixel, so the shift gives whole pixels: 1216 >> 6 = 19.
    const int lineHeight = static_cast<int>(face.face->size->metrics.height >> 6);
    const int base = static_cast<int>(face.face->size->metrics.ascender >> 6);

    std::vector<Glyph> glyphs;
    for (int code = 32; code <= 126; ++code) {
        if (FT_Load_Char(face.face, static_cast<FT_ULong>(code), FT_LOAD_RENDER))
            throw std::runtime_error("glyph missing in " + font.source);
        // The slot belongs to the face and is overwritten by the next load, so metrics and pixels
        // are copied out here.
        const FT_GlyphSlot g = face.face->glyph;
        Glyph out;
        out.code = code;
        out.width = static_cast<int>(g->bitmap.width);
        out.height = static_cast<int>(g->bitmap.rows);
        out.left = g->bitmap_left;
        out.top = g->bitmap_top;
        out.advance = static_cast<int>(g->advance.x >> 6);
        out.alpha.resize(static_cast<size_t>(out.width) * out.height);
        // Source rows are `pitch` bytes apart, which can exceed the width, so each row is
        // addressed separately and stored tightly.
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.alpha[static_cast<size_t>(y) * out.width + x] = g->bitmap.buffer[y * g->bitmap.pitch + x];
        glyphs.push_back(std::move(out));
    }

    // Shelf packing on a 512-wide page, one pixel between glyphs; the height is the next power of two.
    const int pageWidth = 512;
    int x = 1, y = 1, shelf = 0;
    for (auto& g : glyphs) {
        // The extra 1 keeps a free column at the right edge: at x = 500 a glyph 11 wide ends at
        // 512 and fits, while one 12 wide starts a new shelf below the tallest glyph of this one.
        if (x + g.width + 1 > pageWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.width + 1;
        shelf = std::max(shelf, g.height);
    }
    // Doubles from 16 until the last shelf and its border row fit: y = 40 with shelf = 20 needs
    // 61, giving 64.
    int pageHeight = 16;
    while (pageHeight < y + shelf + 1) pageHeight *= 2;

    std::vector<std::uint8_t> rgba(static_cast<size_t>(pageWidth) * pageHeight * 4, 0);
    for (const auto& g : glyphs)
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                const size_t at = (static_cast<size_t>(g.y + gy) * pageWidth + (g.x + gx)) * 4;
                // Glyph pixels are white with the coverage in alpha; the rest of the page stays
                // fully transparent.
                rgba[at] = rgba[at + 1] = rgba[at + 2] = 255;
                rgba[at + 3] = g.alpha[static_cast<size_t>(gy) * g.width + gx];
            }
    const std::string page = stem(font.name) + ".png";
    tree.write(page, encodePng(pageWidth, pageHeight, rgba));

    std::string fnt = "info face=\"" + stem(font.source) + "\" size=" + std::to_string(font.pixelSize) +
                      " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
    fnt += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(base) + " scaleW=" +
           std::to_string(pageWidth) + " scaleH=" + std::to_string(pageHeight) + " pages=1 packed=0\n";
    fnt += "page id=0 file=\"" + page + "\"\n";
    fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (const auto& g : glyphs) {
        // yoffset runs down from the line top, whereas `top` runs up from the baseline: base 19
        // and top 14 give 5. The blank has no pixels but still gets a line, for its advance.
        fnt += "char id=" + std::to_string(g.code) + " x=" + std::to_string(g.x) + " y=" + std::to_string(g.y) +
               " width=" + std::to_string(g.width) + " height=" + std::to_string(g.height) + " xoffset=" +
               std::to_string(g.left) + " yoffset=" + std::to_string(base - g.top) + " xadvance=" +
               std::to_string(g.advance) + " page=0 chnl=15\n";
    }
    tree.write(font.name, fnt);
}

}  // namespace

void writeFonts(OutputTree& tree, const std::vector<FontSpec>& fonts, const std::filesystem::path& fontFolder,
                const std::filesystem::path& licence) {
    // Keyed by the name in the data, which is what a bitmap font's source must match, not the
    // package file name. The map also keeps the bytes alive while a Face reads them.
    std::map<std::string, std::string> copied;
    for (const auto& f : fonts) {
        if (!f.trueType) continue;
        copied[f.name] = readFile(fontFolder / f.source);
        tree.write(f.name, copied[f.name]);
    }
    tree.copyFrom("fonts-dejavu-core.copyright", licence);
    FreeType ft;
    // A second pass lets a bitmap font stand before its TrueType face in the manifest.
    for (const auto& f : fonts) {
        if (f.trueType) continue;
        auto it = copied.find(f.source);
        if (it == copied.end()) throw std::runtime_error(f.name + " renders from an unknown font " + f.source);
        writeBitmapFont(tree, ft.lib, f, it->second);
    }
}

}  // namespace demo
