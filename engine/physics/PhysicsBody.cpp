/*
 * Keeps bodies in a table beside the nodes, keyed by node address, each with the key of a watch on
 * its node. Attaching replaces the entry and its watch; a lookup drops an entry whose watch has
 * ended.
 */
#include "engine/physics/PhysicsBody.h"
#include "engine/base/Creation.h"

#include <map>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeWatch.h"

namespace engine {

namespace {
struct Attached {
    RefPtr<PhysicsBody> body;
    std::string watchKey;
};
std::map<const Node*, Attached>& bodies() {
    // Never deleted, so no body is released during static destruction at exit.
    static auto* map = new std::map<const Node*, Attached>();
    return *map;
}
}  // namespace

PhysicsBody* PhysicsBody::create() {
    auto* body = new (std::nothrow) PhysicsBody();
    return autoreleasedOrNull(body, body != nullptr);
}

void PhysicsBody::attach(Node* node, PhysicsBody* body) {
    if (!node) return;
    auto it = bodies().find(node);
    if (it != bodies().end()) {
        // The watch key lives in the entry, so the watch ends before the entry is erased.
        NodeWatch::unwatch(node, it->second.watchKey);
        bodies().erase(it);
    }
    if (body) bodies()[node] = Attached{RefPtr<PhysicsBody>(body), NodeWatch::watch(node)};
}

PhysicsBody* PhysicsBody::of(const Node* node) {
    auto it = bodies().find(node);
    if (it == bodies().end()) return nullptr;
    // The address alone is not enough: a newer node may have been allocated where a destroyed one
    // was.
    if (!NodeWatch::isWatched(node, it->second.watchKey)) {
        bodies().erase(it);  // the node went away or was cleaned up
        return nullptr;
    }
    return it->second.body.get();
}

void PhysicsBody::resetForTests() {
    bodies().clear();
}

}  // namespace engine
