// A plain node as large as the visible area, placed by its lower-left corner.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    Layer();
};

}  // namespace engine
