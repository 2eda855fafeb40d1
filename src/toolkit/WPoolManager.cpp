/*
 * Lends out and takes back reusable nodes through seven fixed pools. A pool name becomes an index
 * into kKinds, and that index also picks the idle list in pools_ and the bit in Kept::idleIn.
 * Handing out resets the oldest idle node or constructs a new one; giving back queues the node,
 * sets its bit, resets it and moves it under the parking node. The marker in a node's user data
 * lets later calls find its pool without a name, and kept_ holds a parked node alive even after it
 * leaves the idle list.
 */
#include "toolkit/WPoolManager.h"

#include <cstdio>
#include <deque>
#include <new>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WProgressTimer.h"
#include "toolkit/WSprite.h"

using engine::Node;
using engine::RefPtr;
using engine::RefVector;

const char* const WPoolManager::SPRITE = "sprite";
const char* const WPoolManager::BUTTON = "button";
const char* const WPoolManager::EFFECT_SPRITE = "effectsprite";
const char* const WPoolManager::CELL_SPRITE = "cellsprite";
const char* const WPoolManager::FRUIT_SPRITE = "fruitsprite";
const char* const WPoolManager::PROGRESS_TIMER = "wprogresstimer";
const char* const WPoolManager::LABEL = "wlabel";

namespace {

// One marker per pool; only their addresses matter.
int markerSprite = 0;
int markerButton = 0;
int markerEffectSprite = 0;
int markerCellSprite = 0;
int markerFruitSprite = 0;
int markerProgressTimer = 0;
int markerLabel = 0;

struct PoolKind {
    const char* name;
    int* marker;
};

// The order fixes each pool's index, which also indexes pools_ and numbers the bits of idleIn:
// "fruitsprite" is entry 4, so its idle bit is 1u << 4 = 16. The number of entries must equal
// kPoolCount.
const PoolKind kKinds[] = {
    {WPoolManager::SPRITE, &markerSprite},
    {WPoolManager::BUTTON, &markerButton},
    {WPoolManager::EFFECT_SPRITE, &markerEffectSprite},
    {WPoolManager::CELL_SPRITE, &markerCellSprite},
    {WPoolManager::FRUIT_SPRITE, &markerFruitSprite},
    {WPoolManager::PROGRESS_TIMER, &markerProgressTimer},
    {WPoolManager::LABEL, &markerLabel},
};

// Index of a pool name in kKinds, or -1.
int kindOfName(const std::string& name) {
    for (int i = 0; i < static_cast<int>(sizeof kKinds / sizeof kKinds[0]); ++i) {
        if (name == kKinds[i].name) {
            return i;
        }
    }
    return -1;
}

// Index of a pool marker in kKinds, or -1.
int kindOfMarker(const void* userData) {
    for (int i = 0; i < static_cast<int>(sizeof kKinds / sizeof kKinds[0]); ++i) {
        if (userData == kKinds[i].marker) {
            return i;
        }
    }
    return -1;
}

// The node as a WSprite, or null when it is none. Most pooled nodes are plain sprites or
// progress timers, whose exact type answers at once; only the others need the cast through
// the class tree.
WSprite* asSprite(Node* node) {
    // typeid gives the exact dynamic class, so a WButtonSprite fails both quick tests and reaches
    // the dynamic_cast. The node must not be null.
    const std::type_info& type = typeid(*node);
    if (type == typeid(WSprite)) {
        return static_cast<WSprite*>(node);
    }
    if (type == typeid(WProgressTimer)) {
        return nullptr;
    }
    return dynamic_cast<WSprite*>(node);
}

bool isSpriteKind(const void* marker) {
    return marker == &markerSprite || marker == &markerEffectSprite || marker == &markerCellSprite ||
           marker == &markerFruitSprite;
}

// The placement every reset ends with: origin, centred anchor, and the centre of whatever
// parent the node is added to next (until the game positions it).
// `sprite` is the node as a WSprite, or null when it is none.
void resetPlacement(Node* node, WSprite* sprite) {
    node->setOpacity(255);
    if (sprite != nullptr) {
        // The qualified call skips virtual dispatch, so an override in a class derived from
        // WSprite does not run here.
        sprite->WSprite::setPosition(engine::Vec2(0.0f, 0.0f));
    } else {
        node->setPosition(engine::Vec2(0.0f, 0.0f));
    }
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    node->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    node->setRotation(0.0f);
    node->setScale(1.0f);
}

// Undoes what the last user may have changed, so the next one inherits no touch callback, tint,
// flip or picture. resetNode calls it for buttons too, after touch registration and placement.
void resetSprite(WSprite* sprite) {
    sprite->setColor(engine::Color3B::WHITE);
    sprite->setOnTouchFunc(nullptr);
    sprite->enableTouch(true);
    sprite->enableSwallow(true);
    sprite->enableOpacity(false);
    sprite->enableOneClick(false);
    sprite->clearTexture();
    sprite->setLocalZOrder(0);
    sprite->setFlippedX(false);
    sprite->setFlippedY(false);
    sprite->setAutomaticRotate(false);
    sprite->setRect(engine::Rect::ZERO);
}

}  // namespace

