// The named pools of reusable nodes: hands nodes out by pool name, takes single nodes or
// whole subtrees back, resets them on the way in and out and parks idle ones under an
// invisible parking node. Nodes that have been through a pool live for the whole run.
//
// Usage (the pooled classes' create() hands out; a whole finished subtree goes back at once):
//   WSprite* fruit = WSprite::create("ig_fruit1_0.png");   // from the "sprite" pool, autoreleased
//   board->addChild(fruit);                                // placed like any node
//   fruit->setPosition(engine::Vec2(130.0f, 260.0f));
//   ...
//   // Parks the fruit and every pooled node below it, detaches it and resets each one.
//   WPoolManager::getInstance()->cleanObject(fruit, true, true);
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/scene/Node.h"

class WPoolManager {
public:
    // The seven pool names.
    static const char* const SPRITE;
    static const char* const BUTTON;
    static const char* const EFFECT_SPRITE;
    static const char* const CELL_SPRITE;
    static const char* const FRUIT_SPRITE;
    static const char* const PROGRESS_TIMER;
    static const char* const LABEL;

    // Makes one new node of a pool's class; the holder carries the node's only reference
    // (a constructor returns `RefPtr<Node>::adopt(new ...)`), or is empty when none was made.
    using Constructor = std::function<engine::RefPtr<engine::Node>()>;

    static WPoolManager* getInstance();

    virtual ~WPoolManager() = default;
    virtual engine::Node* getParent() const;
    virtual void setParent(engine::Node* parkingNode);

    // Receives every list of nodes just given back, the cleaned node first when included.
    std::function<void(const engine::RefVector<engine::Node>&)> funcOnCleanObject;

    // A node of pool `name`, carrying one reference for the caller (the creators hand it to
    // the autorelease pool); null for an unknown name or a pool without a constructor.
    engine::Node* getObject(const std::string& name);
    // A timer of the "wprogresstimer" pool for a caller that gives it a sprite of its own at
    // once (WProgressTimer::create): it comes out holding the placeholder it held while idle,
    // which the caller parks, instead of having that placeholder swapped for a fresh one first.
    engine::Node* getTimerForSprite();
    // Parks one node; `name` empty takes the pool from the node's marker.
    bool addObject(engine::Node* node, std::string name);
    void preload(const std::string& name, const int& count);
    bool cleanObject(engine::Node* node, const bool& includeSelf, const bool& detach);
    void privateCleanObject(engine::Node* node);
    void privateChildrenObject(engine::Node* node);

    // "s: %d, b: %d, eff: %d, cell: %d, fruit: %d, progress: %d, wlabel: %d" with the idle
    // counts of the seven pools.
    std::string getDebug() const;
    // A node named after its pool is parked and loses its name; a node without a name runs
    // the base node's exit sequence instead.
    void privateExitObject(engine::Node* node);

    void changeParent(engine::Node* node);
    void cleanAndResetContent(engine::Node* node);
    void cleanAllChildrent(engine::Node* node, const std::string& name, const bool& cleanup);
    void getChildrenInPool(engine::Node* node, engine::RefVector<engine::Node>& out) const;

    // The board pools construct classes the toolkit does not know; their owner registers
    // the constructor at start-up. Only the seven names are accepted.
    bool registerConstructor(const std::string& name, Constructor constructor);

    // Marker kept in a pooled node's user data; null for a name outside the seven.
    static void* markerFor(const std::string& name);
    // Pool name of a marker; "" for anything that is not one of the seven markers.
    static std::string nameOfMarker(const void* userData);

    // Idle nodes in pool `name` (0 for a pool never used).
    int getPoolSize(const std::string& name) const;
    bool isParked(engine::Node* node) const;
    bool hasPool(const std::string& name) const;

    // Tests only: drops every pool and every lasting reference and forgets the parking node
    // and the hook; registered constructors stay.
    void resetForTests();

private:
    WPoolManager();
    WPoolManager(const WPoolManager&) = delete;
    WPoolManager& operator=(const WPoolManager&) = delete;

    static constexpr int kPoolCount = 7;

    // The idle nodes of one pool, oldest first (each holding one reference), and whether the
    // pool was ever asked for.
    struct Pool {
        std::deque<engine::RefPtr<engine::Node>> idle;
        bool used = false;
    };
    // A node that has been through a pool: the pool's lasting reference, and one bit per pool
    // that holds the node idle, so asking whether a node is parked costs one look-up.
    struct Kept {
        explicit Kept(engine::Node* kept) : node(kept) {}
        engine::RefPtr<engine::Node> node;
        unsigned idleIn = 0;
    };

    engine::Node* handOut(int kind, bool swapTimerSprite);
    void resetNode(engine::Node* node, bool swapTimerSprite);
    engine::RefPtr<engine::Node> construct(const std::string& name);
    void keepAlive(engine::Node* node);
    void replaceTimerSprite(engine::Node* timer);
    bool isIdleIn(const engine::Node* node, int pool) const;
    void setIdleIn(engine::Node* node, int pool, bool idle);

    engine::Node* parent_ = nullptr;
    // Indexed like the seven pool names.
    std::array<Pool, kPoolCount> pools_;
    std::map<std::string, Constructor> constructors_;
    std::set<std::string> missingConstructorLogged_;
    // Nodes holding the pool's lasting reference (taken once per node).
    std::unordered_map<const engine::Node*, Kept> kept_;
};
