/*
 * Keeps sprite frames by name in one process-wide map whose entries hold references, so a
 * registered frame stays alive until it is removed or replaced.
 */
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

SpriteFrame* SpriteFrameCache::find(const std::string& name) const {
    const auto it = frames_.find(name);
    // The pointer is borrowed: removing the name may free the frame.
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::add(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr) return;
    frames_[name] = frame;
}

void SpriteFrameCache::remove(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeAll() { frames_.clear(); }

}  // namespace engine