// The instance is never deleted, so program exit does not release the pooled nodes through it.
WPoolManager* WPoolManager::getInstance() {
    static WPoolManager* instance = new WPoolManager();
    return instance;
}

WPoolManager::WPoolManager() = default;

Node* WPoolManager::getParent() const {
    return parent_;
}

// The parking node is a plain pointer without a reference, so it must stay alive while it is set.
// Nodes already parked are not moved to the new one.
void WPoolManager::setParent(Node* parkingNode) {
    parent_ = parkingNode;
}

void* WPoolManager::markerFor(const std::string& name) {
    const int kind = kindOfName(name);
    return kind < 0 ? nullptr : kKinds[kind].marker;
}

std::string WPoolManager::nameOfMarker(const void* userData) {
    const int kind = userData == nullptr ? -1 : kindOfMarker(userData);
    return kind < 0 ? "" : kKinds[kind].name;
}

bool WPoolManager::isIdleIn(const Node* node, int pool) const {
    auto kept = kept_.find(node);
    return kept != kept_.end() && (kept->second.idleIn & (1u << pool)) != 0;
}

// Creates the kept_ entry, and with it the lasting reference, on a node's first visit. For pool 2
// the mask is 1u << 2 = 4; setting or clearing it leaves the other pools' bits as they were.
void WPoolManager::setIdleIn(Node* node, int pool, bool idle) {
    Kept& kept = kept_.try_emplace(node, node).first->second;
    if (idle) {
        kept.idleIn |= 1u << pool;
    } else {
        kept.idleIn &= ~(1u << pool);
    }
}

// A later registration replaces an earlier one. Erasing the logged mark lets construct report the
// name again if the new constructor is empty.
bool WPoolManager::registerConstructor(const std::string& name, Constructor constructor) {
    if (markerFor(name) == nullptr) {
        return false;
    }
    constructors_[name] = std::move(constructor);
    missingConstructorLogged_.erase(name);
    return true;
}

// A registered constructor wins over the built-in classes, so registering "sprite" replaces
// WSprite, while an empty std::function is passed over. The effect, cell and fruit pools have no
// built-in class and yield null until one is registered.
RefPtr<Node> WPoolManager::construct(const std::string& name) {
    auto registered = constructors_.find(name);
    if (registered != constructors_.end() && registered->second) {
        return registered->second();
    }
    if (name == SPRITE) {
        return RefPtr<Node>::adopt(new (std::nothrow) WSprite());
    }
    if (name == BUTTON) {
        return RefPtr<Node>::adopt(new (std::nothrow) WButtonSprite());
    }
    if (name == LABEL) {
        return RefPtr<Node>::adopt(new (std::nothrow) WLabel());
    }
    if (name == PROGRESS_TIMER) {
        return RefPtr<Node>::adopt(new (std::nothrow) WProgressTimer());
    }
    // insert reports true just the first time, so a name asked for repeatedly is logged once.
    if (missingConstructorLogged_.insert(name).second) {
        engine::log("pool %s has no constructor", name.c_str());
    }
    return nullptr;
}

