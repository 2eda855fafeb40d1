// The pooled sprite every screen uses for pictures that may be touched: it remembers the
// image it shows and turns touches into taps under one fixed set of rules.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/sprite/Sprite.h"
#include "toolkit/TouchListeners.h"
#include "toolkit/WPoolObject.h"
#include "toolkit/WTexture2D.h"

class WSprite : public engine::Sprite, public WPoolObject {
public:
    // A sprite from the "sprite" pool showing `name` ("" gives an empty sprite).
    static WSprite* create(const std::string& name);

    WSprite();
    ~WSprite() override;

    void onEnter() override;
    void onExit() override;

    // Shows an image: from the sprite-frame cache when `fromCache`, else from its file.
    void setFrame(std::string name, bool fromCache);
    void setSpriteFrame(const std::string& name) override;
    void setSpriteFrame(engine::SpriteFrame* frame) override;
    virtual std::string getimageNameNow() const;
    virtual void setimageNameNow(std::string name);

    void registerTouch();
    void unregisterTouch();
    bool isRegisteredTouch() const;
    void enableTouch(bool on);
    void enableOpacity(bool on);
    void setAutomaticRotate(bool on);
    virtual void enableOneClick(bool on);
    // Swallowing of the one-by-one listener; nothing without one.
    void enableSwallow(bool on);
    bool isSwallowTouch() const;

    // Custom hit rectangle relative to the anchor; a zero one means the content box.
    void setRect(engine::Rect rect);
    engine::Rect getRect() const;

    void setOnTouchFunc(std::function<void()> func);
    std::function<void()> getFunction() const;

    // Hides the engine setter for callers holding a WSprite: turns the sprite towards its
    // new place first when auto-rotation is on. The engine's own setter never turns it.
    void setPosition(engine::Vec2 position);
    void setPosition(float x, float y);

    float getPositionX1() const;
    float getPositionX2() const;
    float getPositionY1() const;
    float getPositionY2() const;

    // No texture, zero texture rectangle and content size, no image name.
    void clearTexture();
    // This node and every ancestor are visible.
    bool isVisibleInScene() const;
    virtual bool getInArrayPool() const;

    // Gives the node back to its pool once; again only after it has been handed out again.
    void removeObject();
    // Gives every pooled node under this one back; this node stays where it is.
    void clearObject();
    // Replaces the one-by-one listener by an all-at-once one feeding the onTouches operations.
    void registerMultiTouch();
    // X and Y only, through this class's setPosition.
    void setPosition3D(const engine::Vec3& position);
    WTexture2D getWTexture2D() const;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A touch the system took away: never a tap.
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesBegan(std::vector<engine::Touch*> touches, engine::Event* event);
    virtual void onTouchesMoved(std::vector<engine::Touch*> touches, engine::Event* event);
    virtual void onTouchesEnded(std::vector<engine::Touch*> touches, engine::Event* event);
    virtual bool _isTouched(engine::Touch* touch);

protected:
    // Visible up the tree, enabled and nearly opaque (or opacity ignored).
    bool acceptsTouch() const;
    // A release too far from its press on a list row that does not swallow: a drag.
    bool isDragRelease() const;
    // The start of a touch as every touchable sprite takes it: records the press point; in
    // one-click mode a hit is released at once and not claimed. True when the touch is claimed.
    bool pressClaims(engine::Touch* touch, engine::Event* event);
    // Runs the tap callback on a copy, with this node kept alive while it runs.
    void runTap();
    static engine::Vec2 glLocation(engine::Touch* touch);

    std::function<void()> funcOnTouch;
    TouchListeners touchListeners;
    std::string imageNameNow;
    engine::Rect rect;
    engine::Vec2 touchBeganLocation;
    engine::Vec2 touchEndedLocation;
    bool oneClick = false;
    bool touchEnabled = true;
    bool automaticRotate = false;
    bool opacityEnabled = false;
    bool inArrayPool = false;
};
