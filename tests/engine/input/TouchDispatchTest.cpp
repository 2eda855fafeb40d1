/*
 * Drives simulated touches through the event dispatcher and compares the order of the recorded
 * callbacks with what the scene tree dictates. Listeners are asked from the topmost node down; one
 * that returns true from its began handler claims the touch and receives the later events, and if
 * it also swallows, those below are not asked. Other tests change the tree or switch input off in
 * mid-touch, and check touch identity, limits and coordinates. Most of them share a fixture that
 * logs each callback under a listener name.
 */
#include <set>

#include <gtest/gtest.h>

#include "engine/fixtures/TestNodes.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"
#include "support/engine/TouchDriver.h"

using engine::Director;
using engine::Event;
using engine::EventDispatcher;
using engine::Node;
using engine::OneByOneTouchListener;
using engine::RefPtr;
using engine::Touch;
using engine::Vec2;

namespace {

class TouchDispatch : public testsupport::EngineFixture {
protected:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // A one-by-one listener on `node` that records its calls under `name` and claims the
    // touch when `name` is in claimers_.
    OneByOneTouchListener* listen(Node* node, const std::string& name, bool swallow) {
        auto* listener = OneByOneTouchListener::create();
        listener->setSwallowTouches(swallow);
        // The name is captured by value because the handlers run long after this call returns. The
        // claim set is read at touch time, so a test can change who claims without registering
        // again.
        listener->onBegan = [this, name](Touch*, Event*) {
            began.push_back(name);
            return claimers_.count(name) > 0;
        };
        listener->onMoved = [this, name](Touch*, Event*) { moved.push_back(name); };
        listener->onEnded = [this, name](Touch*, Event*) { ended.push_back(name); };
        listener->onCancelled = [this, name](Touch*, Event*) { cancelled.push_back(name); };
        dispatcher()->addListener(listener, node);
        return listener;
    }
    // Empties the call logs only; the claim set and the registered listeners stay as they are.
    void clear() {
        began.clear();
        moved.clear();
        ended.clear();
        cancelled.clear();
    }

    std::set<std::string> claimers_;
    // Names are appended as calls happen, so comparing a list checks order and number of calls
    // together.
    std::vector<std::string> began, moved, ended, cancelled;
    testsupport::TouchDriver touch;
};

using Names = std::vector<std::string>;

TEST_F(TouchDispatch, ListenersAreAskedInReverseDrawingOrderAndClaimsDecideWhoFollows) {
    // scene (swallows)
    //   board z0: board listener; children: under z-1, cell z0 (one-click, swallows, never claims)
    //   top z0 at global z 10; a1 z5, a2 z5 (a2 arrived later; swallows)
    Node* board = Node::create();
    Node* under = Node::create();
    Node* cell = Node::create();
    Node* a1 = Node::create();
    Node* a2 = Node::create();
    Node* top = Node::create();
    scene()->addChild(board, 0);
    board->addChild(under, -1);
    board->addChild(cell, 0);
    scene()->addChild(a1, 5);
    scene()->addChild(a2, 5);
    scene()->addChild(top, 0);
    top->setGlobalZOrder(10);
    listen(scene(), "scene", true);
    listen(board, "board", false);
    listen(under, "under", false);
    listen(cell, "cell", true);
    listen(a1, "a1", false);
    listen(a2, "a2", true);
    listen(top, "top", false);

    struct Case {
        const char* name;
        std::set<std::string> claim;
        Names began;
        Names followers;  // get moved and ended, in claim order
    };
    // Highest global z first, then z 5 with the later arrival ahead. Next come the board's child,
    // the board itself, its child at z -1, which is drawn before it, and finally the scene as the
    // root of them all.
    const Names everyone = {"top", "a2", "a1", "cell", "board", "under", "scene"};
    const Case cases[] = {
        {"only the scene claims", {"scene"}, everyone, {"scene"}},
        {"a cell that never claims does not stop the scene", {"board", "scene"}, everyone, {"board", "scene"}},
        {"a claiming swallower stops lower listeners", {"a2", "scene"}, {"top", "a2"}, {"a2"}},
        {"a claimer that does not swallow lets the touch go on", {"top", "under", "scene"}, everyone,
         {"top", "under", "scene"}},
        {"nobody claims", {}, everyone, {}},
    };
    // Take the third case: top is asked and declines, a2 claims and swallows, so a1 and everything
    // below hear nothing and a2 alone gets the move and the end. The cell swallows too, but since
    // it never claims, that has no effect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        claimers_ = c.claim;
        clear();
        touch.drag(Vec2(100, 100), Vec2(120, 100), 1);
        EXPECT_EQ(began, c.began);
        EXPECT_EQ(moved, c.followers);
        EXPECT_EQ(ended, c.followers);
        EXPECT_TRUE(cancelled.empty());
    }
    EXPECT_EQ(dispatcher()->activeTouchCount(), 0u);
}

