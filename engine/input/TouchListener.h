// Touch listeners registered on a node with the event dispatcher.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/RefCounted.h"

namespace engine {

class Event;
class Node;
class Touch;

class EventListener : public RefCounted {
public:
    enum class Kind { TouchOneByOne, TouchAllAtOnce };
    Kind getKind() const { return kind_; }
    Node* getNode() const { return node_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;
    Kind kind_;
    Node* node_ = nullptr;
    bool registered_ = false;
};

// Touches one at a time: a began that returns true claims the touch; the claimer then gets
// its moved, ended or cancelled. A claimer that swallows ends the began's propagation.
class OneByOneTouchListener : public EventListener {
public:
    static OneByOneTouchListener* create();
    OneByOneTouchListener() : EventListener(Kind::TouchOneByOne) {}

    std::function<bool(Touch*, Event*)> onBegan;
    std::function<void(Touch*, Event*)> onMoved;
    std::function<void(Touch*, Event*)> onEnded;
    std::function<void(Touch*, Event*)> onCancelled;

    // Off at creation.
    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

private:
    bool swallowTouches_ = false;
};

// Every touch no swallowing listener claimed, as lists.
class AllAtOnceTouchListener : public EventListener {
public:
    using Callback = std::function<void(const std::vector<Touch*>&, Event*)>;
    static AllAtOnceTouchListener* create();
    AllAtOnceTouchListener() : EventListener(Kind::TouchAllAtOnce) {}

    Callback onTouchesBegan;
    Callback onTouchesMoved;
    Callback onTouchesEnded;
    Callback onTouchesCancelled;
};

}  // namespace engine
