// Delivers touches to listeners in scene-graph priority: the reverse of drawing order (global
// z, then visit order, as if every node were visible), several listeners of one node in
// registration order. Only listeners whose node is in the running scene's tree, running and
// not paused take part; visibility and clipping are not looked at.
#pragma once

#include <cstddef>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/Event.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"

namespace engine {

class AllAtOnceTouchListener;
class EventListener;
class Node;
class OneByOneTouchListener;

// One touch as reported by the host: its id and its place in view pixels and GL points.
struct TouchPoint {
    int id;
    Vec2 view;
    Vec2 gl;
};

class EventDispatcher {
public:
    static constexpr std::size_t MAX_TOUCHES = 10;

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Registers with scene-graph priority on `node` and retains the listener. A listener that
    // is already registered, or a null one, is refused with a log line.
    void addListener(EventListener* listener, Node* node);
    void removeListener(EventListener* listener);
    // The node's own listeners (not its children's).
    void removeListenersFor(Node* node);
    std::size_t listenerCount() const { return listeners_.size(); }
    std::size_t listenerCountFor(const Node* node) const;

    // Switching off lets the event in progress finish, then cancels every active touch with its
    // claimers and forgets it; events while off are dropped, and a touch that began while off
    // stays ignored for its whole life.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Entry from the GL view (GL thread, between frames). A began for an active id cancels the
    // old touch first; events for unknown ids are ignored; at most MAX_TOUCHES at once.
    void touchesBegan(const std::vector<TouchPoint>& points);
    void touchesMoved(const std::vector<TouchPoint>& points);
    void touchesEnded(const std::vector<TouchPoint>& points);
    void touchesCancelled(const std::vector<TouchPoint>& points);
    std::size_t activeTouchCount() const { return active_.size(); }

    void resetForTests();

private:
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<OneByOneTouchListener>> claimers;  // in claim order
        std::vector<RefPtr<AllAtOnceTouchListener>> allAtOnce;
    };

    // Moves the active touches among `points` and sends them `code`; unknown ids are ignored.
    void followUp(TouchEvent::EventCode code, const std::vector<TouchPoint>& points);
    // The entry of `touch` while it is still the active touch of its id, else null.
    ActiveTouch* activeEntryFor(const Touch* touch);
    void dispatchBegan(const std::vector<Touch*>& touches);
    void dispatchFollowUp(TouchEvent::EventCode code, const std::vector<int>& ids);
    void cancelAllActive();
    void orderedListeners(std::vector<RefPtr<EventListener>>& out) const;
    bool isEligible(const EventListener* listener) const;
    void finishDispatch();

    std::vector<RefPtr<EventListener>> listeners_;  // registration order
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    // Touches begun while dispatch was on; one begun while off never enters, so its later
    // events find no entry and are dropped for its whole life.
    std::map<int, ActiveTouch> active_;
    bool enabled_ = true;
    int dispatching_ = 0;
    bool cancelPending_ = false;
};

}  // namespace engine
