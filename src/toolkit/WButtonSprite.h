// The pooled button: a WSprite with a normal and a pressed image, an optional toggle and
// one of eight press and release effects.
#pragma once

#include <string>

#include "toolkit/WSprite.h"

class WButtonSprite : public WSprite {
public:
    // Tag of the running press or release effect.
    static constexpr int EFFECT_TAG = 999;

    // A button from the "button" pool; an empty `pressed` uses `normal` for both.
    static WButtonSprite* create(std::string normal, std::string pressed);

    WButtonSprite();

    using WSprite::init;
    bool init(std::string normal, std::string pressed);
    using WSprite::setFrame;
    void setFrame(std::string normal, std::string pressed, bool fromCache);
    void reverseFrame();
    void enableChangeFrame(bool on);
    void enableReverse(bool on);
    bool isFrameFirst() const;
    void setEffect(int type, float value);
    // Construction values of the image switching and the toggle (used by the pool reset).
    void resetToggle();

    void enableOneClick(bool on) override;
    // The only setter of the scale the effects return to.
    void setScale(float scale) override;
    using WSprite::setScale;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    bool _isTouched(engine::Touch* touch) override;

    int getEffectType() const { return effectType; }
    float getEffectValue() const { return effectValue; }
    float getBaseScale() const { return baseScale; }
    const std::string& getFrameNormal() const { return frameNormal; }
    const std::string& getFramePressed() const { return framePressed; }

private:
    // Stops the running effect and undoes a move this touch's press made.
    void beginEffect();
    // Runs `action` (may be null) under the effect tag.
    void runEffect(engine::Action* action);
    // Effects 7 (grey tint) and 8 (turn about Y): the pressed look, or back from it.
    engine::Action* lookEffect(bool pressed) const;
    // Release of effects 3 and 4: overshoots of base × peak × each factor, then the base.
    engine::Action* bounceBack(float peak, float first, float second, float third) const;
    void runPressEffect();
    // Undoes the press effect and, with image switching on, shows the normal image.
    void runReleaseSide();
    void runReleaseEffect();
    // The effect's value, or `fallback` when it is the 1.0 that stands for the default.
    float valueOr(float fallback) const;
    float moveDistance() const;
    void moveBy(float dy);

    bool frameFromCache = true;
    int effectType = 0;
    float baseScale = 1.0f;
    float effectValue = 1.0f;
    std::string frameNormal;
    std::string framePressed;
    bool changeFrame = true;
    bool frameToggled = false;
    bool reverse = true;
    // How far this touch's press moved the button (effects 5 and 6); the release moves it
    // back only by that, so a release without a press never moves it.
    float pressMove = 0.0f;
};
