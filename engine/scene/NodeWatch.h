// Lets a service keep a plain pointer to a node without owning it: watch() leaves a timer that
// never fires on the node, and the node loses it when it is destroyed or cleaned up (removal
// with clean-up, a pool reset), exactly when its touch listeners go too. isWatched() asks the
// scheduler by address only, so it never touches a destroyed node.
#pragma once

#include <string>

namespace engine {

class Node;

class NodeWatch {
public:
    // A key unique for the run (a node made later at the same address is never mistaken).
    static std::string watch(Node* node);
    static bool isWatched(const Node* node, const std::string& key);
    static void unwatch(Node* node, const std::string& key);
};

}  // namespace engine
