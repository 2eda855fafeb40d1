// Base of every timed or instant action run on a node by the action manager.
#pragma once

#include "engine/base/RefCounted.h"

namespace engine {

class Node;

class Action : public RefCounted {
public:
    static constexpr int INVALID_TAG = -1;
    // Times within this many seconds of each other count as reached.
    static constexpr double TIME_TOLERANCE = 1e-6;

    // A fresh action with the same parameters.
    virtual Action* clone() const = 0;
    // The opposite action, or null when the action has none.
    virtual Action* reverse() const { return nullptr; }

    // Binds the action to its target and resets its progress.
    virtual void start(Node* target);
    // Unbinds the target; update() then does nothing.
    virtual void stop();
    // Advances by one frame of dt.
    virtual void step(float dt);
    // Applies progress t (0 to 1, easings may leave that range).
    virtual void update(float t);
    virtual bool isDone() const;
    virtual float getDuration() const { return 0.0f; }
    // True for actions that never end (repeat-forever, or a sequence ending in one).
    virtual bool isForever() const { return false; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    // Changes on every start and stop, so a composite can tell after calling a child whether
    // it was stopped (or stopped and run again) from inside that call.
    unsigned int runId_ = 0;

private:
    friend class ActionManager;
    int tag_ = INVALID_TAG;
    bool managed_ = false;  // currently registered with the action manager
};

}  // namespace engine
