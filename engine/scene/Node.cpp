/*
 * Implements the scene-graph node: the child tree, transforms, cascading colour and opacity, enter
 * and exit, and the visit that draws a subtree. The child list holds references, while parent_ is
 * a plain back pointer that detaching and the destructor clear. Transform setters and z changes
 * mostly raise dirty flags, and the matrix or the child order is rebuilt when next read. Actions,
 * schedules and touch listeners live in services reached through the director, so cleanup() and
 * the destructor must remove them there.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Creation.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"

namespace engine {
namespace {

// Stamped on every arrival (addChild, new local z) so siblings of one z keep arrival order.
std::uint64_t nextArrivalStamp() {
    static std::uint64_t counter = 0;
    return ++counter;
}

Director* director() {
    return Director::getInstance();
}

std::uint8_t scaleChannel(std::uint8_t own, std::uint8_t parent) {
    // The product is truncated: 128 under a parent at 128 gives 16384 / 255 = 64. A parent at 255
    // leaves the own value unchanged.
    return static_cast<std::uint8_t>(static_cast<unsigned>(own) * parent / 255u);
}

// Drawing order of siblings: local z, then arrival. Arrival stamps are unique, so no two
// siblings compare equal.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getArrivalOrder() < b->getArrivalOrder();
}

// Index of `child` in `children`, or -1. A list known to be in drawing order is searched by
// halving: a node that keeps idle nodes can hold a thousand children and give up one of its
// oldest many times a frame. Any other list is searched from both ends at once: a subtree
// taken down child by child goes from the last child back, a cleared one from the first.
long indexOfChild(const RefVector<Node>& children, const Node* child, bool inDrawingOrder) {
    const std::vector<Node*>& items = children.raw();
    if (inDrawingOrder) {
        // Needs a list sorted by the same rule as drawsBefore(), hence the flag from the caller. A
        // miss falls through to the scan below.
        auto it = std::lower_bound(items.begin(), items.end(), child, drawsBefore);
        if (it != items.end() && *it == child) return static_cast<long>(it - items.begin());
    }
    std::size_t front = 0;
    std::size_t back = items.size();
    // Five items are tested in the order 0, 4, 1, 3, 2. back cannot pass below zero, since it is
    // above front before each decrement.
    while (front < back) {
        if (items[front] == child) return static_cast<long>(front);
        --back;
        if (items[back] == child) return static_cast<long>(back);
        ++front;
    }
    return -1;
}

// Drops a detached child from the list; erasing keeps the drawing order.
void eraseChild(RefVector<Node>& children, const Node* child, bool inDrawingOrder) {
    const long index = indexOfChild(children, child, inDrawingOrder);
    // The child can already be gone from the list if its onExit() or cleanup() removed it, and
    // then nothing is erased.
    if (index >= 0) children.erase(static_cast<std::size_t>(index));
}

}  // namespace

Node* Node::create() {
    auto* node = new (std::nothrow) Node();
    return autoreleasedOrNull(node, node && node->init());
}

Node::Node() = default;

Node::~Node() {
    Director* d = director();
    if (hasActions_) d->getActionManager()->removeAllActions(this);
    // The scheduler's own hook runs in ~RefCounted; unschedule now so no callback can see a
    // half-destroyed node.
    d->getScheduler()->unscheduleAll(this);
    if (touchListenerCount_ > 0) d->getEventDispatcher()->removeListenersFor(this);
    // A child that is retained elsewhere outlives this node and must not keep a pointer to it.
    for (Node* child : children_) child->parent_ = nullptr;
    children_.clear();
    userObject_.reset();
}

bool Node::init() {
    return true;
}

// ---- Tree ---------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (!child) {
        log("Node::addChild: null child refused");
        return;
    }
    addChild(child, child->localZOrder_);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // The tag goes in before the insertion, because insertChild() may call onEnter(), which can
    // then already read it.
    if (canTake(child)) child->tag_ = tag;  // a refused child keeps its tag; insertChild logs why
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (canTake(child)) child->name_ = name;
    insertChild(child, localZOrder);
}

// Mirrors the refusals in insertChild(). The two must change together, or a refused child could
// have its tag or name altered.
bool Node::canTake(const Node* child) const {
    return child && !child->parent_ && child != this && !child->isAncestorOf(this);
}

void Node::insertChild(Node* child, int localZOrder) {
    assertGLThread("Node::addChild");
    if (!child) {
        log("Node::addChild: null child refused");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: child already has a parent");
        return;
    }
    // A cycle would make the walks along parent_, such as isAncestorOf() and
    // nodeToWorldTransform(), run forever.
    if (child == this || child->isAncestorOf(this)) {
        log("Node::addChild: a node cannot be added to itself or to one of its descendants");
        return;
    }
    child->localZOrder_ = localZOrder;
    child->arrivalOrder_ = nextArrivalStamp();
    // The newest arrival sorts last within its z, so a list in drawing order stays in it when
    // the child's z is not below the last one's.
    if (!children_.empty() && localZOrder < children_.back()->localZOrder_) childrenOrderDirty_ = true;
    children_.push_back(child);
    child->parent_ = this;
    child->markTransformDirty();
    // A child may arrive from a differently coloured parent, so its displayed values and those
    // below it are worked out afresh. 255 and white are the neutral factors for a parent that does
    // not cascade.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    // Entering comes last, when the parent, order and displayed values are in place. Under a
    // parent that is not running, the child waits for that parent's own onEnterPurmase().
    if (running_) child->onEnter();
}

bool Node::isAncestorOf(const Node* node) const {
    for (const Node* p = node ? node->parent_ : nullptr; p; p = p->parent_) {
        if (p == this) return true;
    }
    return false;
}

void Node::detachChild(Node* child, bool cleanup, bool exitChild) {
    // Exit and cleanup run while parent_ is still set, so their code can reach the parent. The
    // caller erases the list entry afterwards.
    if (exitChild) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    assertGLThread("Node::removeChild");
    if (!child || child->parent_ != this) return;
    // The list may hold the last reference, so this one keeps the child alive until the method
    // returns.
    RefPtr<Node> hold(child);
    detachChild(child, cleanup, running_);
    // The order flag is read after the callbacks, which may have changed the list.
    if (child->parent_ == nullptr) eraseChild(children_, child, !childrenOrderDirty_);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    assertGLThread("Node::removeAllChildren");
    // Loops over a copy, since each eraseChild() shrinks children_. A child that a callback has
    // already taken away fails the parent test and is left alone.
    RefVector<Node> old = children_;
    for (Node* child : old) {
        if (child->parent_ != this) continue;
        detachChild(child, cleanup, running_);
        if (child->parent_ == nullptr) eraseChild(children_, child, !childrenOrderDirty_);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Runs from the getters, so many z changes between two reads cost one sort. It also means that a
// const read can reorder children_.
void Node::sortChildrenIfNeeded() const {
    if (!childrenOrderDirty_) return;
    children_.stableSort([](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->arrivalOrder_ < b->arrivalOrder_;
    });
    childrenOrderDirty_ = false;
}

const RefVector<Node>& Node::getChildren() const {
    return getChildrenInOrder();
}

const RefVector<Node>& Node::getChildrenInOrder() const {
    sortChildrenIfNeeded();
    return children_;
}

// When several children share a tag, the first in drawing order wins: the lowest local z, then the
// earliest arrival.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildrenInOrder()) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildrenInOrder()) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

// ---- Position and transform properties ----------------------------------------------------

void Node::markTransformDirty() {
    transformDirty_ = true;
    inverseDirty_ = true;
}

void Node::setPosition(const Vec2& position) {
    // An explicit position ends normalized placing, so later size changes of the parent no longer
    // move the node.
    usingNormalizedPosition_ = false;
    position_ = position;
    markTransformDirty();
}

void Node::setPosition(float x, float y) {
    setPosition(Vec2(x, y));
}

void Node::setPositionX(float x) {
    // The other coordinate is read as resolved. A node at normalized (0.5, 0.5) in a 200 by 100
    // parent becomes fixed at (10, 50) after setPositionX(10).
    setPosition(Vec2(x, getPosition().y));
}

void Node::setPositionY(float y) {
    setPosition(Vec2(getPosition().x, y));
}

Vec2 Node::resolvedPosition() const {
    if (!usingNormalizedPosition_) return position_;
    // Without a parent there is no size to take a share of, so the node sits at the origin.
    if (!parent_) return Vec2::ZERO;
    const Size& size = parent_->getContentSize();
    return Vec2(normalizedPosition_.x * size.width, normalizedPosition_.y * size.height);
}

Vec2 Node::getPosition() const {
    return resolvedPosition();
}

void Node::setPositionZ(float z) {
    positionZ_ = z;
    markTransformDirty();
}

void Node::setPosition3D(const Vec3& position) {
    setPositionZ(position.z);
    setPosition(Vec2(position.x, position.y));
}

Vec3 Node::getPosition3D() const {
    return Vec3(getPosition(), positionZ_);
}

void Node::setNormalizedPosition(const Vec2& normalized) {
    normalizedPosition_ = normalized;
    usingNormalizedPosition_ = true;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    setAxisRotations(degrees, degrees);
}

void Node::setAxisRotations(float ax, float ay) {
    rotationX_ = ax;
    rotationY_ = ay;
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& rotation) {
    // The z angle is kept in the two axis rotations, where setRotation() also puts its angle, so
    // the z slot here stays 0 and the turn is not applied twice.
    rotation3D_ = Vec3(rotation.x, rotation.y, 0.0f);
    rotationX_ = rotation.z;
    rotationY_ = rotation.z;
    markTransformDirty();
}

Vec3 Node::getRotation3D() const {
    // When the axis rotations differ, z reports the X one only.
    return Vec3(rotation3D_.x, rotation3D_.y, rotationX_);
}

void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    const Size& size = getContentSize();
    // An anchor of (0.5, 0.5) on a 100 by 40 node gives (50, 20).
    return Vec2(anchorPoint_.x * size.width, anchorPoint_.y * size.height);
}

void Node::setIgnoreAnchorForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    contentSizeDirty_ = true;
    // The anchor in points depends on the size, so the matrix has to follow.
    markTransformDirty();
}

const Size& Node::getContentSize() const {
    return contentSize_;
}

// ---- Transforms ---------------------------------------------------------------------------

const Mat4& Node::nodeToParentTransform() const {
    // Content size and the parent's size (normalized positions) are read through virtual
    // getters that may change without notice, so the inputs are compared on every call.
    const Vec2 position = resolvedPosition();
    const Vec2 anchor = getAnchorPointInPoints();
    // If a parent grows from 200 to 400 wide, a child at normalized x 0.5 moves from 100 to 200
    // without being marked dirty; comparing with transformPosition_ catches that.
    if (!transformDirty_ && position == transformPosition_ && anchor == transformAnchor_) {
        return transform_;
    }
    // From the node's own space outwards: -anchor, scale, skew, 3D X then Y, axis rotations,
    // position (+ anchor when the anchor is ignored for position) and z.
    Mat4 m = Mat4::translation(-anchor.x, -anchor.y, 0.0f);
    // Each new matrix is multiplied on the left, so it applies after those already in m. Swapping
    // steps changes the result, while a step at its neutral value is skipped.
    if (scaleX_ != 1.0f || scaleY_ != 1.0f) m = Mat4::scaling(scaleX_, scaleY_, 1.0f) * m;
    if (skewX_ != 0.0f || skewY_ != 0.0f) {
        Mat4 skew;
        // A skew of 45 degrees has tangent 1, so skewX moves the point (0, 10) to (10, 10).
        skew.at(0, 1) = static_cast<float>(std::tan(skewX_ * 3.14159265358979323846 / 180.0));
        skew.at(1, 0) = static_cast<float>(std::tan(skewY_ * 3.14159265358979323846 / 180.0));
        m = skew * m;
    }
    if (rotation3D_.x != 0.0f) m = Mat4::rotationX(rotation3D_.x) * m;
    if (rotation3D_.y != 0.0f) m = Mat4::rotationY(rotation3D_.y) * m;
    if (rotationX_ != 0.0f || rotationY_ != 0.0f) {
        // Clockwise: the X axis goes to (cos ax, -sin ax), the Y axis to (sin ay, cos ay).
        float sx, cx, sy, cy;
        sinCosDegrees(rotationX_, &sx, &cx);
        sinCosDegrees(rotationY_, &sy, &cy);
        // Equal angles make a plain rotation: 90 degrees takes (1, 0) to (0, -1). Unequal ones
        // turn the two axes separately and so shear the node.
        Mat4 r;
        r.at(0, 0) = cx;
        r.at(1, 0) = -sx;
        r.at(0, 1) = sy;
        r.at(1, 1) = cy;
        m = r * m;
    }
    Vec2 translate = position;
    // With anchor (50, 20), position (10, 10) and no scale or rotation, the lower-left corner
    // lands at (10, 10) when the anchor is ignored and at (-40, -10) otherwise.
    if (ignoreAnchorForPosition_) translate += anchor;
    m = Mat4::translation(translate.x, translate.y, positionZ_) * m;
    transform_ = m;
    transformPosition_ = position;
    transformAnchor_ = anchor;
    transformDirty_ = false;
    inverseDirty_ = true;
    return transform_;
}

Mat4 Node::nodeToWorldTransform() const {
    Mat4 m = nodeToParentTransform();
    // Goes up to the root, each parent multiplied on the left. Only the local matrices are cached,
    // so the cost grows with the depth.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

Mat4 Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::toNodeSpace(const Vec2& worldPoint) const {
    // Solve the x and y rows of node-to-world for a point (x, y, 0) of this node's plane.
    const Mat4 m = nodeToWorldTransform();
    const double a = m.at(0, 0), b = m.at(0, 1), c = m.at(1, 0), d = m.at(1, 1);
    const double det = a * d - b * c;
    const double scale = std::max(std::fabs(a) + std::fabs(b), std::fabs(c) + std::fabs(d));
    // The limit is relative to the matrix's own size, so a node scaled evenly to 0.001 still
    // converts: its determinant 1e-6 is far above 1e-15. A scaleX of 0 gives determinant 0 and
    // NaN, which fails ordered comparisons in a bounds test.
    if (det == 0.0 || std::fabs(det) <= 1e-9 * scale * scale) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return Vec2(nan, nan);
    }
    // Takes off the translation, then applies the inverse of the 2 by 2 part. Doubles keep the
    // rounding small when the determinant is.
    const double px = worldPoint.x - m.at(0, 3);
    const double py = worldPoint.y - m.at(1, 3);
    return Vec2(static_cast<float>((d * px - b * py) / det), static_cast<float>((a * py - c * px) / det));
}

Vec2 Node::toAnchorSpace(const Vec2& worldPoint) const {
    return toNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::toWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::toWorldSpaceFromAnchor(const Vec2& nodePoint) const {
    return toWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    const Size& size = getContentSize();
    const Mat4& m = nodeToParentTransform();
    // All four corners are needed, because under rotation or skew any of them can be the extreme
    // one. The result is in the parent's space: a 100 by 100 node turned 45 degrees is about 141
    // wide.
    const Vec2 corners[4] = {m.transformPoint(Vec2(0.0f, 0.0f)), m.transformPoint(Vec2(size.width, 0.0f)),
                             m.transformPoint(Vec2(0.0f, size.height)),
                             m.transformPoint(Vec2(size.width, size.height))};
    return Rect::enclosing(corners, 4);
}

// ---- Identity and order -------------------------------------------------------------------

void Node::setUserObject(RefCounted* object) {
    // Retains the new object before releasing the old one: setting the same object, or the
    // node itself, is safe.
    userObject_.reset(object);
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // A changed z counts as a new arrival, so the node goes after the siblings already at that z.
    // Setting the same z again returns early and keeps its place.
    arrivalOrder_ = nextArrivalStamp();
    if (parent_) parent_->childrenOrderDirty_ = true;
}

// ---- Visibility and colour ----------------------------------------------------------------

void Node::setVisible(bool visible) {
    visible_ = visible;
}

void Node::setOpacity(std::uint8_t opacity) {
    realOpacity_ = opacity;
    // The parent's displayed opacity, not its real one, is passed in, as it already carries the
    // factors from further up.
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    displayedOpacity_ = scaleChannel(realOpacity_, parentOpacity);
    // The walk stops at a node that does not cascade; what lies below it does not depend on this
    // value.
    if (cascadeOpacity_) {
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = Color3B(scaleChannel(realColor_.r, parentColor.r), scaleChannel(realColor_.g, parentColor.g),
                              scaleChannel(realColor_.b, parentColor.b));
    if (cascadeColor_) {
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    // Switching off hands the neutral 255 down, which returns the children to their own opacity.
    const std::uint8_t passed = enabled ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(passed);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    const Color3B passed = enabled ? displayedColor_ : Color3B::WHITE;
    for (Node* child : children_) child->updateDisplayedColor(passed);
}

// ---- Lifecycle ----------------------------------------------------------------------------

void Node::onEnter() {
    onEnterPurmase();
}

void Node::onExit() {
    onExitPurmase();
}

void Node::onEnterPurmase() {
    // The copy keeps the loop steady when a child's onEnter() changes the list. Children enter
    // before this node resumes and counts as running.
    RefVector<Node> children = getChildrenInOrder();
    for (Node* child : children) child->onEnter();
    resume();
    running_ = true;
}

void Node::onExitPurmase() {
    pause();
    // Lowered before the children exit, so a child removed from within its onExit() does not get a
    // second one through removeChild(). The order is the reverse of entering.
    running_ = false;
    RefVector<Node> children = getChildrenInOrder();
    for (Node* child : children) child->onExit();
}

void Node::resetContent() {
    rotationX_ = 0.0f;
    rotationY_ = 0.0f;
    rotation3D_ = Vec3::ZERO;
    scaleX_ = 1.0f;
    scaleY_ = 1.0f;
    position_ = Vec2::ZERO;
    positionZ_ = 0.0f;
    skewX_ = 0.0f;
    skewY_ = 0.0f;
    usingNormalizedPosition_ = false;
    normalizedPosition_ = Vec2::ZERO;
    contentSize_ = Size::ZERO;
    tag_ = -1;
    // Goes through the setter, which stamps a new arrival and marks the parent's list for sorting.
    // A node already at 0 keeps its place among its siblings.
    if (localZOrder_ != 0) setLocalZOrder(0);
    globalZOrder_ = 0.0f;
    visible_ = true;
    ignoreAnchorForPosition_ = false;
    realOpacity_ = 255;
    displayedOpacity_ = 255;
    realColor_ = Color3B::WHITE;
    displayedColor_ = Color3B::WHITE;
    // The old flags are remembered because only children that had been receiving a cascaded value
    // need updating.
    const bool cascadedOpacity = cascadeOpacity_;
    const bool cascadedColor = cascadeColor_;
    cascadeOpacity_ = false;
    cascadeColor_ = false;
    // Children of a node that no longer cascades display their own values.
    if (cascadedOpacity) {
        for (Node* child : children_) child->updateDisplayedOpacity(255);
    }
    if (cascadedColor) {
        for (Node* child : children_) child->updateDisplayedColor(Color3B::WHITE);
    }
    cameraMask_ = 1;
    setUserObject(nullptr);
    running_ = false;
    markTransformDirty();
    contentSizeDirty_ = true;
    // Runs after the defaults are back, so whatever it sets is kept. The steps above leave
    // children, actions and schedules in place.
    init();
}

void Node::pause() {
    // Covers this node's own schedules and actions; children are not paused with it.
    paused_ = true;
    Director* d = director();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    Director* d = director();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    if (touchListenerCount_ > 0) director()->getEventDispatcher()->removeListenersFor(this);
    // Works through a copy, as code run by a child's cleanup() may change the list. The children
    // stay attached.
    RefVector<Node> children = children_;
    for (Node* child : children) child->cleanup();
}

void Node::update(float /*dt*/) {}

