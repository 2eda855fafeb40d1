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

// The task kinds the game knows (1 star threshold to 5 bee); an object named "task" gives
// its "type_task" + 2.
constexpr int kFirstTaskKind = 1;
constexpr int kLastTaskKind = 5;

// The record of one object group, in object order. `defaultBackground` is the stored
// background used when the level names none. A "task" whose kind falls outside the game's
// kinds makes no task; `refusedTasks`, when given, is raised by one for each.
StructInformationGamePlay buildRecord(const std::vector<ObjectProperties>& objects, int defaultBackground,
                                      int* refusedTasks = nullptr);

}  // namespace levels
