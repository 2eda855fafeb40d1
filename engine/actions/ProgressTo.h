// Drives the percentage of a progress display from its value at start to a target percent.
// Targets take part by implementing PercentageTarget (the progress timer does); on any other
// node the action does nothing and logs once.
#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;
};

class ProgressTo : public IntervalAction {
public:
    static ProgressTo* create(float duration, float percent);
    ProgressTo* clone() const override;
    void start(Node* target) override;
    void update(float t) override;

private:
    float to_ = 0.0f;
    float from_ = 0.0f;
    PercentageTarget* progress_ = nullptr;
};

}  // namespace engine
