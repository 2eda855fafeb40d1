// The layer of toasts and notices above the top bar. One instance for the whole run, held by
// the root node.
#pragma once

#include "engine/scene/Node.h"

class NotificationLayer : public engine::Node {
public:
    // Created on first use (constructed, initialised, autoreleased); the root node holds it.
    static NotificationLayer* getInstance();
};
