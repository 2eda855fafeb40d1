/*
 * Runs the life of a pooled board cell, from being handed out and named to being emptied for its
 * next use. A cell owns its walls, overlays and cut picture through counted references, while its
 * links to a creature node and to another board object are plain pointers. Game code stacks
 * overlays and hit reactions on it, and the top entries are the ones read and removed. Delayed
 * hits wait on one shared clock that the caller advances. A reset has to return what the cell owns
 * before the base sprite is reset.
 */
#include "gameplay/CellSprite.h"

#include <algorithm>
#include <new>

#include "engine/director/Director.h"
#include "engine/core/Scheduler.h"
#include "gameplay/BoardSupport.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WProgressTimer.h"

CellSprite* CellSprite::createCell(const std::string& format) {
    auto* cell = dynamic_cast<CellSprite*>(WPoolManager::getInstance()->getObject(WPoolManager::CELL_SPRITE));
    if (cell == nullptr) {
        return nullptr;
    }
    cell->initCell(format);
    cell->autorelease();
    return cell;
}

CellSprite* CellSprite::newForPool() {
    return new (std::nothrow) CellSprite();
}

CellSprite::CellSprite() = default;

// Only a pool that is torn down deletes a cell; the references it holds are dropped with it.
CellSprite::~CellSprite() = default;

bool CellSprite::initCell(const std::string& format) {
    engine::Sprite::init();
    inArrayPool = false;
    frameString = format;
    return true;
}

// The cut picture is a node of its own and has to follow by hand. destroySprite() comes through
// here too, so a destroyed cell hides both.
void CellSprite::setVisible(bool visible) {
    WSprite::setVisible(visible);
    if (cutTimer != nullptr) {
        cutTimer->setVisible(visible);
    }
}

void CellSprite::resetCellFields() {
    // Copies first: giving a node back can reach this cell again through the pool's walk.
    const engine::RefVector<WProgressTimer> oldWalls = walls;
    const engine::RefVector<CellSprite> oldOverlays = overlays;
    // Both lists are emptied before the loops, so a nested reset finds nothing left to return. The
    // local copies keep the nodes referenced until the loops are done.
    walls.clear();
    overlays.clear();
    for (WProgressTimer* wall : oldWalls) {
        giveBackToPool(wall);
    }
    for (CellSprite* overlay : oldOverlays) {
        giveBackToPool(overlay);
    }
    destroyTimers.clear();
    destroyCallbacks.clear();
    id = 1;
    // A creature node that has moved on belongs to someone else by now.
    if (effectOnThis != nullptr && effectOnThis->getParent() == this) {
        giveBackToPool(effectOnThis);
    }
    // Neither this link nor object holds a reference, so clearing them releases nothing.
    effectOnThis = nullptr;
    object = nullptr;
    const engine::RefPtr<WProgressTimer> timer = cutTimer;
    // Same order as for the lists: the member is cleared first, and the local reference keeps the
    // timer alive until it has been given back.
    cutTimer.reset();
    giveBackToPool(timer.get());
    wallSlots_.clear();
    destroyed = false;
    hole = false;
    stack = false;
    runningEffect = false;
    effectRunning = false;
    slot = true;
    currentRound = 0;
    timeDestroy = 0.0f;
    heal = 0;
    type = 0;
    frameString.clear();
    directionRiver = engine::Vec2();
    cellPosition = engine::Vec2();
    registerCut(false);
    cutSprite(100.0f);
}

void CellSprite::resetContent() {
    // The cell's own fields go first, because the parent test on the creature node needs the node
    // tree as it was before the base reset.
    resetCellFields();
    WSprite::resetContent();
}

// The picture name is frameString with the number filled in: with "cell%d.png", id 3 shows
// "cell3.png". The format must therefore be set before a call that shows the picture. Without
// showPicture the id changes and the old picture stays.
void CellSprite::setID(int value, bool showPicture) {
    if (showPicture) {
        setFrame(fillNumbers(frameString, {value}), true);
    }
    id = value;
}

int CellSprite::getID() const { return id; }
engine::Node* CellSprite::getEffectOnthis() const { return effectOnThis; }
void CellSprite::setEffectOnthis(engine::Node* node) { effectOnThis = node; }
bool CellSprite::getStack() const { return stack; }
void CellSprite::setStack(bool held) { stack = held; }
bool CellSprite::getSlot() const { return slot; }
void CellSprite::setSlot(bool value) { slot = value; }
bool CellSprite::getRunningEffect() const { return runningEffect; }
void CellSprite::setRunningEffect(bool running) { runningEffect = running; }
bool CellSprite::getEffectRunning() const { return effectRunning; }
void CellSprite::setEffectRunning(bool running) { effectRunning = running; }
int CellSprite::getHeal() const { return heal; }
void CellSprite::setHeal(int value) { heal = value; }
int CellSprite::getCurrentRound() const { return currentRound; }
void CellSprite::setCurrentRound(int round) { currentRound = round; }
std::string CellSprite::getFrameString() const { return frameString; }
void CellSprite::setFrameString(std::string format) { frameString = std::move(format); }
engine::Vec2 CellSprite::getDirectionRiver() const { return directionRiver; }
void CellSprite::setDirectionRiver(engine::Vec2 direction) { directionRiver = direction; }

void CellSprite::setPostionCell(engine::Vec2 position) { cellPosition = position; }
void CellSprite::addObject(CellSprite* value) { object = value; }
CellSprite* CellSprite::getObject() const { return object; }

