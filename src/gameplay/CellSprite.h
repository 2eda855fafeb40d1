// The pooled board object for everything on a board position that is not a fruit: the cell,
// an overlay stacked on it (a cover with hit points, a hole end, a river, a water tap, dirt)
// and a cover laid on a fruit. It is also the base of the fruit piece.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/math/Vec2.h"
#include "toolkit/WSprite.h"

#include "toolkit/WProgressTimer.h"

class CellSprite : public WSprite {
public:
    // A hit reaction, called with the kind of hit (1 a blast or direct hit, 0 a match beside).
    using DestroyCallback = std::function<void(int)>;
    // Picture id of a dirt mark: skipped by the overlay stack.
    static constexpr int DIRT_ID = 125;

    // A cell from the "cellsprite" pool with `format` as its picture-name format; autoreleased,
    // null when the pool hands out nothing.
    static CellSprite* createCell(const std::string& format);
    // A new, unpooled-state cell for the pool's constructor (one reference for the caller).
    static CellSprite* newForPool();

    CellSprite();
    ~CellSprite() override;

    bool initCell(const std::string& format);

    void setVisible(bool visible) override;
    // Gives back only what the cell owns (walls, overlays, its cut picture, and the creature
    // node while that is still its child); links to other board objects are dropped.
    void resetContent() override;

    virtual void setID(int id, bool showPicture);
    virtual int getID() const;
    virtual engine::Node* getEffectOnthis() const;
    virtual void setEffectOnthis(engine::Node* node);
    virtual bool getStack() const;
    virtual void setStack(bool held);
    virtual bool getSlot() const;
    virtual void setSlot(bool slot);
    virtual bool getRunningEffect() const;
    virtual void setRunningEffect(bool running);
    virtual bool getEffectRunning() const;
    virtual void setEffectRunning(bool running);
    virtual int getHeal() const;
    virtual void setHeal(int heal);
    virtual int getCurrentRound() const;
    virtual void setCurrentRound(int round);
    virtual std::string getFrameString() const;
    virtual void setFrameString(std::string format);
    virtual engine::Vec2 getDirectionRiver() const;
    virtual void setDirectionRiver(engine::Vec2 direction);

    void setPostionCell(engine::Vec2 position);
    engine::Vec2 getPostionCell() const { return cellPosition; }
    void addObject(CellSprite* object);
    CellSprite* getObject() const;

    // Overlay stack, bottom first; dirt marks (id 125) are skipped by both operations.
    // With an overlay: pushed on top (held). With null: the top overlay that is not dirt is
    // taken off (the caller gives it back to its pool).
    virtual void addEffect(CellSprite* overlay);
    // The top overlay that is not dirt, or null.
    virtual CellSprite* getEffect() const;
    const engine::RefVector<CellSprite>& getOverlays() const { return overlays; }

    // Held in place: id 0, or the own flag, or a linked object that is itself held and not
    // destroyed. The walk along the links stops at an object already visited.
    bool isStack() const;

    void destroySprite(bool destroyed);
    bool isDestroy() const;
    void setHole(bool hole);
    bool isHole() const;
    int getType() const { return type; }
    void setType(int value) { type = value; }

    void addWall(WProgressTimer* wall);
    std::vector<WProgressTimer*> getListWall() const;

    // Delayed hits: each (time, value) is due once the accumulated time reaches its time.
    void addDestroyTimer(float time, int value);
    // Advances the accumulated time by dt and returns the due entries, newest first; with no
    // pending entry the accumulator restarts at dt.
    std::vector<std::pair<float, float>> setTimeDestroy(float dt);
    float getTimeDestroy() const { return timeDestroy; }

    void addFuncDestroyEffect(DestroyCallback callback);
    void removeLastFuncDestroyEffect();
    // A copy of the newest hit reaction, empty when there is none. Callers run the copy: the
    // reaction may give its own overlay back and so clear the list that held it.
    DestroyCallback getLastFuncDestroyEffect() const;
    size_t countFuncDestroyEffect() const { return destroyCallbacks.size(); }

    // The cut feature: built as the game ships it, started by no screen.
    void registerCut(bool on);
    void initProcess(const std::string& format);
    void setCutSprite(WProgressTimer* timer);
    void cutSprite(float percent);
    void updateCut(float dt);

protected:
    std::vector<DestroyCallback> destroyCallbacks;
    engine::RefPtr<WProgressTimer> cutTimer;
    engine::Node* effectOnThis = nullptr;
    bool stack = false;
    bool slot = true;
    bool runningEffect = false;
    bool effectRunning = false;
    int heal = 0;
    int currentRound = 0;
    std::string frameString;
    engine::Vec2 directionRiver;
    int id = 1;
    bool destroyed = false;
    int type = 0;
    float timeDestroy = 0.0f;
    CellSprite* object = nullptr;
    engine::RefVector<CellSprite> overlays;
    engine::Vec2 cellPosition;
    bool hole = false;
    engine::RefVector<WProgressTimer> walls;
    // One entry per side in side order, null where the side has no wall picture.
    std::vector<WProgressTimer*> wallSlots_;
    std::vector<std::pair<float, float>> destroyTimers;

    // Start values of the cell's own fields (the node-level reset is the caller's).
    void resetCellFields();

private:
    bool isStackVisiting(std::vector<const CellSprite*>& visited) const;
};
