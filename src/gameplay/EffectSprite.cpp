/*
 * Runs a pooled effect sprite, from picking its frames to reporting its end and leaving the effect
 * that started it. Family, level and step together choose both the picture names and the timing,
 * so they have to be set before a picture is shown or played. Parent and child are tied in two
 * directions: the group holds counted references to its children, while a child points back
 * without one. A reset undoes both directions so that no pointer to a recycled effect remains.
 * Group state and visibility also tell the caller whether child effects are still pending.
 */
#include "gameplay/EffectSprite.h"

#include <new>

#include "engine/actions/Actions.h"
#include "engine/sprite/Animate.h"
#include "gameplay/BoardSupport.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSupport.h"

EffectSprite* EffectSprite::createEffect(int id) {
    auto* effect = dynamic_cast<EffectSprite*>(WPoolManager::getInstance()->getObject(WPoolManager::EFFECT_SPRITE));
    if (effect == nullptr) {
        return nullptr;
    }
    effect->initEffect(id);
    effect->autorelease();
    return effect;
}

EffectSprite* EffectSprite::newForPool() {
    return new (std::nothrow) EffectSprite();
}

EffectSprite::EffectSprite() = default;
EffectSprite::~EffectSprite() = default;

// Prepares the basic fields only. The group, the end callback and the destination are not touched
// here and rely on the reset that ran when the effect was last given back.
bool EffectSprite::initEffect(int value) {
    engine::Sprite::init();
    inArrayPool = false;
    effectParent = nullptr;
    dataObject.reset();
    dataObjectEnd.reset();
    active = false;
    actived = false;
    destroyed = false;
    clearTexture();
    level = 1;
    step = 1;
    id = value;
    delay = 0.0f;
    direction = engine::Vec2();
    return true;
}

void EffectSprite::resetEffectFields() {
    // A finished child only leaves its parent's group: the parent is still on the board and
    // holds a busy count of its own, so it is never given back from here.
    EffectSprite* parent = effectParent;
    effectParent = nullptr;
    // The parent's group may hold the last reference to this effect, so this one keeps it alive
    // for the rest of the method. effectParent is already null by then, so a nested reset would
    // not leave the group twice.
    const engine::RefPtr<EffectSprite> self(this);
    if (parent != nullptr) {
        parent->removeGroupEffect(this);
    }
    dataObject.reset();
    dataObjectEnd.reset();
    destination.reset();
    objectEffect.reset();
    objectPositions.clear();
    const engine::RefVector<EffectSprite> members = groupEffects;
    groupEffects.clear();
    for (EffectSprite* member : members) {
        // The back pointer holds no reference and would go stale once this effect is reused. A
        // member that has since been given another parent keeps it. Members are released from the
        // group but not given back to the pool here.
        if (member->effectParent == this) {
            member->effectParent = nullptr;
        }
    }
    funcOnEnd = nullptr;
    active = false;
    actived = false;
    destroyed = false;
    activated_ = false;
    level = 1;
    step = 1;
    id = 0;
    type = 0;
    delay = 0.0f;
    direction = engine::Vec2();
    startPosition = engine::Vec2();
}

void EffectSprite::resetContent() {
    // Leaves the parent's group and drops all links before the base sprite is reset.
    resetEffectFields();
    WSprite::resetContent();
}

