#include "toolkit/WProgressTimer.h"

#include "engine/base/RefPtr.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

WProgressTimer* WProgressTimer::create(WSprite* sprite) {
    // The idle timer keeps its placeholder on the way out: it is parked below as soon as the
    // timer takes `sprite`, so swapping it for a fresh one first would only cycle a sprite
    // through the pool.
    auto* timer = dynamic_cast<WProgressTimer*>(WPoolManager::getInstance()->getTimerForSprite());
    if (timer == nullptr) {
        return nullptr;
    }
    engine::RefPtr<engine::Sprite> placeholder(timer->getSprite());
    timer->initWithSprite(sprite);
    if (placeholder && placeholder.get() != sprite) {
        WPoolManager::getInstance()->addObject(placeholder.get(), "");
    }
    timer->autorelease();
    return timer;
}

WProgressTimer* WProgressTimer::create(const std::string& name) {
    return create(WSprite::create(name));
}

WProgressTimer::WProgressTimer() = default;
