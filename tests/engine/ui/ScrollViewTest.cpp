/*
 * Drives a scroll view with simulated touches and direct calls, and checks where its inner
 * container ends up. Rows are added to the view but live in the container, whose position is the
 * scroll state: with a view 950 high, y runs from 950 minus the container's height at the top of
 * the list up to 0 at its bottom. A touch goes through began, moved and ended or cancelled, and
 * what follows the release, inertia or spring-back, is advanced by update. Tests that measure
 * those steps first take the view off the frame updates, so that only their own calls move it.
 */
#include "engine/ui/ScrollView.h"

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/fixtures/ResourceFolderFixture.h"
#include "support/engine/TouchDriver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::ScrollView;
using engine::Size;
using engine::Vec2;

class ScrollViewTest : public testsupport::ResourceFolderFixture {
protected:
    // A 900 x 950 list at (60, 180), as the dialogs place theirs.
    ScrollView* list(float innerHeight) {
        ScrollView* view = ScrollView::create();
        view->setContentSize(Size(900, 950));
        view->setPosition(60, 180);
        // Growing the container keeps its top edge in place, so a new list shows its first row:
        // with a height of 1900 it starts at y = 950 - 1900 = -950.
        view->setInnerContainerSize(Size(900, innerHeight));
        scene()->addChild(view);
        return view;
    }
    float y(ScrollView* view) { return view->getInnerContainerPosition().y; }
    testsupport::TouchDriver touches_;
};

TEST_F(ScrollViewTest, ChildrenLiveInTheContainerAndEmptyingKeepsIt) {
    ScrollView* view = list(2000);
    // The container is the rows' real parent, yet the view's own child list shows the rows and
    // leaves the container out.
    engine::Node* container = view->getInnerContainer();
    for (int k = 0; k < 3; ++k) {
        engine::Node* row = engine::Node::create();
        view->addChild(row, k, 100 + k);
    }
    view->addChild(engine::Node::create(), 0, std::string("last"));
    EXPECT_EQ(view->getChildren().size(), 4u);
    EXPECT_EQ(container->getChildrenCount(), 4u);
    EXPECT_EQ(view->getChildByTag(101)->getParent(), container);
    EXPECT_NE(view->getChildByName("last"), nullptr);

    // The pools' way: walk a copy of the children, then remove everything without clean-up.
    engine::RefVector<engine::Node> walked = view->getChildren();
    for (engine::Node* child : walked) EXPECT_NE(child, container);
    view->removeAllChildren(false);
    // Asking the view to remove its container must have no effect; without it, rows added later
    // would have no running parent.
    view->removeChild(container);
    EXPECT_EQ(container->getParent(), view);
    EXPECT_EQ(container->getChildrenCount(), 0u);
    EXPECT_TRUE(view->getChildren().empty());
    EXPECT_TRUE(container->isRunning());

    // The real tree still holds the container, so its children enter the scene.
    engine::Node* late = engine::Node::create();
    view->addChild(late);
    EXPECT_TRUE(late->isRunning());
}

TEST_F(ScrollViewTest, RowsAreAskedBeforeTheViewAsInTheRealTree) {
    ScrollView* view = list(1900);
    engine::Node* row = engine::Node::create();
    row->setContentSize(Size(900, 300));
    view->addChild(row);
    std::vector<std::string> order;
    auto* listener = engine::OneByOneTouchListener::create();
    listener->onBegan = [&](engine::Touch*, engine::Event*) {
        // The view's dragging state shows who was asked first: had the view claimed the touch
        // already, the other text would be recorded.
        order.push_back(view->isDragging() ? "row after the view" : "row");
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener, row);
    touches_.begin(0, Vec2(500, 600));
    EXPECT_EQ(order, std::vector<std::string>{"row"});
    EXPECT_TRUE(view->isDragging());  // a row that does not swallow lets the view claim too
    touches_.end(0, Vec2(500, 600));
}

