// The non-picture content of the demo data: sounds, the text table, skeletons and fonts.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Util.h"

namespace demo {

// Names of a manifest of names and "%d" patterns with ranges (the sound list).
std::vector<std::string> expandNameManifest(const std::filesystem::path& file);
// One MPEG-1 layer III frame header followed by zero bytes: a frame of silence.
std::string silentMp3();

struct TextEntry {
    std::string key, text;
    bool crlf = false;
};
std::vector<TextEntry> readTextSource(const std::filesystem::path& file);
// Keys of the key manifest, with whether each is a one-number format.
std::vector<std::pair<std::string, bool>> readTextKeys(const std::filesystem::path& file);
// "strings.data": the preamble line, then one "key|text|" pair per line.
std::string writeTextTable(const std::vector<TextEntry>& entries);
// The table as the game reads it: everything up to the first "|" is the preamble, then
// alternating keys and texts; a line break right after a pair's closing "|" (or the
// preamble's) is dropped.

struct SkeletonAnimation {
    std::string name;
    double seconds = 0;
    std::string event;  // "" for none
    double eventTime = 0;
};
struct SkeletonSpec {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::string> skins;
    std::vector<SkeletonAnimation> animations;
};
std::vector<SkeletonSpec> readSkeletonManifest(const std::filesystem::path& file);
void writeSkeletons(OutputTree& tree, const std::vector<SkeletonSpec>& skeletons);
// The page picture an atlas names: the skeleton's base name with ".png", in its folder.
std::string skeletonPage(const std::string& name);

struct FontSpec {
    bool trueType = false;
    std::string name;    // the name in the data
    std::string source;  // package face (TrueType) or the TrueType font rendered from
    int pixelSize = 0;
};
std::vector<FontSpec> readFontManifest(const std::filesystem::path& file);
// Copies the TrueType faces from `fontFolder` (where the package's faces live) with the licence,
// then renders every bitmap font from the copied faces.
void writeFonts(OutputTree& tree, const std::vector<FontSpec>& fonts, const std::filesystem::path& fontFolder,
                const std::filesystem::path& licence);

}  // namespace demo
