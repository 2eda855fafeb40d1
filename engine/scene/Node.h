// Base of the scene graph: a retained tree of nodes with a transform, colour, z order,
// enter/exit lifecycle, and the actions, schedules and touch listeners registered for it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/RefCounted.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Action;
class Renderer;

// Flags passed down a visit.
enum NodeFlags : std::uint32_t {
    FLAGS_TRANSFORM_DIRTY = 1u << 0,
    FLAGS_CONTENT_SIZE_DIRTY = 1u << 1,
};

class Node : public RefCounted {
public:
    // Returns an autoreleased node, or null when allocation or init() fails.
    static Node* create();

    // Fully usable without init(); init() adds nothing a node needs to be valid.
    Node();
    ~Node() override;

    // Runs at creation and again from resetContent(); may run on a live node.
    virtual bool init();

    // ---- Tree ----------------------------------------------------------------------------
    // The parent retains the child. Adding a node that has a parent, the node itself or one
    // of its ancestors is refused with a log line. A running parent enters the child.
    virtual void addChild(Node* child);  // keeps the child's local z order
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // A running parent exits the child first; cleanup stops its actions, schedules and
    // listeners (and those of its subtree) after the exit.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getParent() const { return parent_; }
    // Children in drawing order (local z, then order of arrival). Callers that change the
    // tree while walking it must walk a copy.
    virtual const RefVector<Node>& getChildren() const;
    // The node's own child list in drawing order, whatever getChildren() is made to return
    // by a subclass; the engine's own walks (enter, exit, visit, touch order) use it.
    const RefVector<Node>& getChildrenInOrder() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    // First match in drawing order, null when none.
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    bool isAncestorOf(const Node* node) const;

    // ---- Position ------------------------------------------------------------------------
    // Every engine action moves a node through this virtual setter. Any setPosition turns
    // normalized positioning off.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y);
    void setPositionX(float x);
    void setPositionY(float y);
    // The resolved position: with normalized positioning, the normalized value times the
    // parent's content size ((0, 0) without a parent), resolved on every read.
    Vec2 getPosition() const;
    float getPositionX() const { return getPosition().x; }
    float getPositionY() const { return getPosition().y; }
    void setPositionZ(float z);
    float getPositionZ() const { return positionZ_; }
    void setPosition3D(const Vec3& position);
    Vec3 getPosition3D() const;
    void setNormalizedPosition(const Vec2& normalized);
    const Vec2& getNormalizedPosition() const { return normalizedPosition_; }
    bool isUsingNormalizedPosition() const { return usingNormalizedPosition_; }

    // ---- Rotation, scale, skew, anchor ---------------------------------------------------
    // Degrees, clockwise, 0 = +Y up. setRotation sets both axis rotations.
    void setRotation(float degrees);
    float getRotation() const { return rotationX_; }
    // The X axis turned by ax, the Y axis by ay (both clockwise).
    void setAxisRotations(float ax, float ay);
    float getXAxisRotation() const { return rotationX_; }
    float getYAxisRotation() const { return rotationY_; }
    // x, y: rotations about the X and Y axes in 3D; z: both axis rotations.
    void setRotation3D(const Vec3& rotation);
    Vec3 getRotation3D() const;

    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    // Fraction of the content size that is the pivot (and, unless ignored, the point placed
    // at the position).
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // When on, the position places the lower-left corner; the anchor stays the pivot.
    void setIgnoreAnchorForPosition(bool ignore);
    bool isIgnoreAnchorForPosition() const { return ignoreAnchorForPosition_; }

    // The engine reads a node's size only through these.
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const;

    // ---- Transforms (always from the current tree) ---------------------------------------
    const Mat4& nodeToParentTransform() const;
    Mat4 nodeToWorldTransform() const;
    Mat4 worldToNodeTransform() const;
    // World point to this node's z = 0 plane under an orthographic view. A node seen edge-on
    // (no point of its plane maps to distinct screen points) gives NaN coordinates, which no
    // rectangle contains.
    Vec2 toNodeSpace(const Vec2& worldPoint) const;
    // Node space minus the anchor in points.
    Vec2 toAnchorSpace(const Vec2& worldPoint) const;
    Vec2 toWorldSpace(const Vec2& nodePoint) const;
    Vec2 toWorldSpaceFromAnchor(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // ---- Identity and order --------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retains the new object before releasing the old one (a node may be its own user object).
    void setUserObject(RefCounted* object);
    RefCounted* getUserObject() const { return userObject_.get(); }

    // The same value again does nothing; a new value also puts the node after its siblings of
    // that z (a new arrival stamp).
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }
    std::uint64_t getArrivalOrder() const { return arrivalOrder_; }

