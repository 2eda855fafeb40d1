// Shows part of a sprite: a bar growing along its axes, or a radial sweep from twelve o'clock.
// The sprite is a retained member, not a child: it never enters the scene on its own, and its
// size is the timer's content size.
#pragma once

#include "engine/actions/ProgressTo.h"
#include "engine/base/RefPtr.h"
#include "engine/render/RenderPass.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node, public PercentageTarget {
public:
    enum class Type { RADIAL, BAR };

    // The sprite may be null. Construct, initWithSprite, autorelease.
    static ProgressTimer* create(Sprite* sprite);

    ProgressTimer();
    ~ProgressTimer() override;

    // Sets the sprite, type radial, midpoint (0.5, 0.5), bar change rate (1, 1), percentage 0.
    // Also used on an instance made by a pool.
    virtual bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Each coordinate clamped to [0, 1].
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // Clamped to [0, 100]; NaN counts as 0.
    void setPercentage(float percent) override;
    float getPercentage() const override { return percentage_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // Bar: on each axis with rate r the shown fraction is f = (1 - r) + r x p / 100, starting
    // at m x (1 - f) of the size. In the timer's space.
    Rect getVisibleRect() const;
    // Radial: degrees swept from twelve o'clock around the midpoint; negative (counter-clockwise)
    // when reversed.
    float getVisibleAngle() const;

    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
    float percentage_ = 0.f;
    bool reverse_ = false;
    DrawCommand command_;
};

}  // namespace engine
