// Repetition: n runs of an action (restarted at each cycle boundary), or runs forever.
#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Repeat : public IntervalAction {
public:
    // Duration n * d; all n runs happen in one step when d is 0. Null (with a log line) for a
    // null or never-ending inner action.
    static Repeat* create(Action* action, unsigned int times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void start(Node* target) override;
    void stop() override;
    void update(float t) override;

    Action* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<Action> inner_;
    unsigned int times_ = 0;
    unsigned int completed_ = 0;
    bool innerStarted_ = false;
};

// Never done. When the inner action ends inside a step it is restarted at once and given the
// leftover time, so cycles do not drift; a 0-duration inner action runs once per step.
class RepeatForever : public Action {
public:
    // Null (with a log line) for a null or never-ending inner action.
    static RepeatForever* create(Action* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override { return nullptr; }
    void start(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    bool isForever() const override { return true; }

    Action* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<Action> inner_;
    double cycleElapsed_ = 0.0;
    bool firstTick_ = true;
};

}  // namespace engine
