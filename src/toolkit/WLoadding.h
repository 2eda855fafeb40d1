// The step loader: runs queued loading steps one per frame at most on the GL thread and reports
// a smoothed percentage, so a progress bar moves evenly however long each step takes. In step
// mode a step runs only when the loader is ready; in control mode only the owner (step()) makes
// it ready again.
#pragma once

#include "engine/actions/InstantActions.h"
#include "engine/base/RefCounted.h"
#include "engine/base/RefVector.h"

#include <functional>
#include <memory>

class WLoadding : public engine::RefCounted {
public:
    // State 2: progress with the shown percentage; state 1: finished, with 100.
    std::function<void(int state, float percent)> funcOnProgress;

    // Ready, not running, both modes off. Not autoreleased: the owner releases it.
    static WLoadding* create();
    ~WLoadding() override;

    void push_back(std::function<void()> step);
    // A step that loads a sprite-frame sheet (engine/sprite/SpriteSheet.h) with its picture
    // into the frame cache, or with only one name checks that picture with
    // WSupport::checkTextureCache(name, true).
    void push_back(const char* sheet, const char* texture);
    void enableStep(const bool& on) { stepMode_ = on; }
    void enableControl(const bool& on) { controlMode_ = on; }
    // Lets the next step run (step mode).
    void step() { ready_ = true; }
    // Finishes at once without steps; otherwise schedules the per-frame work.
    void start();
    // The step dispatch of one frame: posts the first step to the GL-thread queue (it runs at the
    // end of this frame's scheduling) and answers whether it did.
    bool updateProgress(float dt);
    // The per-frame work while scheduled.
    void update(float dt);

    unsigned int getTotal() const { return total_; }
    int getDone() const { return done_; }
    float getShown() const { return shown_; }
    bool isRunning() const { return running_; }

private:
    WLoadding();
    void runFirstStep();
    void finish();

    engine::RefVector<engine::CallFunc> steps_;
    unsigned int total_ = 0;
    int done_ = 0;
    float shown_ = 0.0f;
    bool ready_ = true;
    bool running_ = false;
    bool stepMode_ = false;
    bool controlMode_ = false;
    // Posted steps hold only a weak reference to this token, which dies with the loader, so a
    // step posted before the loader was released does nothing.
    std::shared_ptr<WLoadding*> token_;
};
