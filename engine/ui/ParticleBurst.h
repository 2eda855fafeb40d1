// A one-shot burst: every particle leaves the node's origin at once in a random direction and
// moves under gravity until its life ends. Randomness comes from the engine's private generator,
// so a burst never shifts the game's shared random sequence.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/RenderPass.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class ParticleBurst : public Node {
public:
    struct Particle {
        Vec2 position;  // node space
        Vec2 velocity;
        float life = 0.f;
        float age = 0.f;
        Color4F startColor;
        Color4F endColor;
        bool alive() const { return age < life; }
    };

    static ParticleBurst* create(const std::string& textureName, int count);

    ParticleBurst();
    // Emits `count` particles (with the settings made so far) and schedules the update.
    virtual bool initWithTexture(const std::string& textureName, int count);

    // Settings apply to particles emitted afterwards (see emit()).
    void setSpeed(float speed) { speed_ = speed; }
    void setSpeedVariance(float variance) { speedVariance_ = variance; }
    void setGravity(const Vec2& gravity) { gravity_ = gravity; }
    const Vec2& getGravity() const { return gravity_; }
    void setLife(float life) { life_ = life; }
    void setLifeVariance(float variance) { lifeVariance_ = variance; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    void setStartColorVariance(const Color4F& c) { startColorVariance_ = c; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    void setEndColorVariance(const Color4F& c) { endColorVariance_ = c; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    // Replaces the particles by `count` new ones drawn with the current settings.
    void emit(int count);
    int liveCount() const;
    const std::vector<Particle>& getParticles() const { return particles_; }
    const std::string& getTextureName() const { return textureName_; }

    // v += gravity x dt, p += v x dt; particles whose life ends die. With auto-remove the burst
    // leaves its parent (with clean-up) in the update in which its last particle dies.
    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

private:
    std::string textureName_;
    float speed_ = 100.f;
    float speedVariance_ = 0.f;
    Vec2 gravity_;
    float life_ = 1.f;
    float lifeVariance_ = 0.5f;
    Color4F startColor_ = Color4F(1, 1, 1, 1);
    Color4F startColorVariance_ = Color4F(0, 0, 0, 0);
    Color4F endColor_ = Color4F(1, 1, 1, 0);
    Color4F endColorVariance_ = Color4F(0, 0, 0, 0);
    bool autoRemove_ = false;
    bool finished_ = false;
    std::vector<Particle> particles_;
    DrawCommand command_;
};

}  // namespace engine
