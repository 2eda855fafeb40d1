/*
 * Sizes a node from the director's visible area once, in the constructor, so the director must
 * already know that size when a scene is created.
 */
#include "engine/scene/Scene.h"

#include <new>

#include "engine/base/Creation.h"
#include "engine/director/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new (std::nothrow) Scene();
    return autoreleasedOrNull(scene, scene && scene->init());
}

Scene::Scene() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
}

}  // namespace engine
