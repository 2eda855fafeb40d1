/*
 * Turns touch points from the host into events and decides which listeners hear them. A began is
 * offered to one-by-one listeners first and then, for touches nobody swallowed, to all-at-once
 * listeners; those taking part are stored with the active touch, and its later events go only to
 * them. Handlers may change registrations or send touches from inside a callback, so a dispatch
 * works on copies and checks eligibility before each call. Registration is spread over the
 * listener's fields, the list, the per-node map and the node's counter, which must change
 * together.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

struct OrderItem {
    float globalZ;
    Node* node;
};

// Visit order as if every node were visible: negative-z children, the node, the others.
void collectInVisitOrder(Node* node, std::vector<OrderItem>& out) {
    const RefVector<Node>& children = node->getChildrenInOrder();
    std::size_t i = 0;
    // Relies on the children being sorted by local z: the loop stops at the first child that is
    // not negative, and the second loop goes on from there. Children at -1, 0 and 2 give -1, the
    // node, 0, 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectInVisitOrder(children[i], out);
    // A node without touch listeners is left out of the list, but its children are still walked.
    if (node->touchListenerCount() > 0) out.push_back(OrderItem{node->getGlobalZOrder(), node});
    for (; i < children.size(); ++i) collectInVisitOrder(children[i], out);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Clears the registered flag and node of each listener that outlives the dispatcher, and takes
    // it off its node's count.
    resetForTests();
}

void EventDispatcher::addListener(EventListener* listener, Node* node) {
    assertGLThread("EventDispatcher::addListener");
    if (!listener || !node) {
        log("EventDispatcher::addListener: null listener or node refused");
        return;
    }
    if (listener->registered_) {
        log("EventDispatcher::addListener: listener %p is already registered", static_cast<void*>(listener));
        return;
    }
    listener->registered_ = true;
    listener->node_ = node;
    listeners_.emplace_back(listener);
    byNode_[node].push_back(listener);
    ++node->touchListenerCount_;
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    RefPtr<EventListener> hold(listener);  // the list below may hold the last reference
    listener->registered_ = false;
    Node* node = listener->node_;
    listener->node_ = nullptr;
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    auto it = byNode_.find(node);
    if (it != byNode_.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), listener), list.end());
        // Dropping the empty list keeps the map to nodes that have listeners.
        if (list.empty()) byNode_.erase(it);
    }
    if (node) --node->touchListenerCount_;
}

void EventDispatcher::removeListenersFor(Node* node) {
    auto it = byNode_.find(node);
    if (it == byNode_.end()) return;
    // Copied because removeListener edits this same list and erases it from the map with its last
    // listener.
    const std::vector<EventListener*> list = it->second;
    for (EventListener* listener : list) removeListener(listener);
}

std::size_t EventDispatcher::listenerCountFor(const Node* node) const {
    auto it = byNode_.find(node);
    return it == byNode_.end() ? 0 : it->second.size();
}

void EventDispatcher::orderedListeners(std::vector<RefPtr<EventListener>>& out) const {
    out.clear();
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || listeners_.empty()) return;
    std::vector<OrderItem> items;
    collectInVisitOrder(scene, items);
    // The sort has to be stable so that nodes of equal global z keep their visit order. Nodes
    // visited with z 0, 1, 0 sort to first, third, second, and the reverse walk then asks second,
    // third, first.
    std::stable_sort(items.begin(), items.end(),
                     [](const OrderItem& a, const OrderItem& b) { return a.globalZ < b.globalZ; });
    // Reverse of drawing order by node; one node's listeners in registration order.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto found = byNode_.find(it->node);
        if (found == byNode_.end()) continue;
        for (EventListener* listener : found->second) out.emplace_back(listener);
    }
}

// Asked again just before each callback, because an earlier handler may have removed the listener,
// paused its node or taken the node out of the running scene.
bool EventDispatcher::isEligible(const EventListener* listener) const {
    if (!listener->registered_) return false;
    const Node* node = listener->node_;
    if (!node || !node->isRunning() || node->isPaused()) return false;
    const Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == scene) return true;
    }
    return false;
}

void EventDispatcher::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled) {
        // Switching off and on again within one dispatch drops the pending cancel, so the active
        // touches carry on.
        cancelPending_ = false;
        return;
    }
    if (dispatching_ > 0) {
        cancelPending_ = true;  // the event in progress reaches its remaining listeners first
    } else {
        cancelAllActive();
    }
}

void EventDispatcher::finishDispatch() {
    // Dispatches can nest when a handler sends touches, so only the outermost one, back at depth
    // 0, carries out the cancel.
    if (dispatching_ == 0 && cancelPending_) {
        // Cleared first because the cancel is itself a dispatch and ends in this method again.
        cancelPending_ = false;
        if (!enabled_) cancelAllActive();
    }
}

void EventDispatcher::cancelAllActive() {
    std::vector<int> ids;
    // Ids are gathered first because dispatchFollowUp erases the entries from active_.
    for (const auto& entry : active_) ids.push_back(entry.first);
    if (!ids.empty()) dispatchFollowUp(TouchEvent::EventCode::Cancelled, ids);
}

void EventDispatcher::touchesBegan(const std::vector<TouchPoint>& points) {
    assertGLThread("EventDispatcher::touchesBegan");
    if (!enabled_) return;
    std::vector<Touch*> began;
    // Keeps the new touches alive through dispatchBegan even if a handler ends one of them and its
    // entry is erased; the began list holds only plain pointers.
    std::vector<RefPtr<Touch>> hold;
    for (const TouchPoint& point : points) {
        if (active_.count(point.id)) dispatchFollowUp(TouchEvent::EventCode::Cancelled, {point.id});
        if (!enabled_) return;  // a cancel handler switched input off
        // With 9 touches active, three new ids add just the first; the other two get no entry, so
        // their later moves and ends are ignored as well.
        if (active_.size() >= MAX_TOUCHES) continue;
        RefPtr<Touch> touch = RefPtr<Touch>::adopt(new Touch(point.id, point.view, point.gl));
        active_[point.id].touch = touch;
        hold.push_back(touch);
        began.push_back(touch.get());
    }
    if (!began.empty()) dispatchBegan(began);
}

void EventDispatcher::touchesMoved(const std::vector<TouchPoint>& points) {
    followUp(TouchEvent::EventCode::Moved, points);
}

void EventDispatcher::touchesEnded(const std::vector<TouchPoint>& points) {
    followUp(TouchEvent::EventCode::Ended, points);
}

void EventDispatcher::touchesCancelled(const std::vector<TouchPoint>& points) {
    followUp(TouchEvent::EventCode::Cancelled, points);
}

void EventDispatcher::followUp(TouchEvent::EventCode code, const std::vector<TouchPoint>& points) {
    if (!enabled_) return;
    std::vector<int> ids;
    for (const TouchPoint& point : points) {
        auto it = active_.find(point.id);
        if (it == active_.end()) continue;
        // The position is updated for ended and cancelled too, so handlers see where the touch
        // finished.
        it->second.touch->moveTo(point.view, point.gl);
        ids.push_back(point.id);
    }
    if (!ids.empty()) dispatchFollowUp(code, ids);
}

EventDispatcher::ActiveTouch* EventDispatcher::activeEntryFor(const Touch* touch) {
    auto it = active_.find(touch->getId());
    // Comparing the pointer as well as the id matters: a handler may end a touch and begin another
    // under the same id, and the newer one must not inherit the claims of the old.
    return it != active_.end() && it->second.touch.get() == touch ? &it->second : nullptr;
}

void EventDispatcher::dispatchBegan(const std::vector<Touch*>& touches) {
    ++dispatching_;
    TouchEvent event(TouchEvent::EventCode::Began, touches);
    std::vector<RefPtr<EventListener>> ordered;
    // The order is fixed once for the whole event, so a listener added by a handler does not hear
    // this began.
    orderedListeners(ordered);
    std::vector<Touch*> unswallowed;
    for (Touch* touch : touches) {
        bool swallowed = false;
        for (const RefPtr<EventListener>& listener : ordered) {
            if (listener->getKind() != EventListener::Kind::TouchOneByOne || !isEligible(listener.get())) continue;
            auto* oneByOne = static_cast<OneByOneTouchListener*>(listener.get());
            if (!oneByOne->onBegan) continue;
            // Keeps the node alive if the handler removes it from the scene.
            RefPtr<Node> holdNode(oneByOne->getNode());
            // The callback is copied so that the handler may reassign or clear it while it runs.
            auto callback = oneByOne->onBegan;
            const bool claimed = callback(touch, &event);
            // A listener that removed itself in its callback does not claim the touch, even if it
            // returned true, and the touch goes on to the next listener.
            if (!claimed || !oneByOne->isRegistered()) continue;
            // There is no entry if the handler ended the touch meanwhile; the claim is then not
            // recorded, but a swallow still stops the touch here.
            if (ActiveTouch* state = activeEntryFor(touch)) state->claimers.emplace_back(oneByOne);
            if (oneByOne->isSwallowTouches()) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) unswallowed.push_back(touch);
    }
    if (!unswallowed.empty()) {
        // A separate event, since the first one lists the swallowed touches too. If two touches
        // begin and one is swallowed, this event carries one.
        TouchEvent allEvent(TouchEvent::EventCode::Began, unswallowed);
        for (const RefPtr<EventListener>& listener : ordered) {
            if (listener->getKind() != EventListener::Kind::TouchAllAtOnce || !isEligible(listener.get())) continue;
            auto* allAtOnce = static_cast<AllAtOnceTouchListener*>(listener.get());
            for (Touch* touch : unswallowed) {
                // Recorded before the callback is looked at, so a listener without onTouchesBegan
                // still gets the later moves and ends.
                if (ActiveTouch* state = activeEntryFor(touch)) state->allAtOnce.emplace_back(allAtOnce);
            }
            if (!allAtOnce->onTouchesBegan) continue;
            RefPtr<Node> holdNode(allAtOnce->getNode());
            auto callback = allAtOnce->onTouchesBegan;
            callback(unswallowed, &allEvent);
        }
    }
    --dispatching_;
    finishDispatch();
}

void EventDispatcher::dispatchFollowUp(TouchEvent::EventCode code, const std::vector<int>& ids) {
    ++dispatching_;
    // Copies of each touch's state, so handlers may change the dispatcher freely.
    std::vector<ActiveTouch> states;
    std::vector<Touch*> touches;
    for (int id : ids) {
        auto it = active_.find(id);
        if (it == active_.end()) continue;
        states.push_back(it->second);
        touches.push_back(it->second.touch.get());
    }
    const bool finishing = code == TouchEvent::EventCode::Ended || code == TouchEvent::EventCode::Cancelled;
    if (finishing) {
        // Erased before any callback, so a handler can begin a new touch with the same id without
        // this dispatch removing it afterwards.
        for (int id : ids) active_.erase(id);
    }
    TouchEvent event(code, touches);
    for (ActiveTouch& state : states) {
        for (const RefPtr<OneByOneTouchListener>& claimer : state.claimers) {
            // A claimer that was removed or paused since the began hears nothing here, not even a
            // cancel.
            if (!isEligible(claimer.get())) continue;
            std::function<void(Touch*, Event*)> callback;
            switch (code) {
                case TouchEvent::EventCode::Moved: callback = claimer->onMoved; break;
                case TouchEvent::EventCode::Ended: callback = claimer->onEnded; break;
                case TouchEvent::EventCode::Cancelled: callback = claimer->onCancelled; break;
                case TouchEvent::EventCode::Began: break;
            }
            // Also covers Began, which leaves the callback empty.
            if (!callback) continue;
            RefPtr<Node> holdNode(claimer->getNode());
            callback(state.touch.get(), &event);
        }
    }
    // All-at-once listeners, each with the touches it received at their began.
    std::vector<AllAtOnceTouchListener*> order;
    for (const ActiveTouch& state : states) {
        for (const auto& listener : state.allAtOnce) {
            // Lists each listener once, by first appearance. If touch one has listener A and touch
            // two has B and A, the order is A, B. Plain pointers suffice because states retains
            // the listeners.
            if (std::find(order.begin(), order.end(), listener.get()) == order.end()) order.push_back(listener.get());
        }
    }
    for (AllAtOnceTouchListener* listener : order) {
        if (!isEligible(listener)) continue;
        // A listener gets only the touches recorded for it: if one of two moving touches was
        // swallowed at its began, the list and its event hold just the other.
        std::vector<Touch*> mine;
        for (const ActiveTouch& state : states) {
            for (const auto& l : state.allAtOnce) {
                if (l.get() == listener) {
                    mine.push_back(state.touch.get());
                    break;
                }
            }
        }
        AllAtOnceTouchListener::Callback callback;
        switch (code) {
            case TouchEvent::EventCode::Moved: callback = listener->onTouchesMoved; break;
            case TouchEvent::EventCode::Ended: callback = listener->onTouchesEnded; break;
            case TouchEvent::EventCode::Cancelled: callback = listener->onTouchesCancelled; break;
            case TouchEvent::EventCode::Began: break;
        }
        if (!callback) continue;
        RefPtr<Node> holdNode(listener->getNode());
        TouchEvent listEvent(code, mine);
        callback(mine, &listEvent);
    }
    --dispatching_;
    finishDispatch();
}

void EventDispatcher::resetForTests() {
    // Active touches are forgotten without a cancel callback.
    active_.clear();
    byNode_.clear();
    std::vector<RefPtr<EventListener>> listeners;
    // The local list keeps the listeners alive while their fields are cleared, and releases them
    // when the method returns.
    listeners.swap(listeners_);
    for (const RefPtr<EventListener>& listener : listeners) {
        if (listener->node_) --listener->node_->touchListenerCount_;
        listener->registered_ = false;
        listener->node_ = nullptr;
    }
    enabled_ = true;
    dispatching_ = 0;
    cancelPending_ = false;
}

}  // namespace engine
