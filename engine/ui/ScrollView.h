// A scrolling list viewport. Children added to the view go to its inner container, which
// moves inside the view's box under drags, inertia and (optionally) bounce. The container is the
// view's only real child; it is reached through getInnerContainer(). There is no clipping,
// scroll bar, focus navigation or touch propagation of its own: those switches are stored only.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Node.h"

#include <deque>

namespace engine {

class Event;
class Touch;

class ScrollView : public Node {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class ClippingType { STENCIL, SCISSOR };

    static constexpr float kVelocityWindow = 0.1f;    // seconds of moves that make the release speed
    static constexpr float kMaxSpeed = 5000.f;        // points per second
    static constexpr float kInertiaTime = 0.25f;      // v <- v x e^(-dt / 0.25)
    static constexpr float kStopSpeed = 5.f;
    static constexpr float kSpringTime = 0.08f;
    static constexpr float kSnapDistance = 0.5f;

    static ScrollView* create();

    // Vertical, bounce off, inertia on, own listener on and swallowing; per-frame update
    // scheduled.
    ScrollView();
    ~ScrollView() override;
    bool init() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // The view size; the container is kept at least this large.
    void setContentSize(const Size& viewSize) override;

    Node* getInnerContainer() const { return container_.get(); }
    // Never smaller than the view on either axis; keeps the container's top edge and left edge,
    // then clamps the position into the bounds.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return container_->getContentSize(); }
    // Taken as given, unclamped.
    void setInnerContainerPosition(const Vec2& position);
    Vec2 getInnerContainerPosition() const { return container_->getPosition(); }
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();

    void setBounce(bool on) { bounce_ = on; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertia(bool on) { inertia_ = on; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaEnabled() const { return inertia_; }
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    bool isDragging() const { return dragging_; }
    // Dragging, gliding or springing back.
    bool isScrolling() const;
    const Vec2& getVelocity() const { return velocity_; }

    // Stored only (see the class comment).
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    void setClippingType(ClippingType type) { clippingType_ = type; }
    ClippingType getClippingType() const { return clippingType_; }
    void setPropagateTouchEvents(bool on) { propagate_ = on; }
    bool isPropagateTouchEvents() const { return propagate_; }
    void setLoopFocus(bool on) { loopFocus_ = on; }
    bool isLoopFocus() const { return loopFocus_; }

    // Routed to the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    const RefVector<Node>& getChildren() const override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;

    // Public so an owner can forward touches; they work whether or not the own listener is on.
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    // Inertia and spring-back; any step works (the map drives it at a fixed 0.1 s).
    void update(float dt) override;

    // These walk the real tree, in which the container is the view's child.
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;

private:
    struct Move {
        double time;
        Vec2 delta;
    };
    // While alive, getChildren() answers the real children.
    struct RealTree {
        explicit RealTree(const ScrollView* v) : view(v) { ++view->realTree_; }
        ~RealTree() { --view->realTree_; }
        const ScrollView* view;
    };

    bool movesX() const { return direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH; }
    bool movesY() const { return direction_ == Direction::VERTICAL || direction_ == Direction::BOTH; }
    float lowerX() const;
    float lowerY() const;
    float dragAxis(float position, float delta, float lower, float extent) const;
    // Ends a drag: with inertia on, the speed of the last moves carries the container on.
    void finishDrag();
    bool outOfBounds() const;
    void registerListener();
    void unregisterListener();

    RefPtr<Node> container_;
    RefPtr<OneByOneTouchListener> listener_;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool inertia_ = true;
    bool touchEnabled_ = true;
    bool swallow_ = true;
    bool dragging_ = false;
    Vec2 velocity_;
    std::deque<Move> moves_;
    bool scrollBar_ = true;
    bool clipping_ = false;
    ClippingType clippingType_ = ClippingType::STENCIL;
    bool propagate_ = true;
    bool loopFocus_ = false;
    mutable int realTree_ = 0;
};

}  // namespace engine
