// A solid rectangle of its content size in its displayed colour and opacity, placed by its
// lower-left corner. It has no touch listener of its own.
#pragma once

#include "engine/render/RenderPass.h"
#include "engine/scene/Layer.h"

namespace engine {

class ColorLayer : public Layer {
public:
    // Full visible size; the colour's alpha becomes the node's opacity.
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);

    ColorLayer();
    virtual bool initWithColor(const Color4B& color, float width, float height);

    // Records one quad of the content size (engine/render/ColorLayerDraw.cpp).
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

private:
    DrawCommand drawCommand_;
};

}  // namespace engine
