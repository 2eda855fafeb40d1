// The instant actions: call a function, show, hide, place.
#pragma once

#include <functional>

#include "engine/actions/InstantAction.h"
#include "engine/math/Vec2.h"

namespace engine {

// Calls a copy of its function, so the action may be released from inside it.
class CallFunc : public InstantAction {
public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }
    void execute() override;

private:
    std::function<void()> function_;
};

class Show : public InstantAction {
public:
    static Show* create();
    Show* clone() const override;
    Action* reverse() const override;
    void execute() override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    Hide* clone() const override;
    Action* reverse() const override;
    void execute() override;
};

// Sets the position through the virtual setPosition.
class Place : public InstantAction {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void execute() override;

private:
    Vec2 position_;
};

}  // namespace engine