Node* WPoolManager::getObject(const std::string& name) {
    const int kind = kindOfName(name);
    if (kind < 0) {
        return nullptr;
    }
    return handOut(kind, true);
}

Node* WPoolManager::getTimerForSprite() {
    return handOut(kindOfMarker(&markerProgressTimer), false);
}

// Takes the front of the queue, so the node parked longest goes out first, and constructs one when
// the queue is empty. With swapTimerSprite false a timer keeps the sprite it held while idle.
Node* WPoolManager::handOut(int kind, bool swapTimerSprite) {
    const std::string name = kKinds[kind].name;
    void* marker = kKinds[kind].marker;
    Pool& pool = pools_[static_cast<size_t>(kind)];
    pool.used = true;
    if (!pool.idle.empty()) {
        // Held here while it leaves the pool; the reset may hand out or park other nodes,
        // so nothing of the pool's list is kept across it.
        RefPtr<Node> node(std::move(pool.idle.front()));
        pool.idle.pop_front();
        // The bit is cleared along with the list entry; if it stayed set, addObject would refuse
        // the node when it comes back.
        setIdleIn(node.get(), kind, false);
        resetNode(node.get(), swapTimerSprite);
        cleanAllChildrent(node.get(), name, false);
        // resetNode leaves the node hidden, so this has to come after it.
        node->setVisible(true);
        node->setName(name);
        node->retain();  // the caller's reference
        return node.get();
    }
    RefPtr<Node> node = construct(name);
    if (!node) {
        return nullptr;
    }
    // A new node skips the reset and has no kept_ entry yet, so its life depends on the caller
    // until it is first parked. The marker lets addObject accept it later without a name.
    node->setUserData(marker);
    node->setName(name);
    node->retain();  // the caller's reference
    return node.get();
}

bool WPoolManager::addObject(Node* node, std::string name) {
    if (node == nullptr) {
        return false;
    }
    int kind = -1;
    if (!name.empty()) {
        kind = kindOfName(name);
        if (kind < 0) {
            return false;
        }
        // A given name overrides the old marker: a node from "sprite" passed with "cellsprite"
        // belongs to the second pool from here on.
        node->setUserData(kKinds[kind].marker);
    } else {
        kind = kindOfMarker(node->getUserData());
        if (kind < 0) {
            return false;
        }
    }
    Pool& pool = pools_[static_cast<size_t>(kind)];
    pool.used = true;
    // Checked before the timer's sprite is parked: a timer that is already idle holds a
    // placeholder that must stay its own.
    if (isIdleIn(node, kind)) {
        // Queuing the node twice would later give the same node to two callers.
        return false;
    }
    // Detaching the node may drop its parent's reference, so one is held until the end.
    RefPtr<Node> hold(node);
    if (kKinds[kind].marker == &markerProgressTimer) {
        if (auto* timer = dynamic_cast<engine::ProgressTimer*>(node)) {
            addObject(timer->getSprite(), "");
        }
    }
    pool.idle.emplace_back(node);
    // Flagged before the reset, so a nested call that tries to park this node in the same pool is
    // refused.
    setIdleIn(node, kind, true);
    cleanAndResetContent(node);
    changeParent(node);
    return true;
}

// Adds to what is already idle: with 2 idle sprites and a count of 3 there are 5 afterwards. A
// count of zero or less just marks the pool as used, and the first failed construction ends the
// loop.
void WPoolManager::preload(const std::string& name, const int& count) {
    const int kind = kindOfName(name);
    if (kind < 0) {
        return;
    }
    pools_[static_cast<size_t>(kind)].used = true;
    for (int i = 0; i < count; ++i) {
        RefPtr<Node> node = construct(name);
        if (!node) {
            return;
        }
        node->setUserData(kKinds[kind].marker);
        addObject(node.get(), "");
    }
}

// Without a parking node the node is merely detached. The hold keeps it alive between leaving one
// parent and joining the other.
void WPoolManager::changeParent(Node* node) {
    if (node == nullptr || node->getParent() == parent_) {
        return;
    }
    RefPtr<Node> hold(node);
    node->removeFromParent(false);
    if (parent_ != nullptr) {
        parent_->addChild(node);
    }
}