void CellSprite::addEffect(CellSprite* overlay) {
    if (overlay != nullptr) {
        overlays.push_back(overlay);
        return;
    }
    // Searches from the top down. With ids 7, 125 from the bottom, 7 is removed and the dirt
    // stays; with nothing but dirt the stack is left as it is. Erasing drops the stack's
    // reference, so a caller that still needs the overlay must fetch it with getEffect() first.
    for (size_t i = overlays.size(); i > 0; --i) {
        if (overlays.at(i - 1)->getID() != DIRT_ID) {
            overlays.erase(i - 1);
            return;
        }
    }
}

// Uses the same search as addEffect(nullptr), so it returns exactly the overlay that call would
// take off.
CellSprite* CellSprite::getEffect() const {
    for (size_t i = overlays.size(); i > 0; --i) {
        CellSprite* overlay = overlays.at(i - 1);
        if (overlay->getID() != DIRT_ID) {
            return overlay;
        }
    }
    return nullptr;
}

bool CellSprite::isStack() const {
    std::vector<const CellSprite*> visited;
    return isStackVisiting(visited);
}

// One visited list is shared by the whole walk, which ends it when two objects link to each other.
// If A links to B, B links back to A and B's own flag is set, A counts as held. Once B is
// destroyed, B and whatever holds it no longer count, and A's own id and flag decide.
bool CellSprite::isStackVisiting(std::vector<const CellSprite*>& visited) const {
    visited.push_back(this);
    if (object != nullptr && std::find(visited.begin(), visited.end(), object) == visited.end() &&
        object->isStackVisiting(visited) && !object->isDestroy()) {
        return true;
    }
    if (id == 0) {
        return true;
    }
    return getStack();
}

// Passing false undoes both halves: the mark is cleared and the cell is shown again.
void CellSprite::destroySprite(bool value) {
    destroyed = value;
    setVisible(!value);
}

bool CellSprite::isDestroy() const { return destroyed; }
void CellSprite::setHole(bool value) { hole = value; }
bool CellSprite::isHole() const { return hole; }

void CellSprite::addWall(WProgressTimer* wall) {
    // Sides without a picture keep their place in the list as an empty entry.
    wallSlots_.push_back(wall);
    // The slot list has plain pointers and walls has the references that keep them valid, so the
    // two lists must be filled and cleared together.
    if (wall != nullptr) {
        walls.push_back(wall);
    }
}

std::vector<WProgressTimer*> CellSprite::getListWall() const { return wallSlots_; }

void CellSprite::addDestroyTimer(float time, int value) {
    destroyTimers.emplace_back(time, static_cast<float>(value));
}

// Entry times are points on the shared clock, not delays from the moment they were added. An idle
// call with dt 0.1 leaves the clock at 0.1; after adding (0.5, 1), two calls with 0.25 bring it to
// 0.35, where nothing is due, and to 0.60, where the entry is returned.
std::vector<std::pair<float, float>> CellSprite::setTimeDestroy(float dt) {
    std::vector<std::pair<float, float>> due;
    if (destroyTimers.empty()) {
        timeDestroy = dt;
        return due;
    }
    timeDestroy += dt;
    // Walking backwards means an erase shifts only entries that were already checked.
    for (size_t i = destroyTimers.size(); i > 0; --i) {
        if (destroyTimers[i - 1].first <= timeDestroy) {
            due.push_back(destroyTimers[i - 1]);
            destroyTimers.erase(destroyTimers.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
    }
    return due;
}

// Reactions form a stack: the one added last is the one read and removed first.
void CellSprite::addFuncDestroyEffect(DestroyCallback callback) {
    destroyCallbacks.push_back(std::move(callback));
}

void CellSprite::removeLastFuncDestroyEffect() {
    if (!destroyCallbacks.empty()) {
        destroyCallbacks.pop_back();
    }
}

CellSprite::DestroyCallback CellSprite::getLastFuncDestroyEffect() const {
    return destroyCallbacks.empty() ? DestroyCallback() : destroyCallbacks.back();
}

void CellSprite::registerCut(bool on) {
    if (on) {
        schedule([this](float dt) { updateCut(dt); }, 0.0f, "cellCut");
    } else {
        unschedule("cellCut");
    }
}

void CellSprite::initProcess(const std::string& format) {
    auto* picture = WSprite::create(format);
    // If the picture or the timer can't be made, the cell keeps the cut timer it had.
    WProgressTimer* timer = picture != nullptr ? WProgressTimer::create(picture) : nullptr;
    if (timer == nullptr) {
        return;
    }
    timer->setType(engine::ProgressTimer::Type::BAR);
    // No change across and full change upwards, so the bar grows and shrinks in height only.
    timer->setBarChangeRate(engine::Vec2(0.0f, 1.0f));
    timer->setPercentage(100.0f);
    setCutSprite(timer);
}

void CellSprite::setCutSprite(WProgressTimer* timer) {
    // Setting the same timer again must stop here, or it would be given back to the pool while the
    // cell still uses it.
    if (timer == cutTimer.get()) {
        return;
    }
    const engine::RefPtr<WProgressTimer> old = cutTimer;
    cutTimer = timer;
    giveBackToPool(old.get());
}

void CellSprite::cutSprite(float percent) {
    if (cutTimer != nullptr) {
        cutTimer->setPercentage(percent);
    }
}

void CellSprite::updateCut(float) {
    cutSprite(100.0f);
}