TEST_F(TouchDispatch, SeveralListenersOfOneNodeGoInRegistrationOrder) {
    Node* node = Node::create();
    scene()->addChild(node);
    listen(node, "first", false);
    listen(node, "second", false);
    Node* child = Node::create();
    node->addChild(child);
    listen(child, "child", false);
    touch.tap(Vec2(1, 1));
    // The child is drawn over its parent and goes first. Listeners on the same node are not
    // reversed: the one registered first is asked first.
    EXPECT_EQ(began, (Names{"child", "first", "second"}));
}

TEST_F(TouchDispatch, OnlyListenersOnRunningUnpausedNodesOfTheRunningSceneTakePart) {
    class Clip : public Node {
    public:
        // A stencil-like member: entered with the clip but not one of its children.
        RefPtr<Node> stencil{Node::create()};
        // The stencil has no parent to enter or leave the scene for it, so the clip passes both
        // calls on, nested inside its own.
        void onEnter() override {
            Node::onEnter();
            stencil->onEnter();
        }
        void onExit() override {
            stencil->onExit();
            Node::onExit();
        }
    };
    auto* clip = new Clip();
    scene()->addChild(clip);
    // Gives up the reference from new; the scene's reference keeps the clip alive from here on.
    clip->release();
    ASSERT_TRUE(clip->stencil->isRunning());
    listen(clip->stencil.get(), "stencil", false);

    Node* parked = Node::create();
    scene()->addChild(parked);
    listen(parked, "detached", false);
    // Without this reference the node could die once detached, and the test would no longer show
    // that a living, parentless node is skipped.
    RefPtr<Node> holdParked(parked);
    parked->removeFromParent(false);  // back in a pool: no parent, listener kept

    Node* paused = Node::create();
    scene()->addChild(paused);
    listen(paused, "paused", false);
    paused->pause();

    Node* hidden = Node::create();
    scene()->addChild(hidden);
    hidden->setVisible(false);
    listen(hidden, "hidden", false);

    Node* inOtherTree = Node::create();
    RefPtr<Node> otherRoot(Node::create());
    otherRoot->addChild(inOtherTree);
    // Entered by hand so that the node counts as running; it is left out only because its root
    // isn't the running scene.
    otherRoot->onEnter();
    listen(inOtherTree, "other tree", false);

    touch.tap(Vec2(5, 5));
    // Invisibility alone doesn't block touches. The stencil is running but has no parent chain up
    // to the scene, so it is passed over like the detached node.
    EXPECT_EQ(began, (Names{"hidden"}));
    paused->resume();
    clear();
    touch.tap(Vec2(5, 5));
    // The resumed node comes second because it was added to the scene before the hidden one and so
    // lies beneath it.
    EXPECT_EQ(began, (Names{"hidden", "paused"}));
    // Balances the manual onEnter before the root is released.
    otherRoot->onExit();
}

