/*
 * Maps names to textures through the resolved full path, so two names that resolve to one file
 * share one texture. A load decodes only when the path is not in the map, and stores only a
 * success. Callers get plain pointers while the map holds the references, so a removed texture
 * lives on only while something else still holds it.
 */
#include "engine/image/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/image/Image.h"
#include "engine/io/FileSystem.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

Texture2D* TextureCache::load(const std::string& name) {
    if (name.empty()) return nullptr;
    FileSystem* files = FileSystem::getInstance();
    const std::string path = files->fullPathFor(name);
    if (path.empty()) {
        log("texture not found: %s", name.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    Image image;
    if (!image.initWithFile(name)) {
        log("texture not loaded: %s", name.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(image, path);
    if (texture == nullptr) return nullptr;
    // The map takes its own reference here, which keeps the texture after the autorelease from
    // createWithImage.
    textures_[path] = texture;
    return texture;
}

Texture2D* TextureCache::find(const std::string& name) {
    if (name.empty()) return nullptr;
    const std::string path = FileSystem::getInstance()->fullPathWithoutFallback(name);
    // The path without fallback, or the bare name if there is none, is tried first; on a miss the
    // lookup uses fullPathFor, the key that load stores under.
    auto it = textures_.find(path.empty() ? name : path);
    if (it == textures_.end()) {
        const std::string full = FileSystem::getInstance()->fullPathFor(name);
        it = textures_.find(full);
    }
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::remove(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeAll() { textures_.clear(); }

std::size_t TextureCache::totalBytes() const {
    std::size_t total = 0;
    for (const auto& entry : textures_) total += entry.second->byteSize();
    return total;
}

}  // namespace engine
