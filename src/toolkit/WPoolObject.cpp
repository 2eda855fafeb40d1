#include "toolkit/WPoolObject.h"

#include "engine/scene/Node.h"
#include "toolkit/WPoolManager.h"

engine::Node* WPoolObject::poolNode() {
    // Only a complete object is cached: during its construction the cast finds no node yet.
    if (node_ == nullptr) {
        node_ = dynamic_cast<engine::Node*>(this);
    }
    return node_;
}

void WPoolObject::onEnter() {
    if (engine::Node* node = poolNode()) {
        node->onEnterPurmase();
    }
}

void WPoolObject::onExit() {
    if (engine::Node* node = poolNode()) {
        node->onExitPurmase();
    }
}

void WPoolObject::onClear() {
    if (engine::Node* node = poolNode()) {
        WPoolManager::getInstance()->cleanObject(node, true, true);
    }
}
