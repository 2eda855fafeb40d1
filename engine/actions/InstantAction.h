// A zero-duration action: its step calls update(1), which calls execute(); done after its
// first step.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class InstantAction : public Action {
public:
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return true; }
    // The action's effect; runs only while the action has a target.
    virtual void execute() {}

protected:
    InstantAction() = default;
};

}  // namespace engine
