#include "state/PictureFiles.h"

#include <cstdio>

#include "engine/actions/Repeat.h"
#include "engine/base/RefVector.h"
#include "engine/image/TextureCache.h"
#include "engine/io/FileSystem.h"
#include "engine/sprite/Animate.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace PictureFiles {

std::string numberedPath(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return engine::FileSystem::getInstance()->writablePath() + name;
}

bool showFile(engine::Sprite* sprite, const std::string& path) {
    if (!sprite || path.empty()) return false;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->load(path);
    if (!texture) return false;
    sprite->setTexture(texture);
    sprite->setTextureRect(engine::Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                        static_cast<float>(texture->getPixelsHigh())));
    return true;
}

void runLoadingAnimation(engine::Sprite* sprite, const char* format) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    engine::RefVector<engine::SpriteFrame> frames;
    for (int i = 1; i <= 6; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, format, i);
        if (engine::SpriteFrame* frame = cache->find(name)) frames.push_back(frame);
    }
    if (frames.empty()) return;
    sprite->setSpriteFrame(frames.at(0));
    sprite->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::create(frames, 0.1f))));
}

}  // namespace PictureFiles
