// Timed actions the game adds to the engine's set: a rolling number on a label, parabolic hops
// that add their motion to whatever else moves the node, straight moves that can report points
// instead of moving, and a last step that gives a node back to the pools.
#pragma once

#include <functional>

#include "engine/actions/InstantAction.h"
#include "engine/actions/IntervalAction.h"
#include "engine/math/Vec2.h"

// Counts a label's number from `from` to `to`: the text and the tag both hold the value shown.
// No first tick: the first frame already moves by one frame's time, so it ends one frame before
// an engine action of the same duration. A target that is not a label is left alone.
class ScoreJumpTo : public engine::IntervalAction {
public:
    static ScoreJumpTo* create(float duration, int from, int to);

    ScoreJumpTo* clone() const override;
    void start(engine::Node* target) override;
    void step(float dt) override;
    void update(float t) override;

protected:
    ScoreJumpTo() = default;
    int from = 0;
    int to = 0;
};

// Hops along `delta`; other motion of the node during the action is kept. With `rotate` the
// node's +Y axis points back along its path.
class JumpByCustom : public engine::IntervalAction {
public:
    // Null for a negative jump count.
    static JumpByCustom* create(float duration, const engine::Vec2& delta, float height, int jumps, bool rotate);

    JumpByCustom* clone() const override;
    JumpByCustom* reverse() const override;
    void start(engine::Node* target) override;
    void update(float t) override;

protected:
    JumpByCustom() = default;
    bool initJump(float duration, const engine::Vec2& delta, float height, int jumps, bool rotate);

    engine::Vec2 startPosition;
    engine::Vec2 delta;
    float height = 0.0f;
    int jumps = 0;
    engine::Vec2 previousPosition;
    bool rotate = false;
};

class JumpToCustom : public JumpByCustom {
public:
    static JumpToCustom* create(float duration, const engine::Vec2& endPosition, float height, int jumps,
                                bool rotate);

    JumpToCustom* clone() const override;
    // No reverse: the end point is absolute.
    JumpToCustom* reverse() const override { return nullptr; }
    void start(engine::Node* target) override;

protected:
    JumpToCustom() = default;
    engine::Vec2 endPosition;
};

// A straight move by `delta` that keeps other motion of the node. With a move hook the node
// stays put and the hook receives each point of the path instead. A WSprite target moves
// through WSprite::setPosition (so it turns when auto-rotating), any other node through its own.
class MoveByCustom : public engine::IntervalAction {
public:
    static MoveByCustom* create(float duration, const engine::Vec2& delta, std::function<void(engine::Vec2)> onMove);

    MoveByCustom* clone() const override;
    void start(engine::Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isFinished() const { return finished; }

protected:
    MoveByCustom() = default;
    void place(const engine::Vec2& point);

    engine::Vec2 delta;
    engine::Vec2 startPosition;
    engine::Vec2 previousPosition;
    bool finished = false;
    std::function<void(engine::Vec2)> funcOnMove;
};

class MoveToCustom : public MoveByCustom {
public:
    static MoveToCustom* create(float duration, const engine::Vec2& endPosition,
                                std::function<void(engine::Vec2)> onMove);

    MoveToCustom* clone() const override;
    void start(engine::Node* target) override;

protected:
    MoveToCustom() = default;
    engine::Vec2 endPosition;
};

// Gives its target (and the pooled nodes under it) back to the pools, once, so a sequence can
// end by returning its node. The pool's reset stops the sequence running this action.
class AutoCleanObject : public engine::InstantAction {
public:
    static AutoCleanObject* create();

    AutoCleanObject* clone() const override;
    void update(float t) override;
    void execute() override;

protected:
    AutoCleanObject() = default;

private:
    bool cleaned = false;
};
