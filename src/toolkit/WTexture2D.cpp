/*
 * Passes sampling parameters through to the engine; setting them without a texture does nothing.
 */
#include "toolkit/WTexture2D.h"

void WTexture2D::setTexParameters(const engine::TexParams& params) {
    if (texture_) engine::TextureParameters::set(texture_.get(), params);
}

engine::TexParams WTexture2D::getTexParameters() const {
    return engine::TextureParameters::get(texture_.get());
}
