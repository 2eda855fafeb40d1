// Turns the objects of one level's object group into the level's record. The objects come
// from the tile-map reader as text property maps; everything here is plain data work.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "state/StructInformationGamePlay.h"

namespace levels {

using ObjectProperties = std::map<std::string, std::string>;

// Hint cells: every character but "," and "." is one digit value, taken alternately as x and y;
// "." ends the list. A list without its closing "." ends with the text.
std::vector<LevelPoint> parsePointList(const std::string& text);
// Decimal numbers, each ended by "," or "."; "." ends the list; a last number without its
// closing "." is kept.
std::vector<int> parseNumberList(const std::string& text);

// The record of one object group, in object order. `defaultBackground` is the stored
// background used when the level names none.
StructInformationGamePlay buildRecord(const std::vector<ObjectProperties>& objects, int defaultBackground);

}  // namespace levels
