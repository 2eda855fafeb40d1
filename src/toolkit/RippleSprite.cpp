/*
 * Makes a picture ripple by shifting texture coordinates over a fixed grid of points. Setup lays
 * out the grid with its undisturbed coordinates, then registers a touch listener and the frame
 * update. Touches and the optional timer add ripples to one list; each frame ages them, drops the
 * expired ones and recomputes all coordinates from the undisturbed set. The grid points themselves
 * never move.
 */
#include "toolkit/RippleSprite.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/image/TextureCache.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

namespace {
constexpr float kPi = 3.14159265f;
}

RippleSprite* RippleSprite::create(const std::string& file) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->load(file);
    if (!texture) return nullptr;
    auto* sprite = new (std::nothrow) RippleSprite();
    if (!sprite) return nullptr;
    sprite->texture_ = texture;
    sprite->initWithSize(texture->getContentSize());
    sprite->autorelease();
    return sprite;
}

RippleSprite* RippleSprite::create(engine::RenderTexture* texture) {
    if (!texture) return nullptr;
    auto* sprite = new (std::nothrow) RippleSprite();
    if (!sprite) return nullptr;
    sprite->renderTexture_ = texture;
    sprite->initWithSize(texture->getContentSize());
    sprite->autorelease();
    return sprite;
}

RippleSprite::~RippleSprite() {
    // The listener's callback holds a raw `this`, so it has to leave the dispatcher before the
    // sprite is gone.
    if (listener_) engine::Director::getInstance()->getEventDispatcher()->removeListener(listener_.get());
}

// Points are appended row by row from the bottom, so this must run once per sprite. Width and
// height are used as divisors and must not be zero.
bool RippleSprite::initWithSize(const engine::Size& size) {
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(size);
    // One more than the number of cells, as a row of cells needs a point at both ends. With a GRID
    // of 16, a width of 100 gives 7 + 1 = 8 columns; the last would fall at 112 and is clamped to
    // 100 below.
    columns_ = static_cast<int>(std::ceil(size.width / GRID)) + 1;
    rows_ = static_cast<int>(std::ceil(size.height / GRID)) + 1;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const float x = std::min(static_cast<float>(c) * GRID, size.width);
            const float y = std::min(static_cast<float>(r) * GRID, size.height);
            vertices_.emplace_back(x, y);
            // Pictures have their first row at the top.
            rest_.emplace_back(x / size.width, 1.0f - y / size.height);
        }
    }
    texCoords_ = rest_;

    listener_ = engine::OneByOneTouchListener::create();
    listener_->onBegan = [this](engine::Touch* touch, engine::Event*) {
        // Working in node space keeps the hit test right when the sprite is moved, scaled or
        // rotated.
        const engine::Vec2 local = toNodeSpace(touch->getLocation());
        const engine::Size s = getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height) {
            addRipple(local, RIPPLE_WAVE, DEFAULT_STRENGTH);
        }
        // The touch is not claimed, so other listeners can still react to it.
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener_.get(), this);
    scheduleFrameUpdate();
    return true;
}

void RippleSprite::addRipple(const engine::Vec2& point, int type, float strength) {
    // A type other than RIPPLE_DENT is stored as a wave, so recompute meets just two kinds.
    ripples_.push_back(Ripple{point, type == RIPPLE_DENT ? RIPPLE_DENT : RIPPLE_WAVE, strength, 0.0f});
}

void RippleSprite::update(float dt) {
    for (Ripple& r : ripples_) r.age += dt;
    // Done before recompute, where the fade 1 - age / LIFETIME would turn negative for an expired
    // ripple and push the wrong way.
    ripples_.erase(std::remove_if(ripples_.begin(), ripples_.end(), [](const Ripple& r) { return r.age >= LIFETIME; }),
                   ripples_.end());
    if (autoRipple_) {
        autoClock_ += dt;
        if (autoClock_ >= AUTO_INTERVAL) {
            // Set to zero instead of reduced by the interval, so a long frame adds one ripple and
            // not a burst.
            autoClock_ = 0.0f;
            engine::Random& random = engine::Random::shared();
            const engine::Size s = getContentSize();
            const float x = static_cast<float>(random.uniformInt(0, static_cast<int>(s.width)));
            const float y = static_cast<float>(random.uniformInt(0, static_cast<int>(s.height)));
            addRipple(engine::Vec2(x, y), random.uniformInt(RIPPLE_WAVE, RIPPLE_DENT), DEFAULT_STRENGTH);
        }
    }
    // Runs even with no ripples left: the shifts are then zero and the coordinates return to rest.
    recompute();
}

void RippleSprite::recompute() {
    const engine::Size s = getContentSize();
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        engine::Vec2 shift;
        for (const Ripple& r : ripples_) {
            const engine::Vec2 d = vertices_[i] - r.centre;
            const float distance = std::sqrt(d.x * d.x + d.y * d.y);
            const float radius = SPEED * r.age;
            // Signed distance from the ring, whose radius grows with age. Only points less than
            // half a RING_WIDTH away are shifted, and the cosine below falls to 0 at that limit,
            // so the band has no hard edge.
            const float off = distance - radius;
            // A point exactly at the centre has no direction to be pushed in, and dividing by its
            // distance would fail.
            if (distance <= 0.0f || std::fabs(off) >= RING_WIDTH / 2.0f) continue;
            const float amplitude = r.strength * (1.0f - r.age / LIFETIME);
            const float push = amplitude * std::cos(kPi * off / RING_WIDTH);
            const float sign = r.type == RIPPLE_DENT ? -1.0f : 1.0f;
            // The unit vector from the centre times the push; overlapping ripples add up. With d =
            // (3, 4), distance 5 and a push of 4, a wave adds (2.4, 3.2) and a dent the opposite.
            shift += engine::Vec2(d.x / distance, d.y / distance) * (push * sign);
        }
        // Starts from rest_ each time, so errors do not build up over frames. Dividing by the size
        // turns pixels into texture units, and y is subtracted because texture rows run downwards:
        // in a 100 x 100 sprite, (2.4, 3.2) becomes +0.024 and -0.032.
        texCoords_[i] = engine::Vec2(rest_[i].x + shift.x / s.width, rest_[i].y - shift.y / s.height);
    }
}
