/*
 * Spreads queued loading steps over frames and reports their progress. start() schedules update(),
 * which first asks updateProgress() to post a step to the GL thread; only in a frame that posts
 * none does it ease the shown percentage and test for the end. runFirstStep() shortens the queue
 * and raises the done count that update() reads. Queue the steps before start(), which takes the
 * total.
 */
#include "toolkit/WLoadding.h"

#include <cmath>
#include <new>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/sprite/SpriteSheet.h"
#include "toolkit/WSupport.h"

namespace {

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

}  // namespace

WLoadding* WLoadding::create() { return new (std::nothrow) WLoadding(); }

WLoadding::WLoadding() : token_(std::make_shared<WLoadding*>(this)) {}

WLoadding::~WLoadding() {
    token_.reset();
    // The scheduled lambda holds a bare `this`, so it must be gone before the object is.
    scheduler()->unscheduleAll(this);
}

void WLoadding::push_back(std::function<void()> step) { steps_.push_back(engine::CallFunc::create(std::move(step))); }

void WLoadding::start() {
    if (steps_.empty()) {
        running_ = false;
        if (funcOnProgress) {
            funcOnProgress(1, 100.0f);
        }
        return;
    }
    running_ = true;
    scheduler()->scheduleEveryFrame(this, [this](float dt) { update(dt); }, 0, false);
    total_ = static_cast<unsigned int>(steps_.size());
    done_ = 0;
    shown_ = 0.0f;
}

bool WLoadding::updateProgress(float /*dt*/) {
    if (steps_.empty()) {
        return false;
    }
    if (stepMode_) {
        if (!ready_) {
            return false;
        }
        // Posting uses up the ready flag, so in step mode the next step waits until update() or
        // step() sets it again.
        ready_ = false;
    }
    std::weak_ptr<WLoadding*> weak = token_;
    scheduler()->postToGLThread([weak]() {
        if (const auto alive = weak.lock()) {
            (*alive)->runFirstStep();
        }
    });
    return true;
}

void WLoadding::runFirstStep() {
    if (steps_.empty()) {
        return;
    }
    // A step may release the loader's last owner; stay alive until the count is updated.
    const engine::RefPtr<WLoadding> keep(this);
    // The step is held and later erased by object, not by index, so it stays valid and the right
    // one goes even if running it changes the queue.
    const engine::RefPtr<engine::CallFunc> first(steps_.at(0));
    first->execute();
    steps_.eraseObject(first.get());
    ++done_;
}

void WLoadding::update(float dt) {
    if (updateProgress(dt) || !running_) {
        return;
    }
    if (total_ != 0) {
        const float target = static_cast<float>(done_ * 100.0 / total_);
        // Each pass closes a fifth of the gap: with 2 of 4 steps done the target is 50, and from 0
        // the shown value goes to 10, then 18, then 24.4.
        shown_ += static_cast<float>((target - shown_) / 5.0);
        if (funcOnProgress) {
            funcOnProgress(2, shown_);
        }
        if (std::fabs(target - shown_) < 0.2f && !controlMode_ && !ready_) {
            ready_ = true;
        }
        // The easing only creeps towards 100, so passing 99 counts as arrived; from 0 with all
        // steps done that takes 21 passes.
        if (!(static_cast<unsigned int>(done_) == total_ && shown_ > 99.0f)) {
            return;
        }
    }
    finish();
}

void WLoadding::finish() {
    if (funcOnProgress) {
        funcOnProgress(1, 100.0f);
    }
    running_ = false;
    scheduler()->unscheduleAll(this);
}

void WLoadding::push_back(const char* sheet, const char* texture) {
    // The names are copied because the step runs later, when the caller's pointers may no longer
    // be valid.
    const std::string first = sheet ? sheet : "";
    const std::string second = texture ? texture : "";
    if (second.empty()) {
        push_back([first] { WSupport::checkTextureCache(first, true); });
    } else {
        push_back([first, second] { engine::loadSpriteSheet(first, second); });
    }
}
