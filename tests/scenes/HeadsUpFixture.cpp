/*
 * Puts the two heads-up layers over a tap-counting probe and takes them down again. SetUp builds
 * on the dialog fixture's scene, adds the probe first and then the layers, and TearDown undoes
 * this in reverse before the base fixture ends. Tests can call removeLayers and makeLayers in
 * between to rebuild the layers.
 */
#include "scenes/HeadsUpFixture.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "scenes/NotificationLayer.h"
#include "scenes/TopLayer.h"
#include "support/engine/TouchDriver.h"

void HeadsUpFixture::SetUp() {
    DialogFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // code would go on to use a scene that may not exist.
    if (HasFatalFailure()) return;
    probe = engine::Node::create();
    scene()->addChild(probe, 1);
    auto* listener = engine::OneByOneTouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](engine::Touch*, engine::Event*) {
        ++probeTaps;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener, probe);
    makeLayers();
}

void HeadsUpFixture::TearDown() {
    removeLayers();
    if (probe) probe->removeFromParent();
    DialogFixture::TearDown();
}

void HeadsUpFixture::makeLayers() {
    top = TopLayer::getInstance();
    notes = NotificationLayer::getInstance();
    ASSERT_TRUE(top && notes);
    scene()->addChild(top, 49);
    scene()->addChild(notes, 50);
}

void HeadsUpFixture::removeLayers() {
    // The null checks let TearDown run this again after a test has already removed the layers.
    if (top) top->removeFromParent();
    if (notes) notes->removeFromParent();
    // The autorelease pool lets go of them at the end of the frame.
    testsupport::runFrames(1);
    top = nullptr;
    notes = nullptr;
}

void HeadsUpFixture::tapScreen() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    // Left of the middle, clear of the gift button and of every box's close button.
    testsupport::TouchDriver().tap(engine::Vec2(size.width * 0.1f, size.height * 0.3f));
}
