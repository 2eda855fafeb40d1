// Names from the leaderboard as the boxes show them: at most nine characters, then "..".
#pragma once

#include <string>

// A name of more than `characters` UTF-8 characters loses its last byte until it counts that
// many, then gets ".."; shorter names stay whole.
std::string shortLeaderName(std::string name, int characters = 9);
