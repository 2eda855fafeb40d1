// The director's accessor for the texture cache, kept with the cache it returns.
#include "engine/director/Director.h"
#include "engine/image/TextureCache.h"

namespace engine {

TextureCache* Director::getTextureCache() const { return TextureCache::getInstance(); }

}  // namespace engine
