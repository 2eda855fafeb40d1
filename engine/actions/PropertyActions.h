// Actions interpolating one node property from its value at start to an end value.
#pragma once

#include <cstdint>

#include "engine/actions/IntervalAction.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {

// Sets the scales through setScaleX/setScaleY, never through setScale(float).
class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void start(Node* target) override;
    void update(float t) override;

private:
    float startX_ = 1.0f, startY_ = 1.0f;
    float endX_ = 1.0f, endY_ = 1.0f;
};

// Each angle goes the shorter way (difference normalised to (-180, 180]).
class RotateTo : public IntervalAction {
public:
    // Both axis rotations to `angle`.
    static RotateTo* create(float duration, float angle);
    // The X and Y axis rotations separately.
    static RotateTo* create(float duration, float angleX, float angleY);
    // 3D: rotations about X and Y, and both axis rotations from z.
    static RotateTo* create(float duration, const Vec3& rotation);
    RotateTo* clone() const override;
    void start(Node* target) override;
    void update(float t) override;

private:
    bool is3D_ = false;
    float endX_ = 0.0f, endY_ = 0.0f;  // axis rotations
    Vec3 end3D_;
    float startX_ = 0.0f, startY_ = 0.0f;
    float diffX_ = 0.0f, diffY_ = 0.0f;
    Vec3 start3D_;
    Vec3 diff3D_;
};

// Adds `angle` to both axis rotations.
class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float duration, float angle);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void start(Node* target) override;
    void update(float t) override;

private:
    float angle_ = 0.0f;
    float startX_ = 0.0f, startY_ = 0.0f;
};

// From the node's own opacity at start; values rounded to the nearest integer.
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    void start(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    bool initWithDuration(float duration, std::uint8_t opacity);
    std::uint8_t to_ = 255;
    std::uint8_t from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    Action* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    Action* reverse() const override;
};

// Per channel from the node's own colour at start, rounded.
class TintTo : public IntervalAction {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    TintTo* clone() const override;
    void start(Node* target) override;
    void update(float t) override;

private:
    Color3B to_;
    Color3B from_;
};

}  // namespace engine
