// Runs its children one after another, driven through update(t) so an easing can wrap it.
// At time T = t * duration each child starts when T reaches its start, gets its local time,
// gets update(1) exactly once when its end is reached and is then stopped; the overshoot of
// a step carries into the next child, so instant children in a row all run in one step.
// A repeat-forever may be the last child: the sequence then never ends and hands its steps
// on to that child once it is reached.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/IntervalAction.h"
#include "engine/base/RefVector.h"

namespace engine {

class Sequence : public IntervalAction {
public:
    // Null (with a log line) when a child is null, or a never-ending child is not the last.
    static Sequence* create(const std::vector<Action*>& actions);
    template <typename... Rest>
    static Sequence* create(Action* first, Rest*... rest) {
        return create(std::vector<Action*>{first, rest...});
    }

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void start(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    bool isForever() const override { return forever_; }

    const RefVector<Action>& getActions() const { return actions_; }

private:
    bool initWithActions(const std::vector<Action*>& actions);

    RefVector<Action> actions_;
    std::vector<double> starts_;  // start time of each child
    bool forever_ = false;
    std::size_t current_ = 0;     // children before it have finished
    bool currentStarted_ = false;
    bool inForever_ = false;
};

}  // namespace engine