TEST_F(TouchDispatch, ChangesDuringADispatchTakeEffectSafely) {
    Node* parking = Node::create();
    scene()->addChild(parking, -1);
    parking->setVisible(false);
    Node* self = Node::create();
    Node* other = Node::create();
    scene()->addChild(other, 1);
    scene()->addChild(self, 2);
    OneByOneTouchListener* otherListener = listen(other, "other", false);
    Node* fresh = Node::create();
    scene()->addChild(fresh, 3);  // above everyone, so it would be asked first
    int taps = 0;
    auto* mover = OneByOneTouchListener::create();
    mover->onBegan = [&](Touch*, Event*) {
        began.push_back("self");
        // Only the first tap makes the changes; the second just shows their result.
        if (taps++ == 0) {
            // Keeps the node alive between leaving one parent and joining the next.
            RefPtr<Node> hold(self);
            self->removeFromParent(false);
            parking->addChild(self);
            dispatcher()->removeListener(otherListener);
            listen(fresh, "fresh", false);
        }
        return true;
    };
    mover->onEnded = [&](Touch*, Event*) { ended.push_back("self"); };
    dispatcher()->addListener(mover, self);
    touch.tap(Vec2(1, 1));
    EXPECT_EQ(began, (Names{"self"}));  // "other" removed, "fresh" not yet there
    EXPECT_EQ(ended, (Names{"self"}));  // still in the running tree (parked), so still eligible
    clear();
    touch.tap(Vec2(1, 1));
    // The new listener now takes part and comes first at z 3. The moved node is still asked,
    // though it sits under an invisible parent at z -1.
    EXPECT_EQ(began, (Names{"fresh", "self"}));
}

TEST_F(TouchDispatch, AHandlerMayDropTheLastReferenceToItsOwnNode) {
    bool destroyed = false;
    auto* node = testsupport::CountingNode::create();
    node->destroyed = &destroyed;
    scene()->addChild(node);
    auto* listener = OneByOneTouchListener::create();
    listener->onBegan = [&](Touch*, Event*) {
        node->removeFromParent();  // the scene held the only reference
        // The dispatcher has to keep the node alive until the handler returns, since the running
        // handler belongs to a listener of that node.
        EXPECT_FALSE(destroyed);
        return true;
    };
    listener->onEnded = [&](Touch*, Event*) { ended.push_back("late"); };
    dispatcher()->addListener(listener, node);
    // Leaves the scene as the sole owner; otherwise the removal in the handler would not be the
    // last release.
    testsupport::runFrames(1);  // the creation's autorelease is drained
    touch.tap(Vec2(1, 1));
    EXPECT_TRUE(destroyed);
    // The touch was claimed, yet its end must not reach a listener whose node is gone.
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(dispatcher()->listenerCount(), 0u);
}

TEST_F(TouchDispatch, SwitchingInputOffCancelsPressedTouchesAndIgnoresTouchesBegunWhileOff) {
    Node* button = Node::create();
    scene()->addChild(button);
    listen(button, "button", true);
    claimers_ = {"button"};
    touch.begin(1, Vec2(10, 10));
    dispatcher()->setEnabled(false);
    // The cancel arrives during the call that switches input off, not with the next touch event.
    EXPECT_EQ(cancelled, (Names{"button"}));
    touch.move(1, Vec2(12, 10));
    touch.end(1, Vec2(12, 10));
    touch.begin(2, Vec2(10, 10));  // begun while off
    EXPECT_TRUE(moved.empty());
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(began, (Names{"button"}));
    dispatcher()->setEnabled(true);
    // Switching on again doesn't revive touch 2: its beginning was never seen, so its move and end
    // are ignored.
    touch.move(2, Vec2(11, 10));
    touch.end(2, Vec2(11, 10));
    EXPECT_TRUE(moved.empty());
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(cancelled, (Names{"button"}));  // exactly once
    // The same id works again once it starts with a proper beginning.
    touch.tap(Vec2(10, 10), 2);
    EXPECT_EQ(ended, (Names{"button"}));
}

TEST_F(TouchDispatch, SwitchingOffInsideABeganLetsTheEventFinishFirst) {
    Node* low = Node::create();
    Node* high = Node::create();
    scene()->addChild(low, 0);
    scene()->addChild(high, 1);
    listen(low, "low", false);
    auto* switcher = OneByOneTouchListener::create();
    switcher->onBegan = [&](Touch*, Event*) {
        began.push_back("switcher");
        dispatcher()->setEnabled(false);
        return true;
    };
    switcher->onCancelled = [&](Touch*, Event*) { cancelled.push_back("switcher"); };
    dispatcher()->addListener(switcher, high);
    // Needed for the lower listener only; the switcher claims by returning true itself.
    claimers_ = {"low"};
    touch.begin(0, Vec2(1, 1));
    // The lower node is still asked after input was switched off. Both claims then stand, so both
    // get a cancel, in the order they claimed.
    EXPECT_EQ(began, (Names{"switcher", "low"}));
    EXPECT_EQ(cancelled, (Names{"switcher", "low"}));
    EXPECT_EQ(dispatcher()->activeTouchCount(), 0u);
}

