/*
 * Takes the size from the loaded texture itself, so asking for it can cost a picture load.
 */
#include "state/LevelPictures.h"

#include "engine/image/TextureCache.h"

bool levelPictureSize(const std::string& name, engine::Size& size) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->load(name);
    if (!texture) return false;
    size = texture->getContentSize();
    return true;
}
