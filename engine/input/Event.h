// Input events delivered to listeners.
#pragma once

#include <vector>

namespace engine {

class Touch;

class Event {
public:
    // Key and acceleration events both use Custom, so the type alone does not tell them apart.
    enum class Type { Touch, Custom };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }

private:
    Type type_;
};

// Holds plain pointers without retaining them: the sender keeps the touches alive during the
// callbacks, and a handler that needs one later must retain it.
class TouchEvent : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };
    TouchEvent(EventCode code, std::vector<Touch*> touches)
        : Event(Type::Touch), code_(code), touches_(std::move(touches)) {}
    EventCode getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    EventCode code_;
    std::vector<Touch*> touches_;
};

}  // namespace engine
