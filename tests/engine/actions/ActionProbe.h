// An interval action that records the progress values it receives, for timing tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/actions/IntervalAction.h"
#include "engine/director/Director.h"

namespace testsupport {

struct ProbeLog {
    std::vector<float> updates;             // every t received
    std::vector<std::uint64_t> completions;  // frame numbers of each update(1)
};

class Probe : public engine::IntervalAction {
public:
    static Probe* create(float duration, ProbeLog* log) {
        auto* probe = new Probe();
        probe->initWithDuration(duration);
        probe->log_ = log;
        probe->autorelease();
        return probe;
    }
    Probe* clone() const override { return create(duration_, log_); }
    void update(float t) override {
        if (!target_) return;
        log_->updates.push_back(t);
        if (t == 1.0f) log_->completions.push_back(engine::Director::getInstance()->getTotalFrames());
    }

private:
    ProbeLog* log_ = nullptr;
};

}  // namespace testsupport
