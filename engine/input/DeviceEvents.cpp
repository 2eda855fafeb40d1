/*
 * Delivers key and accelerometer events to listeners tied to nodes, keeping both kinds in one list
 * told apart by a flag. A node is held as a plain pointer with a watch key, and its entry counts
 * only while NodeWatch still knows that pair. Adding, removing, counting and dispatching prune
 * dead entries first; a dispatch then walks a copy and tests each entry again before its callback.
 */
#include "engine/input/DeviceEvents.h"
#include "engine/base/Creation.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeWatch.h"

namespace engine {

KeyboardListener* KeyboardListener::create() {
    auto* l = new (std::nothrow) KeyboardListener();
    return autoreleasedOrNull(l, l != nullptr);
}

AccelerationListener* AccelerationListener::create() {
    auto* l = new (std::nothrow) AccelerationListener();
    return autoreleasedOrNull(l, l != nullptr);
}

DeviceEvents* DeviceEvents::getInstance() {
    static DeviceEvents* instance = new DeviceEvents();
    return instance;
}

void DeviceEvents::add(RefCounted* listener, Node* node, bool keyboard) {
    if (!listener || !node) {
        log("DeviceEvents: null listener or node refused");
        return;
    }
    // Pruning before the duplicate check lets a listener whose old node is gone be registered
    // again.
    prune();
    for (const Entry& e : entries_) {
        if (e.listener.get() == listener) {
            log("DeviceEvents: listener already registered");
            return;
        }
    }
    entries_.push_back(Entry{RefPtr<RefCounted>(listener), node, NodeWatch::watch(node), keyboard});
}

void DeviceEvents::addKeyboardListener(KeyboardListener* listener, Node* node) {
    add(listener, node, true);
}

void DeviceEvents::addAccelerationListener(AccelerationListener* listener, Node* node) {
    add(listener, node, false);
}

void DeviceEvents::prune() {
    // The watch is tested without touching the node, since the pointer may be to one already
    // destroyed.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !NodeWatch::isWatched(e.node, e.watchKey); }),
                   entries_.end());
}

void DeviceEvents::removeListener(RefCounted* listener) {
    prune();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->listener.get() != listener) continue;
        // Comes before the erase, which destroys the key it needs.
        NodeWatch::unwatch(it->node, it->watchKey);
        entries_.erase(it);
        return;
    }
}

void DeviceEvents::removeListenersFor(Node* node) {
    prune();
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->node == node) {
            NodeWatch::unwatch(it->node, it->watchKey);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t DeviceEvents::listenerCount() {
    prune();
    return entries_.size();
}

std::vector<DeviceEvents::Entry> DeviceEvents::live() {
    prune();
    // The copy retains the listeners, so one removed by a handler stays valid until the dispatch
    // ends; one added by a handler waits for the next event.
    return entries_;
}

void DeviceEvents::dispatchKey(KeyCode key, bool pressed) {
    KeyboardEvent event(key, pressed);
    for (const Entry& e : live()) {
        // A listener may remove others (or their nodes) while this runs.
        if (!e.keyboard || !NodeWatch::isWatched(e.node, e.watchKey)) continue;
        if (!e.node->isRunning() || e.node->isPaused()) continue;
        RefPtr<Node> hold(e.node);
        // The keyboard flag set in the typed add method is what makes this cast valid.
        auto* listener = static_cast<KeyboardListener*>(e.listener.get());
        // A copy, so a handler may replace or clear its own callback while it runs.
        auto fn = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (fn) fn(key, &event);
    }
}

void DeviceEvents::dispatchAcceleration(const Acceleration& acceleration) {
    // Tested once per reading: switching off inside a handler still lets this reading reach the
    // remaining listeners.
    if (!accelerometer_) return;
    AccelerationEvent event(acceleration);
    for (const Entry& e : live()) {
        if (e.keyboard || !NodeWatch::isWatched(e.node, e.watchKey)) continue;
        if (!e.node->isRunning() || e.node->isPaused()) continue;
        RefPtr<Node> hold(e.node);
        auto fn = static_cast<AccelerationListener*>(e.listener.get())->onAcceleration;
        // Listeners share a pointer into one event, so a change made to the reading by one is seen
        // by the next.
        if (fn) fn(event.getAcceleration(), &event);
    }
}

void DeviceEvents::resetForTests() { *this = DeviceEvents(); }

}  // namespace engine
