#include "toolkit/WProgressTimer.h"

#include "engine/base/RefPtr.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

WProgressTimer* WProgressTimer::create(WSprite* sprite) {
    auto* timer =
        dynamic_cast<WProgressTimer*>(WPoolManager::getInstance()->getObject(WPoolManager::PROGRESS_TIMER));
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
