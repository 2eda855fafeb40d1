/*
 * Emits the particles of a burst at once, ages and moves them in update(), and queues one draw
 * command for the live ones. emit() fills the list that update() and draw() walk; dead particles
 * stay in it, skipped, until the next emit(). The finished_ flag lets the end of a burst be
 * handled once, and emit() clears it so the node can burst again.
 */
#include "engine/ui/ParticleBurst.h"

#include "engine/base/Creation.h"
#include "engine/base/Random.h"
#include "engine/image/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {
namespace {

// The engine's own generator: never the shared one the game draws from.
Random& privateRandom() {
    // Allocated and not destroyed, so it stays usable during static destruction. All bursts draw
    // from this one sequence.
    static Random* random = [] {
        auto* r = new Random();
        r->seed(0x9E3779B9u);
        return r;
    }();
    return *random;
}

// Uniform in [-1, 1].
float signedUnit() { return static_cast<float>(privateRandom().nextRaw()) / 4294967295.0f * 2.f - 1.f; }

// The result lies within base plus or minus variance: life 1 with variance 0.5 gives 0.5 to 1.5. A
// zero variance draws no number and leaves the sequence where it was.
float vary(float base, float variance) { return variance == 0.f ? base : base + variance * signedUnit(); }

Color4F varyColor(const Color4F& c, const Color4F& v) {
    auto ch = [](float x, float dx) { return std::min(1.f, std::max(0.f, vary(x, dx))); };
    return Color4F(ch(c.r, v.r), ch(c.g, v.g), ch(c.b, v.b), ch(c.a, v.a));
}

}  // namespace

ParticleBurst* ParticleBurst::create(const std::string& textureName, int count) {
    auto* burst = new (std::nothrow) ParticleBurst();
    return autoreleasedOrNull(burst, burst && burst->initWithTexture(textureName, count));
}

ParticleBurst::ParticleBurst() { command_.record().nodeId = RenderPass::nextNodeId(); }

bool ParticleBurst::initWithTexture(const std::string& textureName, int count) {
    textureName_ = textureName;
    // The picture is only drawn by name; a missing one is logged by the cache.
    if (!textureName.empty()) TextureCache::getInstance()->load(textureName);
    // Through create() these particles use the default settings; a speed, life or colour set later
    // needs another emit().
    emit(count);
    scheduleFrameUpdate();
    return true;
}

void ParticleBurst::emit(int count) {
    particles_.clear();
    finished_ = false;
    for (int i = 0; i < count; ++i) {
        Particle p;
        const float angle = static_cast<float>(privateRandom().nextRaw()) / 4294967296.0f * 6.2831853f;
        const float speed = vary(speed_, speedVariance_);
        p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
        p.life = std::max(0.f, vary(life_, lifeVariance_));
        p.startColor = varyColor(startColor_, startColorVariance_);
        p.endColor = varyColor(endColor_, endColorVariance_);
        particles_.push_back(p);
    }
}

int ParticleBurst::liveCount() const {
    return static_cast<int>(std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.alive(); }));
}

void ParticleBurst::update(float dt) {
    bool anyAlive = false;
    for (Particle& p : particles_) {
        if (!p.alive()) continue;
        // Age advances first: a particle that dies in this step is neither moved nor counted as
        // alive.
        p.age += dt;
        if (!p.alive()) continue;
        // Gravity is read on each step, so a change also bends particles in flight. From rest,
        // with gravity -100 and dt 0.1, velocity becomes -10 and the position moves by -1.
        p.velocity = p.velocity + gravity_ * dt;
        p.position = p.position + p.velocity * dt;
        anyAlive = true;
    }
    if (anyAlive || finished_) return;
    finished_ = true;
    if (autoRemove_ && getParent() != nullptr) {
        retain();  // the parent may hold the last reference
        removeFromParent(true);
        release();
    }
}

void ParticleBurst::draw(Renderer* renderer, const Mat4& /*transform*/, std::uint32_t /*flags*/) {
    const int live = liveCount();
    if (live == 0) return;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const Particle& p : particles_) {
        if (!p.alive()) continue;
        // Bounds start at the first live particle; starting from zero would stretch them to the
        // origin.
        if (first) {
            minX = maxX = p.position.x;
            minY = maxY = p.position.y;
            first = false;
        }
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y);
        maxY = std::max(maxY, p.position.y);
    }
    DrawRecord& r = command_.record();
    r.particleCount = live;
    r.texturePath = textureName_;
    RenderPass::getInstance().queue(renderer, this, command_, DrawKind::ParticleBurst,
                                    Rect(minX, minY, maxX - minX, maxY - minY));
}

}  // namespace engine
