// Runs its children together from T = 0, each with its own local time, each finishing at its
// own duration; lasts as long as the longest.
#pragma once

#include <vector>

#include "engine/actions/IntervalAction.h"
#include "engine/base/RefVector.h"

namespace engine {

class Spawn : public IntervalAction {
public:
    // Null (with a log line) when a child is null or never ends.
    static Spawn* create(const std::vector<Action*>& actions);
    template <typename... Rest>
    static Spawn* create(Action* first, Rest*... rest) {
        return create(std::vector<Action*>{first, rest...});
    }

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void start(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    bool initWithActions(const std::vector<Action*>& actions);

    RefVector<Action> actions_;
    std::vector<bool> finished_;
};

}  // namespace engine
