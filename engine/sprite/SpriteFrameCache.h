// Sprite frames by name; the toolkit registers one frame per image it loads.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/sprite/SpriteFrame.h"

#include <map>
#include <string>

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    SpriteFrame* find(const std::string& name) const;
    // Replaces a frame of the same name.
    void add(SpriteFrame* frame, const std::string& name);
    void remove(const std::string& name);
    void removeAll();
    bool contains(const std::string& name) const { return frames_.count(name) != 0; }
    std::size_t count() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
