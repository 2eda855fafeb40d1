/*
 * Hands a pooled sprite back to WPoolManager, switches its touch handling from single touches to
 * batches, and adapts position and texture calls. The pool manager is asked first whether the
 * sprite is already parked, and after registerMultiTouch the batch listener is the one left in
 * place.
 */
#include "toolkit/WSprite.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "toolkit/WPoolManager.h"

void WSprite::removeObject() {
    WPoolManager* pools = WPoolManager::getInstance();
    if (pools->isParked(this)) return;  // already back; handing it out again re-arms this
    // Holds a reference until the function returns, so the sprite stays alive even if the cleaning
    // drops the last other one.
    engine::RefPtr<WSprite> keep(this);
    pools->privateCleanObject(this);
}

void WSprite::clearObject() {
    WPoolManager::getInstance()->privateChildrenObject(this);
}

void WSprite::registerMultiTouch() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (listenerOneByOne) {
        dispatcher->removeListener(listenerOneByOne.get());
        listenerOneByOne.reset();
    }
    // A repeated call stops here, so the callbacks are not registered twice.
    if (listenerAllAtOnce) return;
    listenerAllAtOnce = engine::AllAtOnceTouchListener::create();
    listenerAllAtOnce->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesBegan(touches, event);
    };
    listenerAllAtOnce->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesMoved(touches, event);
    };
    listenerAllAtOnce->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesEnded(touches, event);
    };
    dispatcher->addListener(listenerAllAtOnce.get(), this);
}

void WSprite::setPosition3D(const engine::Vec3& position) {
    setPosition(engine::Vec2(position.x, position.y));
}

WTexture2D WSprite::getWTexture2D() const {
    return WTexture2D(getTexture());
}