TEST_F(ScrollViewTest, ResizingKeepsTheTopEdgeAndClamps) {
    struct Case {
        const char* label;
        Size before;
        Vec2 position;
        Size after;
        Vec2 expected;
    };
    // The expected y is the old y + old height - new height, held between 950 - new height and 0.
    // For the fourth row, -900 + 1897.8 - 1581.5 = -583.7, within the limit of -631.5; for the
    // third, the sum is 56.3 and is held at 0. On x the left edge stays, limited by 900 - new
    // width.
    const Case cases[] = {
        {"a fresh list grown for its rows shows the first row", {900, 950}, {0, 0}, {900, 1897.8f}, {0, -947.8f}},
        {"never smaller than the view", {900, 1897.8f}, {0, -500}, {300, 500}, {0, 0}},
        {"the mail list after removing a row from y -600", {900, 1897.8f}, {0, -260}, {900, 1581.5f}, {0, 0}},
        {"scrolled far down keeps its top edge", {900, 1897.8f}, {0, -900}, {900, 1581.5f}, {0, -583.7f}},
        {"a grown container carries the rows down", {900, 950}, {0, 0}, {900, 1130}, {0, -180}},
        {"left edge kept", {2000, 950}, {-500, 0}, {1800, 950}, {-500, 0}},
        {"left edge clamped", {2000, 950}, {-1000, 0}, {1200, 950}, {-300, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScrollView* view = list(c.before.height);
        // The helper always makes the list 900 wide, so the starting width is set here, before the
        // position that depends on it.
        view->setInnerContainerSize(c.before);
        view->setInnerContainerPosition(c.position);
        EXPECT_EQ(view->getInnerContainerPosition(), c.position);  // unclamped as given
        view->setInnerContainerSize(c.after);
        EXPECT_NEAR(view->getInnerContainerPosition().x, c.expected.x, 1e-3);
        EXPECT_NEAR(view->getInnerContainerPosition().y, c.expected.y, 1e-3);
        EXPECT_GE(view->getInnerContainerSize().width, 900);
        EXPECT_GE(view->getInnerContainerSize().height, 950);
    }
    ScrollView* view = list(3000);
    view->setDirection(ScrollView::Direction::BOTH);
    view->setInnerContainerSize(Size(2000, 3000));
    view->jumpToBottom();
    EXPECT_EQ(y(view), 0);
    view->jumpToTop();
    // The far ends are view size minus container size: 950 - 3000 = -2050 here and 900 - 2000 =
    // -1100 for the right end.
    EXPECT_EQ(y(view), -2050);
    view->jumpToRight();
    EXPECT_EQ(view->getInnerContainerPosition().x, -1100);
    view->jumpToLeft();
    EXPECT_EQ(view->getInnerContainerPosition().x, 0);
}

TEST_F(ScrollViewTest, ADragWithoutBounceStopsAtTheBound) {
    ScrollView* view = list(1900);
    view->setInertia(false);
    view->jumpToTop();  // y = -950
    touches_.drag(Vec2(500, 700), Vec2(500, 400), 5);  // finger down: the rows go down, past the top row
    EXPECT_FLOAT_EQ(y(view), -950);
    // The finger rises by 300, so y goes from -950 to -650; the 20 points sideways are dropped.
    touches_.drag(Vec2(500, 400), Vec2(520, 700), 5);
    EXPECT_FLOAT_EQ(y(view), -650);  // vertical only: x stays
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0);
    // A rise of 900 would carry y to 250, and it is stopped at 0.
    touches_.drag(Vec2(500, 200), Vec2(500, 1100), 9);
    EXPECT_FLOAT_EQ(y(view), 0);
    EXPECT_FALSE(view->isDragging());

    // A touch outside the view's box does not scroll it.
    touches_.drag(Vec2(30, 700), Vec2(30, 400), 3);
    EXPECT_FLOAT_EQ(y(view), 0);
}

TEST_F(ScrollViewTest, InertiaDecaysToAStopInABoundedNumberOfFixedSteps) {
    ScrollView* view = list(100000);
    // Frames run by the director must not wear the speed down, or the count of steps below would
    // be wrong.
    view->unscheduleFrameUpdate();
    // The middle of a range of about 99000 points, so neither end can stop the movement early.
    view->setInnerContainerPosition(Vec2(0, -50000));
    touches_.drag(Vec2(500, 300), Vec2(500, 900), 6);
    const Vec2 v = view->getVelocity();
    EXPECT_NEAR(v.x, 0, 1e-3);
    EXPECT_NEAR(v.y, 5000, 1e-2);  // 600 points within the window: 6000 per second, capped
    EXPECT_TRUE(view->isScrolling());
    const float released = y(view);
    EXPECT_FLOAT_EQ(released, -49400);

    int steps = 0;
    float expectedTravel = 0, speed = 5000;
    // The limit of 100 only keeps the test from hanging if the speed never reaches zero.
    while (view->getVelocity().y != 0 && steps < 100) {
        view->update(0.1f);
        // Each step first moves at the current speed and then lowers it by a factor of e^(-0.4),
        // about 0.67: 500 points, then about 335, and so on. Lowering it first would make the
        // total travel too short.
        expectedTravel += speed * 0.1f;
        speed *= std::exp(-0.1f / 0.25f);
        ++steps;
    }
    EXPECT_LE(steps, 18);  // 5000 x e^(-0.4 n) < 5 once n > 17.3
    EXPECT_GE(steps, 17);
    EXPECT_NEAR(y(view) - released, expectedTravel, 1.0);
    EXPECT_FALSE(view->isScrolling());

    // Moves older than 0.1 s of director time give no speed.
    touches_.begin(0, Vec2(500, 300));
    touches_.move(0, Vec2(500, 500));
    // Twelve frames are 0.2 s, longer than the window, so the earlier move of 200 points no longer
    // counts at the release.
    testsupport::runFrames(12);
    touches_.end(0, Vec2(500, 500));
    EXPECT_EQ(view->getVelocity(), Vec2::ZERO);
}

TEST_F(ScrollViewTest, WithBounceTheContainerSpringsBack) {
    ScrollView* view = list(1900);
    view->setBounce(true);
    // Without inertia the release leaves only the spring to move the container.
    view->setInertia(false);
    view->unscheduleFrameUpdate();
    view->jumpToBottom();
    touches_.begin(0, Vec2(500, 300));
    touches_.move(0, Vec2(500, 700));  // 400 up past the bottom end: half of it
    EXPECT_FLOAT_EQ(y(view), 200);
    // The finger is now 1200 above its start, and half of that would be 600; the limit is 950 / 4
    // = 237.5.
    touches_.move(0, Vec2(500, 1500));  // at most a quarter of the view past the bound
    EXPECT_FLOAT_EQ(y(view), 237.5f);
    touches_.end(0, Vec2(500, 1500));

    view->update(1.f / 60);
    // One frame leaves e^(-0.208), about 0.81 of the overshoot, so 237.5 falls to about 192.8.
    EXPECT_NEAR(y(view), 237.5f * std::exp(-(1.f / 60) / 0.08f), 1e-3);
    int steps = 1;
    while (y(view) != 0 && steps < 200) {
        view->update(1.f / 60);
        ++steps;
    }
    // Exact equality is meant: exponential decay alone only approaches 0, so the view has to
    // settle on the bound itself, here in under a second.
    EXPECT_EQ(y(view), 0);
    EXPECT_LT(steps, 60);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, ForwardedTouchesScrollAViewWithoutItsOwnListener) {
    ScrollView* view = list(1900);
    // This switches off the view's own listening only; its touch methods still work when another
    // object calls them, as the second half shows.
    view->setTouchEnabled(false);
    view->setInertia(false);
    touches_.drag(Vec2(500, 300), Vec2(500, 600), 3);
    EXPECT_FLOAT_EQ(y(view), -950);  // nothing listens

    engine::Director* director = engine::Director::getInstance();
    // A touch carries the point in both coordinate systems, so the view form is converted from the
    // same point each time.
    engine::RefPtr<engine::Touch> touch(engine::Touch::create(1, director->glToView(Vec2(500, 300)), Vec2(500, 300)));
    ASSERT_TRUE(view->onTouchBegan(touch.get(), nullptr));
    touch->moveTo(director->glToView(Vec2(500, 550)), Vec2(500, 550));
    view->onTouchMoved(touch.get(), nullptr);
    // A rise of 250 from -950 gives -700.
    EXPECT_FLOAT_EQ(y(view), -700);
    view->onTouchEnded(touch.get(), nullptr);

    // The edges of the view count; a hidden ancestor refuses.
    engine::RefPtr<engine::Touch> edge(engine::Touch::create(2, director->glToView(Vec2(960, 1130)), Vec2(960, 1130)));
    EXPECT_TRUE(view->onTouchBegan(edge.get(), nullptr));
    // Ends the claim made by the edge touch, so the refusals that follow are not caused by a touch
    // still being held.
    view->onTouchCancelled(edge.get(), nullptr);
    engine::RefPtr<engine::Touch> outside(engine::Touch::create(3, director->glToView(Vec2(961, 1130)), Vec2(961, 1130)));
    EXPECT_FALSE(view->onTouchBegan(outside.get(), nullptr));
    // The touch still lies at (500, 550), inside the view, so only the hidden scene can be the
    // reason for the refusal.
    scene()->setVisible(false);
    EXPECT_FALSE(view->onTouchBegan(touch.get(), nullptr));

    // Stored switches read back.
    view->setScrollBarEnabled(false);
    view->setClippingEnabled(true);
    view->setClippingType(ScrollView::ClippingType::SCISSOR);
    view->setPropagateTouchEvents(false);
    view->setLoopFocus(true);
    view->setBounceEnabled(true);
    EXPECT_FALSE(view->isScrollBarEnabled());
    EXPECT_TRUE(view->isClippingEnabled());
    EXPECT_EQ(view->getClippingType(), ScrollView::ClippingType::SCISSOR);
    EXPECT_FALSE(view->isPropagateTouchEvents());
    EXPECT_TRUE(view->isLoopFocus());
    EXPECT_TRUE(view->isBounceEnabled());
}

// Held like any node: reference counting is not shadowed by the view's own touch handling.
TEST_F(ScrollViewTest, HeldAndReleasedThroughRefPtrLikeAnyNode) {
    ScrollView* view = list(1900);
    testsupport::runFrames(1);  // the creation's autorelease is drained
    // The one reference left is the scene's, which makes the counts below exact.
    ASSERT_EQ(view->referenceCount(), 1u);
    {
        engine::RefPtr<ScrollView> held(view);
        EXPECT_EQ(view->referenceCount(), 2u);
        // The scene's reference goes and the held one keeps the view alive. The drag that follows
        // must neither add a reference nor drop one.
        view->removeFromParent();
        EXPECT_EQ(view->referenceCount(), 1u);
        touches_.drag(Vec2(500, 300), Vec2(500, 600), 3);  // a drag ending while detached
        EXPECT_EQ(view->referenceCount(), 1u);
    }
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

}  // namespace
