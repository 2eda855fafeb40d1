// Temporary bodies of the heads-up layers' members that the root node calls: the two layers
// are plain nodes and each member only writes one log line naming itself. This file goes
// when the layers themselves are written.
#include <new>

#include "engine/base/Log.h"
#include "scenes/NotificationLayer.h"
#include "scenes/TopLayer.h"

namespace {

void notBuilt(const char* member) { engine::log("not built yet: %s", member); }

template <typename T>
T* createOnce(T*& instance) {
    if (instance == nullptr) {
        instance = new (std::nothrow) T();
        if (instance == nullptr) return nullptr;
        instance->init();
        instance->autorelease();
    }
    return instance;
}

TopLayer* topLayer = nullptr;
NotificationLayer* notificationLayer = nullptr;

}  // namespace

TopLayer* TopLayer::getInstance() { return createOnce(topLayer); }

void TopLayer::setVisibleShowHealth(const bool&, const float&) { notBuilt("TopLayer::setVisibleShowHealth"); }
void TopLayer::updateStateGiftVideo(const bool&) { notBuilt("TopLayer::updateStateGiftVideo"); }
void TopLayer::setSyncWifi(const bool&) { notBuilt("TopLayer::setSyncWifi"); }
void TopLayer::updateInformation() { notBuilt("TopLayer::updateInformation"); }
void TopLayer::setVisibleBoxWebContent(const bool&, const bool&) { notBuilt("TopLayer::setVisibleBoxWebContent"); }

NotificationLayer* NotificationLayer::getInstance() { return createOnce(notificationLayer); }
