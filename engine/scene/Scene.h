// Root of a screen: a node as large as the visible area, placed by its lower-left corner.
// A scene may also be an ordinary child of another node and then enters and exits with it.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
};

}  // namespace engine
