/*
 * Keeps a node's touch listener registered with the director's event dispatcher. The listen
 * templates first call a prepare method, which drops the other kind of listener, and set callbacks
 * and call add only when it returns true. Dropping takes a listener out of the dispatcher before
 * its reference is released.
 */
#include "toolkit/TouchListeners.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"

namespace {

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

template <class Listener>
void drop(engine::RefPtr<Listener>& listener) {
    if (listener) {
        dispatcher()->removeListener(listener.get());
        listener.reset();
    }
}

}  // namespace

TouchListeners::~TouchListeners() {
    removeAll();
}

bool TouchListeners::prepareOneByOne() {
    drop(allAtOnce_);
    // False tells the caller to leave the existing listener's callbacks and registration alone.
    if (oneByOne_) {
        return false;
    }
    oneByOne_ = engine::OneByOneTouchListener::create();
    return oneByOne_ != nullptr;
}

bool TouchListeners::prepareAllAtOnce() {
    drop(oneByOne_);
    if (allAtOnce_) {
        return false;
    }
    allAtOnce_ = engine::AllAtOnceTouchListener::create();
    return allAtOnce_ != nullptr;
}

void TouchListeners::add(engine::EventListener* listener, engine::Node* owner) {
    dispatcher()->addListener(listener, owner);
}

void TouchListeners::removeAll() {
    drop(oneByOne_);
    drop(allAtOnce_);
}
