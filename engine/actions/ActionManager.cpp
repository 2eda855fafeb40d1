/*
 * Steps the running actions of nodes once per update. entries_ holds them in the order they were
 * added and keeps them alive, while records_ finds a node's actions and holds its pause flag;
 * adding and removing must change both. A removal takes the action out of records_ at once but
 * only marks its entry, and purge drops marked entries when no pass is running. That keeps indices
 * steady while a step adds or removes actions.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    resetForTests();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assertGLThread("ActionManager::addAction");
    if (!action || !target) {
        log("ActionManager::addAction: null action or target refused");
        return;
    }
    if (action->managed_) {
        log("ActionManager::addAction: action %p is already running; run a clone instead",
            static_cast<void*>(action));
        return;
    }
    action->managed_ = true;
    target->hasActions_ = true;
    auto it = records_.find(target);
    if (it == records_.end()) {
        // The paused argument counts only for a node without running actions; otherwise the
        // record's present flag stays.
        it = records_.emplace(target, TargetRecord()).first;
        it->second.paused = paused;
    }
    it->second.actions.push_back(action);
    entries_.push_back(Entry{RefPtr<Action>(action), target, false});
    // Runs last, when both lists know the action, so a start that calls back into the manager
    // finds it registered.
    action->start(target);
}

long ActionManager::findEntry(const Action* action) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].removed && entries_[i].action.get() == action) return static_cast<long>(i);
    }
    return -1;
}

void ActionManager::detach(Action* action, Node* target) {
    auto it = records_.find(target);
    if (it == records_.end()) return;
    auto& list = it->second.actions;
    list.erase(std::remove(list.begin(), list.end(), action), list.end());
    // The pause flag goes with the record, so a node whose last action ends no longer counts as
    // paused, and the next addAction sets the flag anew.
    if (list.empty()) records_.erase(it);
}

void ActionManager::removeEntry(std::size_t index) {
    Entry& entry = entries_[index];
    if (entry.removed) return;
    // Marked before stop runs, so a removal of the same action from inside stop finds nothing.
    // managed_ is cleared before it too, which lets stop add the action again.
    entry.removed = true;
    Action* action = entry.action.get();
    detach(action, entry.target);
    action->managed_ = false;
    action->stop();
    // The entry keeps its reference until the purge after the pass, so an action removed
    // during its own step stays alive until the step returns.
    if (!updating_) purge();
}

void ActionManager::purge() {
    // Released once the list is whole again: a release may destroy an action, and with it the
    // last reference to a node whose destruction comes back here.
    std::vector<RefPtr<Action>> releasing;
    for (Entry& entry : entries_) {
        if (entry.removed) releasing.push_back(std::move(entry.action));
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    const long index = findEntry(action);
    if (index >= 0) removeEntry(static_cast<std::size_t>(index));
}

void ActionManager::removeAllActions(Node* target) {
    auto it = records_.find(target);
    if (it == records_.end()) return;
    // A copy, because each removeAction takes an element out of the record's list and the last one
    // erases the record.
    const std::vector<Action*> actions = it->second.actions;
    for (Action* action : actions) removeAction(action);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = records_.find(target);
    if (it == records_.end()) return nullptr;
    // When several actions share a tag, the one added first is returned, so removeActionByTag
    // takes one per call.
    for (Action* action : it->second.actions) {
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

std::size_t ActionManager::runningActionCount(const Node* target) const {
    auto it = records_.find(target);
    return it == records_.end() ? 0 : it->second.actions.size();
}

std::size_t ActionManager::totalActionCount() const {
    std::size_t n = 0;
    for (const Entry& entry : entries_) n += entry.removed ? 0 : 1;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    auto it = records_.find(target);
    if (it != records_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = records_.find(target);
    if (it != records_.end()) it->second.paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = records_.find(target);
    return it != records_.end() && it->second.paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Index loop over a list that may grow during the pass; entries are re-read after every
    // call because the vector may reallocate.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed) continue;
        Node* target = entries_[i].target;
        auto record = records_.find(target);
        if (record == records_.end() || record->second.paused) continue;
        // The two holds keep action and node alive until the removal below is done, even if the
        // step drops the last other reference to them.
        RefPtr<Action> holdAction = entries_[i].action;
        Action* action = holdAction.get();
        RefPtr<Node> holdTarget(target);
        action->step(dt);
        // Index i still names the same entry, as purging waits for the end of the pass. An action
        // added during the pass lands at the end and is stepped in it too, unless its node is
        // paused.
        if (!entries_[i].removed && action->isDone()) removeEntry(i);
    }
    updating_ = false;
    purge();
}

void ActionManager::resetForTests() {
    std::vector<Entry> entries;  // released when this returns, after the manager is empty
    // With the lists emptied first, a stop that calls back to remove actions finds none.
    entries.swap(entries_);
    records_.clear();
    updating_ = false;
    for (Entry& entry : entries) {
        if (entry.removed) continue;
        entry.action->managed_ = false;
        entry.action->stop();
    }
}

}  // namespace engine
