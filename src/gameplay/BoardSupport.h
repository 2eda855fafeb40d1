// Small helpers the board objects and the level scene share: picture names from printf-style
// formats, and giving a node back to its pool exactly once.
#pragma once

#include <string>

namespace engine {
class Node;
}

// The text of a printf-style format with its arguments, e.g. a picture name.
std::string formatName(const char* format, ...) __attribute__((format(printf, 1, 2)));
// `format` holding "%d" placeholders filled in order (extra placeholders are left as they are),
// for formats that are data rather than literals.
std::string fillNumbers(const std::string& format, std::initializer_list<int> values);

// Gives `node` and its pooled subtree back to the pools; nothing for null or a node that is
// already parked, so a node reachable twice is still given back once.
void giveBackToPool(engine::Node* node);