    // ---- Visibility and colour -----------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return realOpacity_; }
    std::uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Recompute the displayed value from the parent's contribution (255 / white when the
    // parent does not cascade) and pass it on when this node cascades.
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    void setCameraMask(std::uint16_t mask) { cameraMask_ = mask; }
    std::uint16_t getCameraMask() const { return cameraMask_; }
    // The engine has one camera, with flag 1.
    bool isVisibleToCurrentCamera() const { return (cameraMask_ & 1u) != 0; }

    // ---- Lifecycle -----------------------------------------------------------------------
    // Base sequences: enter = children's onEnter in order, resume, mark running;
    // exit = pause, mark not running, children's onExit in order.
    virtual void onEnter();
    virtual void onExit();
    // The base enter and exit sequences, callable from an override without re-entering it.
    virtual void onEnterPurmase();
    virtual void onExitPurmase();
    // Own state back to a freshly constructed node's, then init(). Parent, children, name,
    // user data, pending actions, schedules and touch listeners are kept.
    virtual void resetContent();
    bool isRunning() const { return running_; }

    // Not recursive: this node's actions, scheduled callbacks and touch listeners only.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Stops every action, unschedules every callback and removes every touch listener of this
    // node and its whole subtree.
    virtual void cleanup();

    // Called by the per-frame update registered with scheduleFrameUpdate().
    virtual void update(float dt);

    // ---- Actions -------------------------------------------------------------------------
    // Registered paused while the node is not running (or paused); entering resumes them.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t runningActionCount() const;

    // ---- Schedules -----------------------------------------------------------------------
    void scheduleFrameUpdate(int priority = 0);
    void unscheduleFrameUpdate();
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Every keyed callback and the per-frame update.
    void unscheduleAll();

    // ---- Drawing -------------------------------------------------------------------------
    // Skips invisible nodes; visits negative-z children, draws this node, then the others.
    // The tree must not change during visit or draw.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags);
    // A plain node draws nothing.
    virtual void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags);
    // World transform computed by the last visit (for draw commands only).
    const Mat4& getModelViewTransform() const { return modelViewTransform_; }

    // Used by the touch dispatcher to skip subtrees without listeners cheaply.
    int touchListenerCount() const { return touchListenerCount_; }

protected:
    // World transform and flags of this node from the parent's.
    std::uint32_t processParentFlags(const Mat4& parentTransform, std::uint32_t parentFlags);
    void sortChildrenIfNeeded() const;
    // Whether registrations made now must start paused.
    bool registersPaused() const { return !running_ || paused_; }

    Mat4 modelViewTransform_;

private:
    friend class EventDispatcher;
    friend class ActionManager;

    void insertChild(Node* child, int localZOrder);
    // True when `child` may be added here: not null, without a parent, neither this node nor
    // one of its ancestors.
    bool canTake(const Node* child) const;
    void detachChild(Node* child, bool cleanup, bool exitChild);
    void markTransformDirty();
    Vec2 resolvedPosition() const;

    Node* parent_ = nullptr;
    mutable RefVector<Node> children_;
    mutable bool childrenOrderDirty_ = false;

    Vec2 position_;
    float positionZ_ = 0.0f;
    Vec2 normalizedPosition_;
    bool usingNormalizedPosition_ = false;
    float rotationX_ = 0.0f;  // axis rotations
    float rotationY_ = 0.0f;
    Vec3 rotation3D_;  // x, y used
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float skewX_ = 0.0f;
    float skewY_ = 0.0f;
    Vec2 anchorPoint_;
    bool ignoreAnchorForPosition_ = false;
    Size contentSize_;

    mutable Mat4 transform_;
    mutable Vec2 transformPosition_;  // resolved position and anchor the cached transform was built with
    mutable Vec2 transformAnchor_;
    mutable bool transformDirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool contentSizeDirty_ = true;

    int tag_ = -1;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<RefCounted> userObject_;
    int localZOrder_ = 0;
    float globalZOrder_ = 0.0f;
    std::uint64_t arrivalOrder_ = 0;

    bool visible_ = true;
    std::uint8_t realOpacity_ = 255;
    std::uint8_t displayedOpacity_ = 255;
    Color3B realColor_ = Color3B(255, 255, 255);
    Color3B displayedColor_ = Color3B(255, 255, 255);
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    std::uint16_t cameraMask_ = 1;

    bool running_ = false;
    bool paused_ = false;
    bool hasActions_ = false;  // set once an action was registered, so destruction cleans up
    int touchListenerCount_ = 0;
};

}  // namespace engine