engine::Vec2 EffectSprite::getDirection() const { return direction; }
void EffectSprite::setDirection(engine::Vec2 value) { direction = value; }
int EffectSprite::getLevel() const { return level; }
void EffectSprite::setLevel(int value) { level = value; }
int EffectSprite::getType() const { return type; }
void EffectSprite::setType(int value) { type = value; }
engine::Vec2 EffectSprite::getStartPosition() const { return startPosition; }
void EffectSprite::setStartPosition(engine::Vec2 value) { startPosition = value; }
float EffectSprite::getDelay() const { return delay; }
void EffectSprite::setDelay(float value) { delay = value; }
EffectSprite* EffectSprite::getEffectParent() const { return effectParent; }
void EffectSprite::setEffectParent(EffectSprite* parent) { effectParent = parent; }
engine::RefCounted* EffectSprite::getDataObject() const { return dataObject.get(); }
void EffectSprite::setDataObject(engine::RefCounted* object) { dataObject = object; }
engine::RefCounted* EffectSprite::getDataObjectEnd() const { return dataObjectEnd.get(); }
void EffectSprite::setDataObjectEnd(engine::RefCounted* object) { dataObjectEnd = object; }
engine::RefCounted* EffectSprite::getDestination() const { return destination.get(); }
void EffectSprite::setDestination(engine::RefCounted* object) { destination = object; }

void EffectSprite::defaultSprite() {
    // Family 2 at level 1, step 2 shows "effect2_1_2_1.png". The frame number is passed as text
    // because showEffect() uses the same pattern with a placeholder in that position.
    setFrame(formatName("effect%d_%d_%d_%s.png", id, level, step, "1"), true);
}

// Combinations without a row keep the defaults of no frames, 0.1 seconds and no wait; family 1 at
// level 2, step 1 is one of them. Level and step are ignored for families 4 and 6, and level is
// ignored for families 2 and 5.
EffectSprite::FramePlan EffectSprite::framePlan(int id, int level, int step) {
    FramePlan plan;
    auto set = [&plan](int frames, float secondsPerFrame, float wait) {
        plan.frames = frames;
        plan.secondsPerFrame = secondsPerFrame;
        plan.wait = wait;
    };
    switch (id) {
        case 1:
            if (level == 1 && step == 1) set(10, 0.1f, 0.0f);
            else if (level == 1 && step == 2) set(2, 0.6f, 0.0f);
            else if (level == 2 && step == 2) set(1, 0.1f, 0.0f);
            break;
        case 2:
            if (step == 1) set(6, 0.1f, 0.0f);
            else if (step == 2) set(2, 0.1f, 0.0f);
            break;
        case 3:
            // Step 2 must be tested before the general level 1 row, which would otherwise take it.
            // It waits 0.7 seconds and then plays 4 frames of 0.2, 1.5 seconds in all.
            if (level == 1 && step == 2) set(4, 0.2f, 0.7f);
            else if (level == 1) set(11, 0.1f, 0.0f);
            else if (level == 2 && step != 1) set(3, 0.1f, 0.0f);
            break;
        case 4:
            set(7, 0.1f, 0.0f);
            plan.alwaysLooped = true;
            break;
        case 5:
            if (step == 1) set(13, 0.1f, 0.0f);
            else if (step == 2) set(2, 0.1f, 0.0f);
            else set(7, 0.1f, 0.0f);
            break;
        case 6:
            set(17, 0.1f, 0.0f);
            break;
        default:
            break;
    }
    return plan;
}

void EffectSprite::showEffect(std::function<void()> callback, bool loop) {
    const FramePlan plan = framePlan(id, level, step);
    // Combinations without a row ask for frames 1 down to 0; the data set has neither, so they
    // play no frame and call back after their wait.
    const int last = plan.frames > 0 ? plan.frames : 0;
    // Passing "%d" as the text argument leaves a placeholder in the result, such as
    // "effect2_1_1_%d.png", for the animation to fill with each frame number.
    engine::Animate* animate = WSupport::createAnimateFrom(
        formatName("effect%d_%d_%d_%s.png", id, level, step, "%d"), 1, last, plan.secondsPerFrame, false);
    // The callback is not called on this path.
    if (animate == nullptr) {
        return;
    }
    if (loop || plan.alwaysLooped) {
        // An animation without a frame has no length and would repeat without end in one step.
        if (animate->getDuration() > 0.0f) {
            runAction(engine::RepeatForever::create(animate));
        }
        return;
    }
    // The callback is copied into the action, so the caller's own object need not outlive the
    // call. An empty callback is allowed and the animation still plays.
    runAction(engine::Sequence::create(engine::DelayTime::create(plan.wait), animate,
                                       engine::CallFunc::create([callback] {
                                           if (callback) callback();
                                       })));
}

