// A water-ripple picture: an image file, or a render texture of a node, drawn as a grid of
// GRID-point cells whose texture coordinates are displaced by circular ripples, computed on the
// CPU every frame.
//
// The ripple model: a ripple added at p with strength s is a ring of RING_WIDTH points whose
// radius grows by SPEED points per second from 0; its amplitude fades linearly from s to 0 over
// LIFETIME seconds, after which it is gone. A grid point at distance d from p with |d - r| below
// half the ring width is displaced along the line from p by a × cos(π (d - r) / RING_WIDTH) points
// (the most on the ring, nothing at its edges): away from p for RIPPLE_WAVE, towards it for
// RIPPLE_DENT. Displacements of several ripples add up; the texture coordinates are the rest
// coordinates shifted by the displacement over the picture's size.
//
// Ripples come from addRipple, from touches (a one-by-one listener that adds a wave of
// DEFAULT_STRENGTH where a touch begins inside the picture and leaves the touch to others), and,
// when switched on, every AUTO_INTERVAL seconds at a random point drawn from the engine's shared
// random engine.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/image/Texture2D.h"
#include "engine/input/TouchListener.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"

class RippleSprite : public engine::Node {
public:
    enum RippleType { RIPPLE_WAVE = 0, RIPPLE_DENT = 1 };
    static constexpr float GRID = 16.0f;
    static constexpr float SPEED = 300.0f;
    static constexpr float RING_WIDTH = 40.0f;
    static constexpr float LIFETIME = 2.0f;
    static constexpr float DEFAULT_STRENGTH = 10.0f;
    static constexpr float AUTO_INTERVAL = 0.5f;

    // Null when the picture cannot be loaded / for a null render texture.
    static RippleSprite* create(const std::string& file);
    static RippleSprite* create(engine::RenderTexture* texture);
    ~RippleSprite() override;

    // `point` in the node's space; other types than the two act as RIPPLE_WAVE.
    void addRipple(const engine::Vec2& point, int type, float strength);
    void setAutoRipple(bool on) { autoRipple_ = on; }
    bool isAutoRipple() const { return autoRipple_; }
    std::size_t getRippleCount() const { return ripples_.size(); }

    void update(float dt) override;

    int getColumns() const { return columns_; }  // vertices per row
    int getRows() const { return rows_; }        // vertex rows
    // Row by row from the bottom left, in the node's space.
    const std::vector<engine::Vec2>& getVertices() const { return vertices_; }
    const std::vector<engine::Vec2>& getTexCoords() const { return texCoords_; }
    const std::vector<engine::Vec2>& getRestTexCoords() const { return rest_; }
    engine::Texture2D* getTexture() const { return texture_.get(); }
    engine::RenderTexture* getRenderTexture() const { return renderTexture_.get(); }

protected:
    RippleSprite() = default;
    bool initWithSize(const engine::Size& size);

private:
    struct Ripple {
        engine::Vec2 centre;
        int type;
        float strength;
        float age;
    };
    void recompute();

    engine::RefPtr<engine::Texture2D> texture_;
    engine::RefPtr<engine::RenderTexture> renderTexture_;
    engine::RefPtr<engine::OneByOneTouchListener> listener_;
    std::vector<Ripple> ripples_;
    std::vector<engine::Vec2> vertices_;
    std::vector<engine::Vec2> texCoords_;
    std::vector<engine::Vec2> rest_;
    int columns_ = 0;
    int rows_ = 0;
    bool autoRipple_ = false;
    float autoClock_ = 0.0f;
};
