/*
 * Turns a percentage into the visible part of a sprite and queues it for drawing. The setters
 * clamp their input, so the rectangle and angle are computed without further checks. draw() takes
 * its quad from the visible rectangle for a bar and from the full content size for a radial sweep.
 */
#include "engine/ui/ProgressTimer.h"

#include "engine/base/Creation.h"
#include "engine/sprite/Sprite.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {
namespace {

float clamp01(float v) { return std::isnan(v) ? 0.f : std::min(1.f, std::max(0.f, v)); }

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new (std::nothrow) ProgressTimer();
    return autoreleasedOrNull(timer, timer && timer->initWithSprite(sprite));
}

ProgressTimer::ProgressTimer() { command_.record().nodeId = RenderPass::nextNodeId(); }

ProgressTimer::~ProgressTimer() = default;

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setSprite(sprite);
    type_ = Type::RADIAL;
    midpoint_ = Vec2(0.5f, 0.5f);
    barChangeRate_ = Vec2(1.f, 1.f);
    percentage_ = 0.f;
    reverse_ = false;
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is taken now; resizing the sprite later does not reach the timer until setSprite()
    // runs again.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y)); }

void ProgressTimer::setPercentage(float percent) {
    percentage_ = std::isnan(percent) ? 0.f : std::min(100.f, std::max(0.f, percent));
}

// For size 100 x 20, midpoint (0.5, 0), rate (1, 0) and 25 percent, fx is 0.25 and fy is 1, giving
// (37.5, 0, 25, 20): a full-height bar growing from the centre. Midpoint x 0 grows it from the
// left, 1 from the right.
Rect ProgressTimer::getVisibleRect() const {
    const Size& size = getContentSize();
    const float p = percentage_ / 100.f;
    const float fx = (1.f - barChangeRate_.x) + barChangeRate_.x * p;
    const float fy = (1.f - barChangeRate_.y) + barChangeRate_.y * p;
    return Rect(midpoint_.x * (1.f - fx) * size.width, midpoint_.y * (1.f - fy) * size.height, fx * size.width,
                fy * size.height);
}

float ProgressTimer::getVisibleAngle() const {
    const float angle = 360.f * percentage_ / 100.f;
    return reverse_ ? -angle : angle;
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& /*transform*/, std::uint32_t /*flags*/) {
    if (!sprite_ || !sprite_->getTexture()) return;
    const Size& size = getContentSize();
    const Rect quad = type_ == Type::BAR ? getVisibleRect() : Rect(0, 0, size.width, size.height);
    // A bar with rate 0 on both axes is shown whole even at 0 percent, so emptiness is judged by
    // its rectangle, not by the percentage.
    const bool empty = type_ == Type::BAR ? (quad.size.width <= 0.f || quad.size.height <= 0.f) : percentage_ <= 0.f;
    if (empty) return;
    DrawRecord& r = command_.record();
    r.texturePath = sprite_->getTexture()->getPath();
    r.textureRect = sprite_->getTextureRect();
    r.percentage = percentage_;
    RenderPass::getInstance().queue(renderer, this, command_, DrawKind::ProgressTimer, quad);
}

}  // namespace engine
