// Reads a level file written in the TMX layout of the game back into levels, for the check.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Levels.h"

namespace demo {

struct TilesetInfo {
    int firstGid = 0;
    int tileCount = 0;
    std::string image;
    int imageWidth = 0, imageHeight = 0;
};

struct ParsedLevelFile {
    bool ok = false;
    std::string error;
    std::vector<TilesetInfo> tilesets;
    std::map<int, std::map<std::string, std::string>> tileProps;  // by gid
    int objectGroups = 0;
    int layers = 0;
    std::vector<std::string> encodings;  // one per layer
    std::vector<Level> levels;
    std::vector<std::vector<std::string>> objectNames;  // per level, in order
};

// `decodeBase64` is used for Base64 layers (null: such layers fail the parse).
ParsedLevelFile readLevelFile(const std::string& xml, std::string (*decodeBase64)(const std::string&));

// Reads a point list as the game does: digits alternate x and y, "," skipped, "." ends.
std::vector<std::pair<int, int>> parsePoints(const std::string& text, bool& closed);
// Reads a number list: numbers ended by "," or "."; "." ends the list.
std::vector<int> parseNumbers(const std::string& text, bool& closed);

}  // namespace demo
