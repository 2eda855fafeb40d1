// One pooled sprite of a special effect: its picture family, where it started, where it goes,
// the board positions it still has to visit and the child effects it set off.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/math/Vec2.h"
#include "toolkit/WSprite.h"

class EffectSprite : public WSprite {
public:
    // An effect from the "effectsprite" pool with picture family `id`; autoreleased, null when
    // the pool hands out nothing.
    static EffectSprite* createEffect(int id);
    // A new effect for the pool's constructor (one reference for the caller).
    static EffectSprite* newForPool();

    EffectSprite();
    ~EffectSprite() override;

    bool initEffect(int id);
    // Forgets the parent (never gives it back: it is still on the board) and leaves its group.
    void resetContent() override;

    virtual engine::Vec2 getDirection() const;
    virtual void setDirection(engine::Vec2 value);
    virtual int getLevel() const;
    virtual void setLevel(int value);
    virtual int getType() const;
    virtual void setType(int value);
    virtual engine::Vec2 getStartPosition() const;
    virtual void setStartPosition(engine::Vec2 value);
    virtual float getDelay() const;
    virtual void setDelay(float value);
    virtual EffectSprite* getEffectParent() const;
    virtual void setEffectParent(EffectSprite* parent);
    virtual engine::RefCounted* getDataObject() const;
    virtual void setDataObject(engine::RefCounted* object);
    virtual engine::RefCounted* getDataObjectEnd() const;
    virtual void setDataObjectEnd(engine::RefCounted* object);
    virtual engine::RefCounted* getDestination() const;
    virtual void setDestination(engine::RefCounted* object);

    // Frame 1 of the family "effect<id>_<level>_<step>_<n>.png".
    void defaultSprite();
    // Plays the family's frames once, then `callback`; with `loop`, or for family 4, forever
    // without calling back.
    void showEffect(std::function<void()> callback, bool loop);
    // Frame count, seconds per frame and wait before the first frame for (id, level, step).
    struct FramePlan {
        int frames = 0;
        float secondsPerFrame = 0.1f;
        float wait = 0.0f;
        bool alwaysLooped = false;
    };
    static FramePlan framePlan(int id, int level, int step);

    void setStep(int value);
    int getStep() const { return step; }
    int getID() const;
    void setObjectEffect(engine::RefCounted* object);
    engine::RefCounted* getObjectEffect() const;

    void setFuncOnEnd(std::function<void()> callback);
    void endEffect();

    void addObjectEffect(engine::Vec2 position);
    // Entry i; (-1, -1) for any i outside the list.
    engine::Vec2 getObjectPos(int i) const;
    bool deleteObjectEffect(int i);
    int countObjectEffectPost() const;

    void addGroupEffect(EffectSprite* child);
    // Takes `child` out of the group (dropping the reference); nothing when it is not a member.
    void removeGroupEffect(EffectSprite* child);
    const engine::RefVector<EffectSprite>& getGroupEffects() const { return groupEffects; }
    bool isContinue() const;
    void clearEffect();

    void setActive(bool value);
    void endActiveEffect();
    bool isActived() const;
    // Every member of the group is itself active and hidden; an effect without members is.
    bool isActive() const;
    bool isActiving() const;
    void setDestroy(bool value);
    bool getDestroy() const;
    void activeEffect();

protected:
    engine::Vec2 direction;
    int level = 1;
    int type = 0;
    engine::Vec2 startPosition;
    float delay = 0.0f;
    EffectSprite* effectParent = nullptr;
    engine::RefPtr<engine::RefCounted> dataObject;
    engine::RefPtr<engine::RefCounted> dataObjectEnd;
    engine::RefPtr<engine::RefCounted> destination;
    engine::RefPtr<engine::RefCounted> objectEffect;
    int id = 0;
    int step = 1;
    bool active = false;
    bool actived = false;
    bool destroyed = false;
    bool activated_ = false;
    std::function<void()> funcOnEnd;
    std::vector<engine::Vec2> objectPositions;
    engine::RefVector<EffectSprite> groupEffects;

private:
    void resetEffectFields();
};
