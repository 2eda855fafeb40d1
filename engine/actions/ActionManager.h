// Runs every action in one list, in the order the actions were added, whatever their targets.
// The pass walks the list as it grows: actions added during the pass are reached in it; actions
// that end or are removed leave at once. Targets are not owned: each is retained only while
// its action steps.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // `paused` applies when the target gets its entry; a target that has one keeps its state.
    // An action already running is refused with a log line (run a clone instead).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActions(Node* target);
    // The first action of the target with that tag.
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t runningActionCount(const Node* target) const;
    std::size_t totalActionCount() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // The action phase of the frame.
    void update(float dt);

    // Drops every action.
    void resetForTests();

private:
    struct TargetRecord {
        bool paused = false;
        std::vector<Action*> actions;  // order of addition
    };
    struct Entry {
        RefPtr<Action> action;  // held until the entry is purged, after the pass
        Node* target;
        bool removed;
    };

    void removeEntry(std::size_t index);
    void detach(Action* action, Node* target);
    void purge();
    long findEntry(const Action* action) const;

    std::vector<Entry> entries_;
    std::unordered_map<const Node*, TargetRecord> records_;
    bool updating_ = false;
};

}  // namespace engine
