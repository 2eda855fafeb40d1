/*
 * Reads text-form bitmap fonts and answers metric queries about them. load() resolves the name,
 * returns the cached font for that path if there is one, and otherwise reads the file and has
 * parse() build a font. parse() goes line by line, splitting each into a tag and key=value pairs
 * and filling the page, glyph and kerning maps. The metric calls then look things up in the glyph
 * and kerning maps and leave them unchanged.
 */
#include "engine/label/BitmapFont.h"

#include "engine/base/Log.h"
#include "engine/io/FileSystem.h"

#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

// Splits one line into its tag word and key=value pairs; values may be quoted (and then
// hold spaces).
bool splitLine(const std::string& line, std::string* tag, std::map<std::string, std::string>* pairs) {
    // For the line char id=65 x=10 the tag is char and the pairs are id to 65 and x to 10. A blank
    // line returns false.
    pairs->clear();
    size_t i = 0;
    const size_t n = line.size();
    auto skipSpace = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    skipSpace();
    const size_t tagStart = i;
    while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
    *tag = line.substr(tagStart, i - tagStart);
    if (tag->empty()) return false;
    while (true) {
        skipSpace();
        if (i >= n) break;
        const size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                ++i;
                const size_t valueStart = i;
                while (i < n && line[i] != '"') ++i;
                value = line.substr(valueStart, i - valueStart);
                // Steps over the closing quote; without one the value runs to the end of the line.
                if (i < n) ++i;
            } else {
                const size_t valueStart = i;
                while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
                value = line.substr(valueStart, i - valueStart);
            }
        }
        // A key without = is stored with an empty value, and a repeated key keeps its last value.
        if (!key.empty()) (*pairs)[key] = value;
    }
    return true;
}

// The fallback covers a missing key only; a value that does not start with a number reads as 0.
int intOf(const std::map<std::string, std::string>& pairs, const char* key, int fallback = 0) {
    const auto it = pairs.find(key);
    if (it == pairs.end()) return fallback;
    return static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
}

// Entries are shared, so purgeCache() drops only the cache's hold: fonts still in use live on, and
// a later load builds a new object.
std::map<std::string, std::shared_ptr<BitmapFont>>& fontCache() {
    static std::map<std::string, std::shared_ptr<BitmapFont>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::parse(const std::string& text, std::string* error) {
    if (text.size() >= 3 && text.compare(0, 3, "BMF") == 0) {
        if (error) *error = "binary font files are not supported";
        return nullptr;
    }
    auto font = std::make_shared<BitmapFont>();
    bool haveCommon = false;
    std::istringstream in(text);
    std::string line;
    std::string tag;
    std::map<std::string, std::string> pairs;
    while (std::getline(in, line)) {
        // getline() keeps the carriage return of a CRLF line, which would otherwise end up in a
        // last unquoted value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!splitLine(line, &tag, &pairs)) continue;
        if (tag == "info") {
            font->face_ = pairs.count("face") ? pairs["face"] : std::string();
            font->size_ = intOf(pairs, "size");
        } else if (tag == "common") {
            haveCommon = true;
            font->lineHeight_ = intOf(pairs, "lineHeight");
            font->base_ = intOf(pairs, "base");
            font->scaleW_ = intOf(pairs, "scaleW");
            font->scaleH_ = intOf(pairs, "scaleH");
            font->pageCount_ = intOf(pairs, "pages");
        } else if (tag == "page") {
            font->pages_[intOf(pairs, "id")] = pairs.count("file") ? pairs["file"] : std::string();
        } else if (tag == "char") {
            // A missing id reads as -1 and is skipped; 0x10FFFF is the last Unicode code point.
            const long id = std::strtol(pairs.count("id") ? pairs["id"].c_str() : "-1", nullptr, 10);
            if (id < 0 || id > 0x10FFFF) continue;
            BitmapGlyph g;
            g.x = intOf(pairs, "x");
            g.y = intOf(pairs, "y");
            g.width = intOf(pairs, "width");
            g.height = intOf(pairs, "height");
            g.xoffset = intOf(pairs, "xoffset");
            g.yoffset = intOf(pairs, "yoffset");
            g.xadvance = intOf(pairs, "xadvance");
            g.page = intOf(pairs, "page");
            font->glyphs_[static_cast<char32_t>(id)] = g;
        } else if (tag == "kerning") {
            // The fallback is -1 because a missing code read as 0 would pass the test below.
            const long first = intOf(pairs, "first", -1);
            const long second = intOf(pairs, "second", -1);
            if (first < 0 || second < 0) continue;
            font->kernings_[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] = intOf(pairs, "amount");
        }
        // "chars" and "kernings" only announce counts.
    }
    // Line height and base come from the common line, so text without one is refused.
    if (!haveCommon) {
        if (error) *error = "no common line";
        return nullptr;
    }
    return font;
}

std::shared_ptr<BitmapFont> BitmapFont::load(const std::string& fntFile) {
    FileSystem* files = FileSystem::getInstance();
    const std::string path = files->fullPathFor(fntFile);
    if (path.empty()) {
        log("bitmap font not found: %s", fntFile.c_str());
        return nullptr;
    }
    auto& cache = fontCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // Read by the given name, not by path, so a read hook sees the name the caller used.
    const Data data = files->readData(fntFile);
    if (data.isNull()) {
        log("bitmap font not readable: %s", fntFile.c_str());
        return nullptr;
    }
    std::string error;
    auto font = parse(data.asString(), &error);
    // Failures are not cached, so the next load tries again.
    if (!font) {
        log("bitmap font refused: %s: %s", fntFile.c_str(), error.c_str());
        return nullptr;
    }
    font->path_ = path;
    cache[path] = font;
    return font;
}

void BitmapFont::purgeCache() { fontCache().clear(); }

// The pointer refers into the font's own map, so it is valid only while the font lives.
const BitmapGlyph* BitmapFont::glyph(char32_t code) const {
    const auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BitmapFont::kerningAmount(char32_t first, char32_t second) const {
    // The pair is ordered: A then V has its own entry, separate from V then A.
    const auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0 : it->second;
}

float BitmapFont::advance(char32_t code) {
    if (const BitmapGlyph* g = glyph(code)) return static_cast<float>(g->xadvance);
    if (const BitmapGlyph* space = glyph(U' ')) return static_cast<float>(space->xadvance);
    return 0.f;
}

float BitmapFont::kerning(char32_t left, char32_t right) { return static_cast<float>(kerningAmount(left, right)); }

}  // namespace engine
