// Keyboard keys (the phone's back key) and accelerometer readings, delivered to listeners
// registered on nodes. The host, the desktop host and tests inject them between frames on the
// GL thread. A listener hears only while its node is running and not paused; a node that is
// destroyed or cleaned up loses its listeners (as with touch listeners).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefCounted.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Event.h"

namespace engine {

class Node;

// One accelerometer reading in g along the device's axes.
class Acceleration {
public:
    double x = 0, y = 0, z = 0;
    double timestamp = 0;  // seconds
};

enum class KeyCode { KEY_NONE, KEY_BACK, KEY_MENU, KEY_ENTER };

class KeyboardEvent : public Event {
public:
    KeyboardEvent(KeyCode key, bool pressed) : Event(Type::Custom), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

class AccelerationEvent : public Event {
public:
    explicit AccelerationEvent(const Acceleration& a) : Event(Type::Custom), acceleration_(a) {}
    Acceleration* getAcceleration() { return &acceleration_; }

private:
    Acceleration acceleration_;
};

class KeyboardListener : public RefCounted {
public:
    static KeyboardListener* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class AccelerationListener : public RefCounted {
public:
    static AccelerationListener* create();
    std::function<void(Acceleration*, Event*)> onAcceleration;
};

class DeviceEvents {
public:
    static DeviceEvents* getInstance();

    // Retains the listener; a listener already registered is refused.
    void addKeyboardListener(KeyboardListener* listener, Node* node);
    void addAccelerationListener(AccelerationListener* listener, Node* node);
    void removeListener(RefCounted* listener);
    void removeListenersFor(Node* node);
    // Listeners whose nodes are still alive and not cleaned up.
    std::size_t listenerCount();

    // In registration order.
    void dispatchKey(KeyCode key, bool pressed);
    // Readings arrive only while the accelerometer is on.
    void setAccelerometerEnabled(bool on) { accelerometer_ = on; }
    bool isAccelerometerEnabled() const { return accelerometer_; }
    void setAccelerometerInterval(double seconds) { interval_ = seconds; }
    double getAccelerometerInterval() const { return interval_; }
    void dispatchAcceleration(const Acceleration& acceleration);

    // Tests only: rebuilt from the defaults below (no listeners, accelerometer off, 60 Hz).
    void resetForTests();

private:
    struct Entry {
        RefPtr<RefCounted> listener;
        Node* node;
        std::string watchKey;
        bool keyboard;
    };
    DeviceEvents() = default;
    void add(RefCounted* listener, Node* node, bool keyboard);
    void prune();
    std::vector<Entry> live();

    std::vector<Entry> entries_;
    bool accelerometer_ = false;
    double interval_ = 1.0 / 60.0;
};

}  // namespace engine
