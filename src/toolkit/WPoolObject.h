// Mix-in carried by every pooled node class: routes enter and exit to the base node's
// own sequences and lets a node give itself (and its pooled subtree) back to the pools.
#pragma once

namespace engine {
class Node;
}

class WPoolObject {
public:
    WPoolObject() = default;
    // The cached node is the object's own and never travels with a copy.
    WPoolObject(const WPoolObject&) {}
    WPoolObject& operator=(const WPoolObject&) { return *this; }
    virtual ~WPoolObject() = default;

    // Same names and signatures as the engine node's enter and exit: a class deriving from
    // both the node and this mix-in overrides the two with one declaration.
    virtual void onEnter();
    virtual void onExit();
    // Gives the node and every pooled node under it back to the pools.
    virtual void onClear();

protected:
    engine::Node* poolNode();

private:
    // The node this mix-in is part of, found once: every enter and exit asks for it, and a
    // cross-cast through the class tree costs more than the base sequence it leads to.
    engine::Node* node_ = nullptr;
};
