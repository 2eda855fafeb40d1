// The toolkit's face over an engine texture: sampling parameters applied to the texture and
// recorded for the engine's texture reloading.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureParameters.h"

class WTexture2D {
public:
    explicit WTexture2D(engine::Texture2D* texture) : texture_(texture) {}

    // Minification, magnification and both wrap modes; nothing without a texture.
    void setTexParameters(const engine::TexParams& params);
    engine::TexParams getTexParameters() const;
    engine::Texture2D* getTexture() const { return texture_.get(); }

private:
    engine::RefPtr<engine::Texture2D> texture_;
};
