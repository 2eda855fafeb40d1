// The toolkit's nine-slice sprite over the engine's, made from a sprite frame by name.
#pragma once

#include <string>

#include "engine/ui/Scale9Sprite.h"

class WScale9Sprite : public engine::Scale9Sprite {
public:
    // Empty.
    static WScale9Sprite* create();
    // From the sprite frame `name` when WSupport::checkTextureCache(name, true) succeeds; null
    // otherwise.
    static WScale9Sprite* create(const std::string& name);

protected:
    WScale9Sprite() = default;
};