// try_emplace does nothing for a known node, so its idle bits survive and no second reference is
// taken.
void WPoolManager::keepAlive(Node* node) {
    kept_.try_emplace(node, node);
}

// Gives the timer a placeholder and parks the sprite it held. When addObject has just parked that
// sprite, WSprite::create may hand the same one straight back; the comparison then stops it from
// being parked while the timer uses it.
void WPoolManager::replaceTimerSprite(Node* node) {
    auto* timer = dynamic_cast<engine::ProgressTimer*>(node);
    if (timer == nullptr) {
        return;
    }
    RefPtr<engine::Sprite> old(timer->getSprite());
    WSprite* placeholder = WSprite::create("");
    timer->setSprite(placeholder);
    if (old && old.get() != placeholder) {
        addObject(old.get(), "");
    }
}

void WPoolManager::cleanAndResetContent(Node* node) {
    resetNode(node, true);
}

// Runs both on the way in and on the way out. A node without a known marker is just removed from
// its parent with cleanup and gets no reset. Children are left alone here; handOut removes them
// afterwards.
void WPoolManager::resetNode(Node* node, bool swapTimerSprite) {
    if (node == nullptr) {
        return;
    }
    const void* marker = node->getUserData();
    if (marker == nullptr || kindOfMarker(marker) < 0) {
        node->removeFromParent(true);
        return;
    }
    RefPtr<Node> hold(node);
    keepAlive(node);
    node->stopAllActions();
    node->unscheduleAll();
    node->setVisible(false);
    node->setUserObject(nullptr);

    // One cast per node: a cast through the pooled classes' tree is dearer than most of the
    // reset, and a pool hands out and takes back thousands of nodes per level.
    WSprite* sprite = asSprite(node);
    if (isSpriteKind(marker) || marker == &markerButton) {
        node->resetContent();
        // addObject marks by name, so a node can carry the button marker without being a
        // WButtonSprite. The cast then gives null and the node is reset like a plain sprite.
        auto* button = marker == &markerButton ? dynamic_cast<WButtonSprite*>(sprite) : nullptr;
        if (button != nullptr && marker == &markerButton) {
            button->setFrame("", "", true);
            button->resetToggle();
            button->registerTouch();
        } else if (sprite != nullptr) {
            sprite->unregisterTouch();
        }
        resetPlacement(node, sprite);
        if (sprite != nullptr) {
            resetSprite(sprite);
        }
        if (button != nullptr && marker == &markerButton) {
            button->setEffect(0, 1.0f);
        }
    } else if (marker == &markerProgressTimer) {
        resetPlacement(node, sprite);
        node->setColor(engine::Color3B::WHITE);
        node->setLocalZOrder(0);
        if (swapTimerSprite) {
            replaceTimerSprite(node);
        }
    } else if (marker == &markerLabel) {
        node->resetContent();
        resetPlacement(node, sprite);
        node->setColor(engine::Color3B::WHITE);
        node->setLocalZOrder(0);
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            label->setString("");
        }
    }
    // Actions and schedules were stopped above, so the node is detached without asking for
    // cleanup.
    node->removeFromParent(false);
}

void WPoolManager::cleanAllChildrent(Node* node, const std::string& /*name*/, const bool& cleanup) {
    if (node == nullptr || node->getUserData() == &markerLabel) {
        return;
    }
    node->removeAllChildren(cleanup);
}

// Walks breadth first and appends to `out`, leaving out the node itself. With children B and C,
// and D below B, the order is B, C, D, so parents precede their children. Nodes without user data
// are not listed, but the walk still goes through them.
void WPoolManager::getChildrenInPool(Node* node, RefVector<Node>& out) const {
    if (node == nullptr) {
        return;
    }
    std::deque<Node*> queue;
    for (Node* child : node->getChildren()) {
        queue.push_back(child);
    }
    while (!queue.empty()) {
        Node* current = queue.front();
        queue.pop_front();
        if (current->getUserData() != nullptr) {
            out.push_back(current);
        }
        // A label's children are its letters, never pooled.
        if (current->getUserData() == &markerLabel) {
            continue;
        }
        for (Node* child : current->getChildren()) {
            queue.push_back(child);
        }
    }
}

