// A label that behaves like a button: touch, swallow and one-click switches, a hit box (the
// content box, or a custom rectangle relative to the anchor), a tap callback, and its own press
// and release effects: pressing scales to base × pressScale (1.1) over 0.1 s; releasing scales
// to base × releaseScale (0.9) over 0.08 s and back to base over 0.06 s (tag 999). The touch
// rules are the button's: visible up the tree, enabled, own opacity above 253 (or opacity
// ignored), a release more than 20 points from its press is a drag when not swallowing, one-click
// taps at touch start without claiming the touch, a cancelled touch is never a tap, and the
// release effect runs (before any test) whenever this touch's press ran. Made with a system
// font, a TrueType font, a bitmap font or a character map (which lays out only through setString).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/input/TouchListener.h"
#include "engine/label/CharMap.h"
#include "engine/label/Label.h"

class WTextButton : public engine::Label {
public:
    static constexpr int EFFECT_TAG = 999;

    static WTextButton* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);
    static WTextButton* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    static WTextButton* createWithBMFont(const std::string& fntFile, const std::string& text);
    // Null when the picture cannot be loaded.
    static WTextButton* createWithCharMap(const std::string& text, const std::string& picture, int itemWidth,
                                          int itemHeight, char32_t startChar);
    ~WTextButton() override;

    void setString(const std::string& text) override;

    void enableTouch(bool on) { touchEnabled = on; }
    void enableSwallow(bool on);
    bool isSwallowTouch() const;
    void enableOneClick(bool on) { oneClick = on; }
    void enableOpacity(bool on) { opacityEnabled = on; }
    void setRect(const engine::Rect& rect) { hitRect = rect; }
    engine::Rect getRect() const;
    void setOnTouchFunc(std::function<void()> fn) { funcOnTouch = std::move(fn); }
    // The only setter of the scale the effects return to.
    void setScale(float scale) override;
    using engine::Label::setScale;
    void setEffectScales(float press, float release);
    bool isVisibleInScene() const;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual bool _isTouched(engine::Touch* touch);

protected:
    WTextButton() = default;
    void registerTouch();

private:
    bool acceptsTouch() const;
    void runPress();
    void runRelease();
    void runTap();

    std::function<void()> funcOnTouch;
    engine::RefPtr<engine::OneByOneTouchListener> listener;
    std::shared_ptr<engine::CharMap> charMap;
    engine::Rect hitRect;
    engine::Vec2 touchBeganLocation;
    engine::Vec2 touchEndedLocation;
    float baseScale = 1.0f;
    float pressScale = 1.1f;
    float releaseScale = 0.9f;
    bool touchEnabled = true;
    bool oneClick = false;
    bool opacityEnabled = false;
    bool pressed = false;
};
