/*
 * Builds frame animations, keeps them by name and plays them on sprites. An action takes its
 * duration from the animation when it is created, then turns progress into a frame index and
 * touches the sprite only when that index changes. The cache and each action hold their own
 * references, so removing a name does not stop an action already using it.
 */
#include "engine/sprite/Animate.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/Sprite.h"

#include <cmath>
#include <new>

namespace engine {

Animation* Animation::create(const RefVector<SpriteFrame>& frames, float delayPerFrame, unsigned int loops) {
    Animation* animation = new (std::nothrow) Animation();
    if (animation == nullptr) return nullptr;
    animation->frames_ = frames;
    animation->delay_ = delayPerFrame;
    animation->loops_ = loops;
    animation->autorelease();
    return animation;
}

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache* cache = new AnimationCache();
    return cache;
}

void AnimationCache::add(Animation* animation, const std::string& name) {
    if (animation != nullptr) animations_[name] = animation;
}

Animation* AnimationCache::find(const std::string& name) const {
    const auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::remove(const std::string& name) { animations_.erase(name); }

void AnimationCache::removeAll() { animations_.clear(); }

Animate* Animate::create(Animation* animation) {
    if (animation == nullptr) return nullptr;
    Animate* action = new (std::nothrow) Animate();
    if (action == nullptr) return nullptr;
    action->animation_ = animation;
    action->initWithDuration(animation->getDuration());
    action->autorelease();
    return action;
}

Animate* Animate::clone() const { return Animate::create(animation_.get()); }

void Animate::start(Node* target) {
    IntervalAction::start(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // No real index is -1, so the first update after a start sets a frame even on a rerun.
    shown_ = -1;
}

void Animate::update(float t) {
    if (target_ == nullptr || sprite_ == nullptr || !animation_) return;
    const RefVector<SpriteFrame>& frames = animation_->getFrames();
    const long long count = static_cast<long long>(frames.size());
    if (count == 0) return;
    // Zero loops count as one here, which keeps total above zero.
    const long long total = count * static_cast<long long>(animation_->getLoops() == 0 ? 1 : animation_->getLoops());
    // t arrives as elapsed / duration in float; a frame boundary reached exactly must count.
    long long index = static_cast<long long>(std::floor(static_cast<double>(t) * static_cast<double>(total) + 1e-5));
    // Progress 1 lands one past the end and is pulled back to the last frame. With 4 frames and 2
    // loops total is 8: t = 0.6 gives index 4, frame 0 of the second loop, and t = 1 gives 8, cut
    // to 7, frame 3.
    if (index >= total) index = total - 1;
    if (index < 0) index = 0;
    if (index == shown_) return;
    shown_ = index;
    sprite_->setSpriteFrame(frames.at(static_cast<size_t>(index % count)));
}

}  // namespace engine