// Returns whether the node itself was included, not whether anything was parked. The list is
// complete before parking starts, because each reset detaches its node and would disturb a walk of
// the live tree.
bool WPoolManager::cleanObject(Node* node, const bool& includeSelf, const bool& detach) {
    if (node == nullptr) {
        return false;
    }
    RefPtr<Node> hold(node);
    RefVector<Node> list;
    getChildrenInPool(node, list);
    const bool included = includeSelf && node->getUserData() != nullptr;
    if (included) {
        list.insert(0, node);
    }
    // Deepest first, the node itself last.
    for (size_t i = list.size(); i > 0; --i) {
        addObject(list.at(i - 1), "");
    }
    if (funcOnCleanObject) {
        const RefVector<Node> copy(list);
        // Parked nodes are already reset when the hook runs. The list can also hold nodes that
        // addObject refused, such as those already idle.
        funcOnCleanObject(copy);
    }
    // Parked children have left by now; this takes off the ones that belong to no pool.
    cleanAllChildrent(node, "", false);
    if (detach) {
        // A node that was just parked sits under the parking node, if there is one, and is taken
        // out of it again; it still stays in its idle list.
        node->removeFromParent(!included);
    }
    return included;
}

void WPoolManager::privateCleanObject(Node* node) {
    cleanObject(node, true, true);
}

// Empties the node but leaves it attached and in use.
void WPoolManager::privateChildrenObject(Node* node) {
    cleanObject(node, false, false);
}

int WPoolManager::getPoolSize(const std::string& name) const {
    const int kind = kindOfName(name);
    return kind < 0 ? 0 : static_cast<int>(pools_[static_cast<size_t>(kind)].idle.size());
}

// Asks just about the pool that the node's present marker names.
bool WPoolManager::isParked(Node* node) const {
    if (node == nullptr || node->getUserData() == nullptr) {
        return false;
    }
    const int kind = kindOfMarker(node->getUserData());
    return kind >= 0 && isIdleIn(node, kind);
}

// Stays true after first use even when no idle node is left.
bool WPoolManager::hasPool(const std::string& name) const {
    const int kind = kindOfName(name);
    return kind >= 0 && pools_[static_cast<size_t>(kind)].used;
}

void WPoolManager::resetForTests() {
    std::array<Pool, kPoolCount> pools;
    // Swapped out first, so code that runs while nodes are destroyed meets empty pools.
    pools.swap(pools_);
    for (Pool& pool : pools) {
        for (const RefPtr<Node>& node : pool.idle) {
            if (parent_ != nullptr && node->getParent() == parent_) {
                // Otherwise the parking node would keep these as children after the pools let go.
                node->removeFromParent(true);
            }
        }
    }
    for (Pool& pool : pools) {
        pool.idle.clear();
    }
    // Let go of the lasting references only once the map is empty again.
    std::unordered_map<const Node*, Kept> kept;
    kept.swap(kept_);
    kept.clear();
    parent_ = nullptr;
    funcOnCleanObject = nullptr;
    missingConstructorLogged_.clear();
}

std::string WPoolManager::getDebug() const {
    // The fixed text takes 54 characters and seven ints at most 77, so 160 leaves room for the
    // terminator.
    char text[160];
    std::snprintf(text, sizeof text, "s: %d, b: %d, eff: %d, cell: %d, fruit: %d, progress: %d, wlabel: %d",
                  getPoolSize(SPRITE), getPoolSize(BUTTON), getPoolSize(EFFECT_SPRITE), getPoolSize(CELL_SPRITE),
                  getPoolSize(FRUIT_SPRITE), getPoolSize(PROGRESS_TIMER), getPoolSize(LABEL));
    return text;
}

// The hold is needed because parking detaches the node. Clearing the name afterwards makes a
// second call take the nameless branch; handOut names the node again when it next leaves the pool.
void WPoolManager::privateExitObject(engine::Node* node) {
    if (!node) return;
    if (node->getName().empty()) {
        node->onExitPurmase();
        return;
    }
    engine::RefPtr<engine::Node> keep(node);
    addObject(node, node->getName());
    node->setName("");
}
