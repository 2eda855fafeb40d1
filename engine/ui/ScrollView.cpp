/*
 * Scrolls by moving one inner node, whose position on a moving axis runs from a lower bound (view
 * size minus container size, never positive once sized here) up to 0. Touch handlers shift the
 * container directly and log each move; finishDrag() turns the recent moves into a velocity, and
 * update() spends that velocity frame by frame, then pulls an overshoot back when bounce is on.
 * While dragging_ is set update() does nothing, so finger and glide never compete. Child calls are
 * passed on to the container, except during the walks that hold a RealTree.
 */
#include "engine/ui/ScrollView.h"

#include "engine/base/Creation.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

ScrollView* ScrollView::create() {
    auto* view = new (std::nothrow) ScrollView();
    return autoreleasedOrNull(view, view && view->init());
}

ScrollView::ScrollView() {
    container_ = RefPtr<Node>::adopt(new Node());
    // The qualified call is needed: this class's own addChild() would hand the container to
    // itself.
    Node::addChild(container_.get(), 0);
    registerListener();
    scheduleFrameUpdate();
}

ScrollView::~ScrollView() { unregisterListener(); }

bool ScrollView::init() { return Node::init(); }

void ScrollView::registerListener() {
    // Repeated calls keep a single listener. If creation fails, listener_ stays empty and a later
    // setTouchEnabled(true) tries again.
    if (listener_) return;
    OneByOneTouchListener* listener = OneByOneTouchListener::create();
    if (listener == nullptr) return;
    listener->setSwallowTouches(swallow_);
    // The callbacks hold a bare this, which is why the destructor has to unregister.
    listener->onBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    listener_ = listener;
    Director::getInstance()->getEventDispatcher()->addListener(listener, this);
}

void ScrollView::unregisterListener() {
    if (!listener_) return;
    Director::getInstance()->getEventDispatcher()->removeListener(listener_.get());
    listener_ = nullptr;
}

void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (on) {
        registerListener();
    } else {
        unregisterListener();
    }
}

void ScrollView::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_) listener_->setSwallowTouches(on);
}

void ScrollView::setContentSize(const Size& viewSize) {
    Node::setContentSize(viewSize);
    if (container_) setInnerContainerSize(container_->getContentSize());
}

// Both bounds are 0 when the container just fits. A view 100 high with a container 300 high gives
// -200, where the tops meet; at 0 the bottoms meet.
float ScrollView::lowerX() const { return getContentSize().width - container_->getContentSize().width; }
float ScrollView::lowerY() const { return getContentSize().height - container_->getContentSize().height; }

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // size may refer to the container's own size, as it does when setContentSize() calls, so the
    // result is worked out before that size is overwritten.
    const Size grown(std::max(size.width, view.width), std::max(size.height, view.height));
    const Size old = container_->getContentSize();
    Vec2 position = container_->getPosition();
    // With a view 100 high, growing from 300 to 500 at y = -200 gives -200 + 300 - 500 = -400,
    // which is again the top position.
    position.y += old.height - grown.height;  // the top edge stays where it was
    container_->setContentSize(grown);
    // The bounds read the container's size, so clamping has to follow setContentSize().
    position.x = std::min(0.f, std::max(lowerX(), position.x));
    position.y = std::min(0.f, std::max(lowerY(), position.y));
    container_->setPosition(position);
}

void ScrollView::setInnerContainerPosition(const Vec2& position) { container_->setPosition(position); }

void ScrollView::jumpToTop() { container_->setPositionY(lowerY()); }
void ScrollView::jumpToBottom() { container_->setPositionY(0.f); }
void ScrollView::jumpToLeft() { container_->setPositionX(0.f); }
void ScrollView::jumpToRight() { container_->setPositionX(lowerX()); }

bool ScrollView::isScrolling() const {
    // Being out of bounds counts only with bounce on, since without it update() has no spring to
    // bring the container back.
    return dragging_ || velocity_.x != 0.f || velocity_.y != 0.f || (bounce_ && outOfBounds());
}

bool ScrollView::outOfBounds() const {
    const Vec2 p = container_->getPosition();
    return (movesX() && (p.x > 0.f || p.x < lowerX())) || (movesY() && (p.y > 0.f || p.y < lowerY()));
}

// ---- Children go to the container -------------------------------------------------------

void ScrollView::addChild(Node* child) { container_->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { container_->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { container_->addChild(child, localZOrder, tag); }
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    container_->addChild(child, localZOrder, name);
}
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child == container_.get()) return;
    container_->removeChild(child, cleanup);
}
void ScrollView::removeAllChildren(bool cleanup) { container_->removeAllChildren(cleanup); }
// realTree_ is a counter, so nested walks return to the container's children only when the
// outermost one ends. Code that asks for the children during a walk gets the base list too.
const RefVector<Node>& ScrollView::getChildren() const {
    if (realTree_ > 0 || !container_) return Node::getChildren();
    return container_->getChildren();
}
Node* ScrollView::getChildByTag(int tag) const { return container_->getChildByTag(tag); }
Node* ScrollView::getChildByName(const std::string& name) const { return container_->getChildByName(name); }

void ScrollView::onEnter() {
    RealTree real(this);
    Node::onEnter();
}

void ScrollView::onExit() {
    RealTree real(this);
    Node::onExit();
}

void ScrollView::cleanup() {
    RealTree real(this);
    Node::cleanup();
}

void ScrollView::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) {
    RealTree real(this);
    Node::visit(renderer, parentTransform, parentFlags);
}

