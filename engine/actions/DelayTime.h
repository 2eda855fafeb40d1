// Waits for its duration and changes nothing.
#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

class DelayTime : public IntervalAction {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }
    void update(float t) override;
};

}  // namespace engine
