// Small node and object fixtures shared by the engine tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefCounted.h"
#include "engine/scene/Node.h"

namespace enginetest {

// Records its own destruction.
class Tracked : public engine::RefCounted {
public:
    explicit Tracked(std::function<void()> onDestroy) : onDestroy_(std::move(onDestroy)) {}
    ~Tracked() override {
        if (onDestroy_) onDestroy_();
    }

private:
    std::function<void()> onDestroy_;
};

// Counts enters and exits and can report its destruction.
class CountingNode : public engine::Node {
public:
    static CountingNode* create() {
        auto* node = new CountingNode();
        node->init();
        node->autorelease();
        return node;
    }
    ~CountingNode() override {
        if (destroyed) *destroyed = true;
    }
    void onEnter() override {
        ++enters;
        Node::onEnter();
    }
    void onExit() override {
        ++exits;
        Node::onExit();
    }
    int enters = 0;
    int exits = 0;
    bool* destroyed = nullptr;
};

}  // namespace enginetest
