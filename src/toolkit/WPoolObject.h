// Mix-in carried by every pooled node class: routes enter and exit to the base node's
// own sequences and lets a node give itself (and its pooled subtree) back to the pools.
#pragma once

namespace engine {
class Node;
}

class WPoolObject {
public:
    virtual ~WPoolObject() = default;

    // Same names and signatures as the engine node's enter and exit: a class deriving from
    // both the node and this mix-in overrides the two with one declaration.
    virtual void onEnter();
    virtual void onExit();
    // Gives the node and every pooled node under it back to the pools.
    virtual void onClear();

protected:
    engine::Node* poolNode();
};
