// Base of every screen node: a plain node that hands its touches to public callbacks, so a
// screen takes touches without subclassing the touch handling.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/DeviceEvents.h"
#include "engine/scene/Node.h"
#include "toolkit/TouchListeners.h"
#include "toolkit/WPoolObject.h"

namespace engine {
class Acceleration;
}

class WScene : public engine::Node, public WPoolObject {
public:
    WScene();
    ~WScene() override;

    // Enter and exit stay the plain node's; this only makes `WScene::onEnter()` name them.
    using engine::Node::onEnter;
    using engine::Node::onExit;

    // Returns true and runs nothing of the plain node's initialiser.
    bool init() override;

    virtual void onAcceleration(engine::Acceleration* acceleration, engine::Event* event);
    virtual void onPurchaseResultCallback(int result, int code);
    virtual void onKeyBack();
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesBegan(std::vector<engine::Touch*> touches, engine::Event* event);
    virtual void onTouchesMoved(std::vector<engine::Touch*> touches, engine::Event* event);
    virtual void onTouchesEnded(std::vector<engine::Touch*> touches, engine::Event* event);

    // A one-by-one listener on this node; a second call keeps the first listener as it is.
    void registerTouch(bool swallow);
    void unregisterTouch();
    bool isRegisteredTouch() const;

    // The pooled nodes under this scene go back to their pools.
    void clearObject();
    // Shortcuts to the audio facade: an effect once, music looping.
    void playEffect(const std::string& name);
    void playBackground(const std::string& name);
    // Replaces the one-by-one listener by an all-at-once one feeding the onTouches operations.
    void registerMultiTouch();
    // The back key (on release) calls onKeyBack.
    void registerKeyback();
    // Switches the accelerometer on; readings call onAcceleration.
    void registerAcceleration();

    std::function<bool(engine::Touch*, engine::Event*)> funcOnTouchBegan;
    std::function<void(engine::Touch*, engine::Event*)> funcOnTouchMoved;
    std::function<void(engine::Touch*, engine::Event*)> funcOnTouchEnded;
    std::function<void(std::vector<engine::Touch*>, engine::Event*)> funcOnTouchesBegan;
    std::function<void(std::vector<engine::Touch*>, engine::Event*)> funcOnTouchesMoved;
    std::function<void(std::vector<engine::Touch*>, engine::Event*)> funcOnTouchesEnded;

protected:
    engine::Size visibleSize;
    TouchListeners touchListeners;
    engine::RefPtr<engine::KeyboardListener> listenerKeyboard;
    engine::RefPtr<engine::AccelerationListener> listenerAcceleration;
};