// ---- Actions ------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action refused");
        return nullptr;
    }
    // Gates the later calls to the action manager, so a node that has run no action skips them.
    hasActions_ = true;
    director()->getActionManager()->addAction(action, this, registersPaused());
    return action;
}

void Node::stopAction(Action* action) {
    // The target test keeps a node from stopping an action that was started on another one.
    if (action && action->getOriginalTarget() == this) director()->getActionManager()->removeAction(action);
}

void Node::stopAllActions() {
    if (hasActions_) director()->getActionManager()->removeAllActions(this);
}

void Node::stopActionByTag(int tag) {
    if (hasActions_) director()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return hasActions_ ? director()->getActionManager()->getActionByTag(tag, this) : nullptr;
}

std::size_t Node::runningActionCount() const {
    return hasActions_ ? director()->getActionManager()->runningActionCount(this) : 0;
}

// ---- Schedules ----------------------------------------------------------------------------

void Node::scheduleFrameUpdate(int priority) {
    // The callback captures a bare `this`, which is why the destructor has to unschedule the node
    // before it goes.
    director()->getScheduler()->scheduleEveryFrame(
        this, [this](float dt) { update(dt); }, priority, registersPaused());
}

void Node::unscheduleFrameUpdate() {
    director()->getScheduler()->unscheduleEveryFrame(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    director()->getScheduler()->schedule(std::move(callback), this, interval, Scheduler::REPEAT_FOREVER, 0.0f,
                                         registersPaused(), key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    director()->getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, registersPaused(), key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    director()->getScheduler()->scheduleOnce(std::move(callback), this, delay, registersPaused(), key);
}

void Node::unschedule(const std::string& key) {
    director()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return director()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAll() {
    director()->getScheduler()->unscheduleAll(this);
}

// ---- Drawing ------------------------------------------------------------------------------

std::uint32_t Node::processParentFlags(const Mat4& parentTransform, std::uint32_t parentFlags) {
    std::uint32_t flags = parentFlags;
    // Must be read before nodeToParentTransform() below, which lowers transformDirty_. The flags
    // are handed on to the children, so a moved node marks its whole visited subtree.
    if (transformDirty_) flags |= FLAGS_TRANSFORM_DIRTY;
    if (contentSizeDirty_) flags |= FLAGS_CONTENT_SIZE_DIRTY;
    modelViewTransform_ = parentTransform * nodeToParentTransform();
    // Reported once, then lowered until the size is set again.
    contentSizeDirty_ = false;
    return flags;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) {
    // Hides the whole subtree. The dirty flags are not touched, so a change made while hidden is
    // still reported on the first visible visit.
    if (!visible_) return;
    const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* d = director();
    // The early return comes before this push, so each push is matched by the pop at the end.
    d->pushModelView();
    d->loadModelView(modelViewTransform_);
    // Sorted order lets one index split the list: children at z -1, 0 and 2 give child -1, this
    // node, child 0, child 2.
    const RefVector<Node>& children = getChildrenInOrder();
    std::size_t i = 0;
    for (; i < children.size(); ++i) {
        Node* child = children[i];
        if (child->localZOrder_ >= 0) break;
        child->visit(renderer, modelViewTransform_, flags);
    }
    // The camera test covers only this node's drawing; the children are visited regardless and
    // make their own test.
    if (isVisibleToCurrentCamera()) draw(renderer, modelViewTransform_, flags);
    for (; i < children.size(); ++i) children[i]->visit(renderer, modelViewTransform_, flags);
    d->popModelView();
}

// A plain node draws nothing; subclasses such as ColorLayer override this to queue their commands.
void Node::draw(Renderer* /*renderer*/, const Mat4& /*transform*/, std::uint32_t /*flags*/) {}

}  // namespace engine
