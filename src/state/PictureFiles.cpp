/*
 * Turns printf-style patterns with one number into file paths and frame names, and starts the
 * waiting animation from them.
 */
#include "state/PictureFiles.h"

#include <cstdio>

#include "engine/actions/Repeat.h"
#include "engine/io/FileSystem.h"
#include "engine/sprite/Animate.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "toolkit/WSupport.h"

namespace PictureFiles {

std::string numberedPath(const char* format, int number) {
    char name[64];
    // A formatted name longer than 63 characters is cut to fit the buffer.
    std::snprintf(name, sizeof name, format, number);
    return engine::FileSystem::getInstance()->writablePath() + name;
}

void runLoadingAnimation(engine::Sprite* sprite, const char* format) {
    const std::string first = WSupport::formatText(format, 1);
    // Leaves before touching the sprite, so without the first frame it keeps its current picture.
    if (!WSupport::checkTextureCache(first, true)) return;
    sprite->setSpriteFrame(engine::SpriteFrameCache::getInstance()->find(first));
    sprite->runAction(engine::RepeatForever::create(WSupport::createAnimateFrom(format, 1, 6, 0.1f, true)));
}

}  // namespace PictureFiles
