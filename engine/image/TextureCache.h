// Textures by resolved full path. The cache owns its textures; callers retain what they keep.
// Failures are not remembered, so a picture written later (a download) loads then.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/image/Texture2D.h"

#include <cstddef>
#include <map>
#include <string>

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    // The cached texture of the name's full path, or a newly decoded one; null with a log line
    // when the file is missing or does not decode. Absolute paths (the writable folder) work.
    Texture2D* load(const std::string& name);
    // The cached texture for `name`, without loading.
    Texture2D* find(const std::string& name);
    void remove(Texture2D* texture);
    void removeAll();
    std::size_t count() const { return textures_.size(); }
    // Sum of width x height x 4 over the cached textures.
    std::size_t totalBytes() const;

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
