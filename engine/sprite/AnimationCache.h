// Frame animations by name.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/sprite/Animation.h"

#include <map>
#include <string>

namespace engine {

class AnimationCache {
public:
    static AnimationCache* getInstance();

    // Replaces an animation of the same name.
    void add(Animation* animation, const std::string& name);
    Animation* find(const std::string& name) const;
    void remove(const std::string& name);
    void removeAll();

private:
    AnimationCache() = default;
    std::map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
