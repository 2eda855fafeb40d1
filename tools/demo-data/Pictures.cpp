/*
 * Parses the picture manifest into lines, then derives two things from them: the flat list of
 * pictures to draw and the "|"-separated texture list. A line is a single picture, a numbered
 * family or the empty-name marker, and each consumer treats these differently. Malformed lines
 * throw while parsing, so the later steps do not check again.
 */
#include "Pictures.h"

#include <stdexcept>

#include "Png.h"

namespace demo {

namespace {

// Reads "64x32" as width 64 and height 32. Missing or overflowing numbers make std::stoi throw,
// which becomes false here, as do zero and negative sizes.
bool parseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        w = std::stoi(text.substr(0, x));
        h = std::stoi(text.substr(x + 1));
    } catch (...) {
        return false;
    }
    return w > 0 && h > 0;
}

}  // namespace

std::vector<PictureLine> readPictureManifest(const std::filesystem::path& file) {
    std::vector<PictureLine> result;
    for (const auto& line : readManifestLines(file)) {
        PictureLine entry;
        if (line == "||") {
            entry.emptyName = true;
            result.push_back(entry);
            continue;
        }
        std::vector<std::string> words;
        // Empty pieces are dropped so that columns may be aligned with several spaces.
        for (const auto& w : split(line, ' '))
            if (!w.empty()) words.push_back(w);
        size_t i = 0;
        // The index i walks the words in fixed order: name, range for a family only, size, then
        // flags in any order. at() throws when a word is missing.
        entry.pattern = words.at(i++);
        if (entry.pattern.find("%d") != std::string::npos) {
            const std::string range = words.at(i++);
            const auto dots = range.find("..");
            if (dots == std::string::npos) throw std::runtime_error("picture family without range: " + line);
            // For "1..3", first is 1 and last is 3; both ends belong to the family.
            entry.first = std::stoi(range.substr(0, dots));
            entry.last = std::stoi(range.substr(dots + 2));
            entry.family = true;
        }
        if (i >= words.size() || !parseSize(words[i++], entry.width, entry.height))
            throw std::runtime_error("picture line without size: " + line);
        for (; i < words.size(); ++i) {
            // "whole" is accepted only on a family, so on a single picture it counts as an unknown
            // flag.
            if (words[i] == "tileset") entry.tileset = true;
            else if (words[i] == "whole" && entry.family) entry.listedWhole = true;
            else throw std::runtime_error("unknown picture flag in: " + line);
        }
        result.push_back(entry);
    }
    return result;
}

std::vector<Picture> expandPictures(const std::vector<PictureLine>& lines) {
    std::vector<Picture> pictures;
    for (const auto& line : lines) {
        // The empty name has no picture behind it. Tileset pictures are kept here, although the
        // texture list leaves them out.
        if (line.emptyName) continue;
        if (!line.family) {
            pictures.push_back({line.pattern, line.width, line.height});
            continue;
        }
        for (int n = line.first; n <= line.last; ++n)
            pictures.push_back({formatName(line.pattern, n), line.width, line.height});
    }
    return pictures;
}

std::string textureList(const std::vector<PictureLine>& lines) {
    std::string list;
    for (const auto& line : lines) {
        if (line.emptyName) {
            // A lone separator adds an empty entry at this position in the list.
            list += "|";
            continue;
        }
        if (line.tileset) continue;
        if (!line.family) {
            list += line.pattern + "|";
            continue;
        }
        // With the range 1..3, an ordinary family lists frame 1 only, and one marked whole lists
        // 1, 2 and 3.
        const int last = line.listedWhole ? line.last : line.first;
        for (int n = line.first; n <= last; ++n) list += formatName(line.pattern, n) + "|";
    }
    return list;
}

void writePictures(OutputTree& tree, const std::vector<Picture>& pictures) {
    // The colour depends on the name alone, so the same manifest gives the same colours on every
    // run.
    for (const auto& p : pictures) tree.write(p.name, encodeFlatPng(p.width, p.height, colourForName(p.name)));
}

}  // namespace demo
