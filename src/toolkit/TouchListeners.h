// The touch listeners of one node: at most one one-by-one or one all-at-once listener, added to
// the engine dispatcher for that node and removed with this holder. Scenes and sprites share it.
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/TouchListener.h"

namespace engine {
class Node;
}

class TouchListeners {
public:
    TouchListeners() = default;
    TouchListeners(const TouchListeners&) = delete;
    TouchListeners& operator=(const TouchListeners&) = delete;
    ~TouchListeners();

    // Drops an all-at-once listener and adds a one-by-one one that forwards to `owner`'s
    // onTouchBegan, onTouchMoved and onTouchEnded, and a cancel to `onCancelled`. A one-by-one
    // listener already there is kept as it is (swallowing included).
    template <class Owner>
    void listenOneByOne(Owner* owner, bool swallow, void (Owner::*onCancelled)(engine::Touch*, engine::Event*));

    // Drops a one-by-one listener and adds an all-at-once one that forwards to `owner`'s
    // onTouchesBegan, onTouchesMoved and onTouchesEnded; a cancel goes to onTouchesEnded when
    // `cancelAsEnded`, else nowhere. An all-at-once listener already there is kept.
    template <class Owner>
    void listenAllAtOnce(Owner* owner, bool cancelAsEnded);

    void removeAll();
    bool any() const { return oneByOne_ || allAtOnce_; }
    engine::OneByOneTouchListener* oneByOne() const { return oneByOne_.get(); }

private:
    // True when a new one-by-one listener is to be made.
    bool prepareOneByOne();
    bool prepareAllAtOnce();
    void add(engine::EventListener* listener, engine::Node* owner);

    engine::RefPtr<engine::OneByOneTouchListener> oneByOne_;
    engine::RefPtr<engine::AllAtOnceTouchListener> allAtOnce_;
};

template <class Owner>
void TouchListeners::listenOneByOne(Owner* owner, bool swallow,
                                    void (Owner::*onCancelled)(engine::Touch*, engine::Event*)) {
    if (!prepareOneByOne()) {
        return;
    }
    engine::OneByOneTouchListener* listener = oneByOne_.get();
    listener->onBegan = [owner](engine::Touch* t, engine::Event* e) { return owner->onTouchBegan(t, e); };
    listener->onMoved = [owner](engine::Touch* t, engine::Event* e) { owner->onTouchMoved(t, e); };
    listener->onEnded = [owner](engine::Touch* t, engine::Event* e) { owner->onTouchEnded(t, e); };
    listener->onCancelled = [owner, onCancelled](engine::Touch* t, engine::Event* e) { (owner->*onCancelled)(t, e); };
    listener->setSwallowTouches(swallow);
    add(listener, owner);
}

template <class Owner>
void TouchListeners::listenAllAtOnce(Owner* owner, bool cancelAsEnded) {
    if (!prepareAllAtOnce()) {
        return;
    }
    using Touches = std::vector<engine::Touch*>;
    engine::AllAtOnceTouchListener* listener = allAtOnce_.get();
    listener->onTouchesBegan = [owner](const Touches& touches, engine::Event* e) { owner->onTouchesBegan(touches, e); };
    listener->onTouchesMoved = [owner](const Touches& touches, engine::Event* e) { owner->onTouchesMoved(touches, e); };
    listener->onTouchesEnded = [owner](const Touches& touches, engine::Event* e) { owner->onTouchesEnded(touches, e); };
    if (cancelAsEnded) {
        listener->onTouchesCancelled = listener->onTouchesEnded;
    }
    add(listener, owner);
}
