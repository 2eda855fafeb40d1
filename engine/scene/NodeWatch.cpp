#include "engine/scene/NodeWatch.h"

#include <cstdint>

#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"

namespace engine {

std::string NodeWatch::watch(Node* node) {
    static std::uint64_t serial = 0;
    const std::string key = "node-watch-" + std::to_string(++serial);
    // A year between fires: it never fires in practice, and a fire would do nothing anyway.
    node->schedule([](float) {}, 3.15e7f, key);
    return key;
}

bool NodeWatch::isWatched(const Node* node, const std::string& key) {
    return node && Director::getInstance()->getScheduler()->isScheduled(key, node);
}

void NodeWatch::unwatch(Node* node, const std::string& key) {
    if (isWatched(node, key)) node->unschedule(key);
}

}  // namespace engine
