/*
 * Exercises the delivery of key and accelerometer events to listeners tied to scene nodes.
 * Listeners are registered with a node, events are injected by hand, and the recorded calls show
 * who was reached and in which order. Whether a listener hears an event depends on its node's
 * state, and the listener goes away when the node is destroyed or cleaned up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/DeviceEvents.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

namespace engine {
namespace {

class DeviceEventsTest : public testsupport::EngineFixture {
protected:
    KeyboardListener* keys(Node* node, std::vector<int>& seen, int mark) {
        KeyboardListener* l = KeyboardListener::create();
        l->onKeyReleased = [&seen, mark](KeyCode key, Event* event) {
            // The sign records which key arrived: the plain mark for the back key, its negative
            // for another one. The list is captured by reference, so it must outlive the listener.
            seen.push_back(key == KeyCode::KEY_BACK ? mark : -mark);
            auto* k = static_cast<KeyboardEvent*>(event);
            EXPECT_FALSE(k->isPressed());
        };
        DeviceEvents::getInstance()->addKeyboardListener(l, node);
        return l;
    }
};

TEST_F(DeviceEventsTest, KeysReachRunningNodesInRegistrationOrder) {
    std::vector<int> seen;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* offstage = Node::create();
    scene()->addChild(a);
    scene()->addChild(b);
    // Registered in the opposite order to the scene's children, so the result {2, 1} can only come
    // from registration order. The third node has no parent, isn't running and stays silent.
    keys(b, seen, 2);
    keys(a, seen, 1);
    keys(offstage, seen, 3);
    DeviceEvents::getInstance()->dispatchKey(KeyCode::KEY_BACK, false);
    DeviceEvents::getInstance()->dispatchKey(KeyCode::KEY_BACK, true);  // no pressed handlers
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));

    seen.clear();
    a->pause();
    DeviceEvents::getInstance()->dispatchKey(KeyCode::KEY_MENU, false);
    EXPECT_EQ(seen, (std::vector<int>{-2}));
}

TEST_F(DeviceEventsTest, DestroyedOrCleanedNodesLoseTheirListeners) {
    std::vector<int> seen;
    Node* kept = Node::create();
    scene()->addChild(kept);
    {
        Node* gone = Node::create();
        scene()->addChild(gone);
        keys(gone, seen, 5);
        gone->removeFromParent(false);  // destroyed at the end of this frame
    }
    Node* cleaned = Node::create();
    scene()->addChild(cleaned);
    keys(cleaned, seen, 6);
    KeyboardListener* own = keys(kept, seen, 7);
    // Ends the frame, which destroys the detached node and its listener. Two of the three
    // listeners remain.
    testsupport::runFrames(1);
    EXPECT_EQ(DeviceEvents::getInstance()->listenerCount(), 2u);
    // Removal with cleanup drops the listener at once, without waiting for a frame, so only 7 is
    // recorded.
    cleaned->removeFromParent(true);
    DeviceEvents::getInstance()->dispatchKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(seen, (std::vector<int>{7}));
    DeviceEvents::getInstance()->removeListener(own);
    EXPECT_EQ(DeviceEvents::getInstance()->listenerCount(), 0u);
}

TEST_F(DeviceEventsTest, AccelerationOnlyWhileTheSensorIsOn) {
    Node* node = Node::create();
    scene()->addChild(node);
    std::vector<double> xs;
    AccelerationListener* l = AccelerationListener::create();
    l->onAcceleration = [&](Acceleration* a, Event*) { xs.push_back(a->x); };
    DeviceEvents::getInstance()->addAccelerationListener(l, node);
    DeviceEvents::getInstance()->addAccelerationListener(l, node);  // refused: once is enough
    Acceleration reading;
    reading.x = 0.5;
    // Sent while the sensor is still off, so it must be lost and not delivered later.
    DeviceEvents::getInstance()->dispatchAcceleration(reading);
    DeviceEvents::getInstance()->setAccelerometerEnabled(true);
    DeviceEvents::getInstance()->dispatchAcceleration(reading);
    DeviceEvents::getInstance()->dispatchKey(KeyCode::KEY_BACK, false);  // not a key listener
    // One entry proves three things: the early reading was dropped, the double registration didn't
    // deliver twice, and the key event didn't reach this listener.
    EXPECT_EQ(xs, (std::vector<double>{0.5}));
    DeviceEvents::getInstance()->removeListenersFor(node);
    DeviceEvents::getInstance()->dispatchAcceleration(reading);
    EXPECT_EQ(xs.size(), 1u);
}

}  // namespace
}  // namespace engine