TEST_F(TouchDispatch, AllAtOnceListenersGetTheTouchesNoSwallowerClaimed) {
    Node* node = Node::create();
    scene()->addChild(node);
    auto* all = engine::AllAtOnceTouchListener::create();
    std::vector<std::string> seen;
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        for (Touch* t : touches) seen.push_back("began " + std::to_string(t->getId()));
    };
    all->onTouchesEnded = [&](const std::vector<Touch*>& touches, Event*) {
        for (Touch* t : touches) seen.push_back("ended " + std::to_string(t->getId()));
    };
    dispatcher()->addListener(all, scene());
    Node* swallower = Node::create();
    scene()->addChild(swallower);
    listen(swallower, "swallower", true);
    claimers_ = {"swallower"};
    touch.tap(Vec2(1, 1), 1);
    claimers_ = {};
    touch.tap(Vec2(1, 1), 2);
    // Touch 1 was claimed by a swallower and is missing from both its beginning and its end. Touch
    // 2 was offered to the same listener but not claimed, so it passes through whole.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 2", "ended 2"}));
}

TEST_F(TouchDispatch, TouchBookkeepingFollowsTheHost) {
    Node* node = Node::create();
    scene()->addChild(node);
    Vec2 start, previous, location;
    auto* listener = OneByOneTouchListener::create();
    listener->onBegan = [&](Touch* t, Event*) {
        began.push_back(std::to_string(t->getId()));
        return true;
    };
    listener->onMoved = [&](Touch* t, Event* e) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        location = t->getLocation();
        EXPECT_EQ(static_cast<engine::TouchEvent*>(e)->getEventCode(), engine::TouchEvent::EventCode::Moved);
        EXPECT_EQ(t->getDelta(), location - previous);
    };
    listener->onCancelled = [&](Touch* t, Event*) { cancelled.push_back(std::to_string(t->getId())); };
    dispatcher()->addListener(listener, node);
    touch.begin(3, Vec2(10, 20));
    touch.move(3, Vec2(15, 25));
    touch.move(3, Vec2(30, 40));
    // After two moves the start is unchanged and the previous point is that of the first move, so
    // the last delta is (15, 15).
    EXPECT_EQ(start, Vec2(10, 20));
    EXPECT_EQ(previous, Vec2(15, 25));
    EXPECT_EQ(location, Vec2(30, 40));
    touch.begin(3, Vec2(0, 0));  // the same id again: the old touch is cancelled first
    EXPECT_EQ(cancelled, (Names{"3"}));
    touch.move(99, Vec2(1, 1));  // unknown ids are ignored
    for (int id = 10; id < 25; ++id) touch.begin(id, Vec2(1, 1));
    EXPECT_EQ(dispatcher()->activeTouchCount(), EventDispatcher::MAX_TOUCHES);
    // Touch 3 began twice and is still down, which leaves room for nine of the fifteen new ids: 1
    // + 9 = 10 active touches. The other six are refused without a call.
    EXPECT_EQ(began.size(), 1u + 1u + 9u);
}

TEST_F(TouchDispatch, TouchLocationsAreDesignPointsFromViewPixels) {
    engine::GLView* view = Director::getInstance()->getGLView();
    view->setFrameSize(1080, 2340);
    view->setDesignResolution(1080, 1920);
    Node* node = Node::create();
    scene()->addChild(node);
    Vec2 gl, inView;
    auto* listener = OneByOneTouchListener::create();
    listener->onBegan = [&](Touch* t, Event*) {
        gl = t->getLocation();
        inView = t->getLocationInView();
        return false;
    };
    dispatcher()->addListener(listener, node);
    view->touchesBegan({{0, 100, 210}});
    // The view is 2340 - 1920 = 420 pixels taller than the design, which leaves 210 above and 210
    // below. View y 210 is therefore the top edge of the design area, and since y grows upwards
    // there, it becomes 1920. The view location keeps the raw 210.
    EXPECT_EQ(gl, Vec2(100, 1920));
    EXPECT_EQ(inView, Vec2(100, 210));
}

}  // namespace