// ---- Touches --------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (touch == nullptr) return false;
    // A hidden ancestor hides this view as well, so the whole parent chain has to be visible.
    for (const Node* n = this; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    const Vec2 p = toNodeSpace(touch->getLocation());
    const Size& size = getContentSize();
    // Edges count as inside. The negated form also turns away NaN coordinates, for which every
    // comparison is false.
    if (!(p.x >= 0.f && p.y >= 0.f && p.x <= size.width && p.y <= size.height)) return false;
    // A new touch stops a running glide and forgets older moves, so they can't add to the next
    // release speed.
    velocity_ = Vec2::ZERO;
    moves_.clear();
    dragging_ = true;
    return true;
}

// Without bounce the result is clamped. With it, the part of a move beyond a bound counts half, up
// to a quarter of the view's extent; moves back towards the bounds count in full.
float ScrollView::dragAxis(float position, float delta, float lower, float extent) const {
    const float upper = 0.f;
    if (!bounce_) return std::min(upper, std::max(lower, position + delta));
    const float limit = extent / 4.f;
    float target = position + delta;
    if (delta > 0.f && target > upper) {
        // inside is the part of the move used up before the bound. From -10 with delta 30, 10
        // points reach 0 and the other 20 are halved, giving 10; from 20 with delta 10, inside is
        // 0 and the result is 25.
        const float inside = std::max(0.f, upper - position);
        target = std::max(position, upper) + (delta - inside) / 2.f;
        return std::min(target, upper + limit);
    }
    if (delta < 0.f && target < lower) {
        const float inside = std::max(0.f, position - lower);
        target = std::min(position, lower) + (delta + inside) / 2.f;
        return std::max(target, lower - limit);
    }
    return target;
}

void ScrollView::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (touch == nullptr) return;
    // Both points are converted before subtracting, so the delta is in the view's own units even
    // when the view is scaled or rotated.
    Vec2 delta = toNodeSpace(touch->getLocation()) - toNodeSpace(touch->getPreviousLocation());
    if (!movesX()) delta.x = 0.f;
    if (!movesY()) delta.y = 0.f;
    dragging_ = true;
    Vec2 p = container_->getPosition();
    if (movesX()) p.x = dragAxis(p.x, delta.x, lowerX(), getContentSize().width);
    if (movesY()) p.y = dragAxis(p.y, delta.y, lowerY(), getContentSize().height);
    container_->setPosition(p);
    // The finger's delta is stored, not the damped or clamped step, so resistance at a bound
    // doesn't lower the release speed.
    moves_.push_back(Move{Director::getInstance()->getTotalTime(), delta});
}

void ScrollView::finishDrag() {
    dragging_ = false;
    velocity_ = Vec2::ZERO;
    if (inertia_) {
        const double now = Director::getInstance()->getTotalTime();
        Vec2 motion;
        for (const Move& m : moves_) {
            // Older moves are left out, so a finger that rests before lifting gives no glide. The
            // tiny tolerance keeps a move exactly on the window's edge despite rounding.
            if (m.time >= now - kVelocityWindow - 1e-9) motion = motion + m.delta;
        }
        // The divisor is the full window even if the moves span less: 30 points within it give 300
        // points per second.
        Vec2 v = motion / kVelocityWindow;
        const float speed = v.length();
        // Scaling the whole vector caps the speed and keeps its direction.
        if (speed > kMaxSpeed) v = v * (kMaxSpeed / speed);
        velocity_ = v;
    }
    moves_.clear();
}

void ScrollView::onTouchEnded(Touch* /*touch*/, Event* /*event*/) { finishDrag(); }

void ScrollView::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) { finishDrag(); }

void ScrollView::update(float dt) {
    if (dragging_ || dt <= 0.f) return;
    Vec2 p = container_->getPosition();
    const float lx = lowerX(), ly = lowerY();
    if (velocity_.x != 0.f || velocity_.y != 0.f) {
        p = p + velocity_ * dt;
        // Exponential decay makes two half steps slow the glide as much as one full step.
        const float decay = std::exp(-dt / kInertiaTime);
        velocity_ = velocity_ * decay;
        if (velocity_.length() < kStopSpeed) velocity_ = Vec2::ZERO;
        auto settle = [&](float& pos, float& v, float lower, float extent) {
            if (pos >= lower && pos <= 0.f) return;
            if (!bounce_) {
                pos = std::min(0.f, std::max(lower, pos));
            } else {
                // A glide may overshoot by a quarter of the extent, the same limit as a drag.
                pos = std::min(extent / 4.f, std::max(lower - extent / 4.f, pos));
            }
            v = 0.f;  // a bound stops the glide; with bounce the spring takes over
        };
        if (movesX()) settle(p.x, velocity_.x, lx, getContentSize().width);
        if (movesY()) settle(p.y, velocity_.y, ly, getContentSize().height);
    }
    if (bounce_) {
        // At dt = 0.1 pull is about 0.71, so an overshoot of 40 shrinks to about 11.5, 3.3 and
        // 0.9, then snaps to the bound on the fourth step.
        const float pull = 1.f - std::exp(-dt / kSpringTime);
        auto spring = [&](float& pos, float lower) {
            const float bound = pos > 0.f ? 0.f : (pos < lower ? lower : pos);
            if (bound == pos) return;
            pos += (bound - pos) * pull;
            if (std::fabs(bound - pos) < kSnapDistance) pos = bound;
        };
        if (movesX()) spring(p.x, lx);
        if (movesY()) spring(p.y, ly);
    }
    if (p != container_->getPosition()) container_->setPosition(p);
}

}  // namespace engine