// Changes no picture by itself; the next defaultSprite() or showEffect() reads the new step.
void EffectSprite::setStep(int value) { step = value; }
int EffectSprite::getID() const { return id; }
void EffectSprite::setObjectEffect(engine::RefCounted* object) { objectEffect = object; }
engine::RefCounted* EffectSprite::getObjectEffect() const { return objectEffect.get(); }

void EffectSprite::setFuncOnEnd(std::function<void()> callback) { funcOnEnd = std::move(callback); }

// The callback stays set after it has run, so a second call runs it again unless the callback or a
// reset cleared it.
void EffectSprite::endEffect() {
    if (funcOnEnd) {
        // A copy: the end may give this effect back and clear its own callback.
        const std::function<void()> run = funcOnEnd;
        run();
    }
}

void EffectSprite::addObjectEffect(engine::Vec2 position) { objectPositions.push_back(position); }

engine::Vec2 EffectSprite::getObjectPos(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= objectPositions.size()) {
        return engine::Vec2(-1.0f, -1.0f);
    }
    return objectPositions[static_cast<size_t>(i)];
}

// Later entries move down by one: after deleting entry 0 of three, the old entry 1 is entry 0. A
// caller looping upwards must stay on the same index after a deletion.
bool EffectSprite::deleteObjectEffect(int i) {
    if (objectPositions.empty() || i < 0 || static_cast<size_t>(i) >= objectPositions.size()) {
        return false;
    }
    objectPositions.erase(objectPositions.begin() + i);
    return true;
}

int EffectSprite::countObjectEffectPost() const { return static_cast<int>(objectPositions.size()); }

// Sets only the parent's half of the tie. The child also needs setEffectParent(), because its
// reset finds the group to leave through that pointer.
void EffectSprite::addGroupEffect(EffectSprite* child) { groupEffects.push_back(child); }

void EffectSprite::removeGroupEffect(EffectSprite* child) { groupEffects.eraseObject(child); }

bool EffectSprite::isContinue() const { return !groupEffects.empty(); }

// Cuts the children's back pointers but keeps them in the group, so isContinue() gives the same
// answer as before. A child cut loose this way no longer leaves the group when it is reset.
void EffectSprite::clearEffect() {
    for (size_t i = groupEffects.size(); i > 0; --i) {
        groupEffects.at(i - 1)->setEffectParent(nullptr);
    }
}

void EffectSprite::setActive(bool value) { active = value; }
void EffectSprite::endActiveEffect() { actived = true; }
bool EffectSprite::isActived() const { return actived; }

// The answer comes from the group and not from the active field. A hidden member without children
// passes, while a single visible one makes the result false. An effect listed in its own group
// gives false instead of recursing forever; longer loops are not checked, so groups must not
// contain them.
bool EffectSprite::isActive() const {
    for (EffectSprite* member : groupEffects) {
        if (member == this || !member->isActive() || member->isVisible()) {
            return false;
        }
    }
    return true;
}

// An effect without a parent may go ahead at once; a child waits until endActiveEffect() has been
// called on its parent.
bool EffectSprite::isActiving() const { return effectParent == nullptr || effectParent->actived; }

void EffectSprite::setDestroy(bool value) {
    // Hiding is left to an action instead of being set directly. Passing false only clears the
    // mark and leaves visibility as it is.
    if (value) {
        setVisible(true);
        runAction(engine::Hide::create());
    }
    destroyed = value;
}

bool EffectSprite::getDestroy() const { return destroyed; }

void EffectSprite::activeEffect() { activated_ = true; }
