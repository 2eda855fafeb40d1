// The clipped scroll list of a list box: the clip, the scroll view inside it, the listener that
// swallows touches on the panel outside the list, the listed rows and their slots and culling.
// Rows are plain nodes made for each fill, retained while listed; their pooled parts go back
// to the pools when the list is cleared.
#pragma once

#include <cstddef>
#include <vector>

#include "dialogs/DialogLook.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/input/TouchListener.h"
#include "engine/math/Vec2.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine
class WNodeCutted;

class DialogList {
public:
    DialogList() = default;
    ~DialogList();
    DialogList(const DialogList&) = delete;
    DialogList& operator=(const DialogList&) = delete;

    // Builds the list of `look` on `panel`; `box` is the node whose visibility gates the outside
    // listener. Call before the box adds its buttons, so they are asked for touches first.
    void build(engine::Node* box, engine::Node* panel, const DialogListLook& look);

    // Gives every row back (their pooled parts to the pools) and empties the list.
    void clear();
    // Appends a row (retained while listed) to the scroll view.
    void add(engine::Node* row);
    // The same at `index` of the listed rows (clamped to their end).
    void insert(std::size_t index, engine::Node* row);
    // Takes a row off the list (no longer listed, culled or retained by it); it stays in the
    // scroll view, so it can leave with an animation, until the next clear.
    void remove(engine::Node* row);
    // Sizes the inner container for the rows and puts each row in its slot, the first at the
    // top (vertical) or the left (horizontal).
    void layout();
    // Row visibility from the culling rectangle; nothing for a list without culling.
    void cull();
    // The container's extent along the scrolling axis for `count` rows: never below the
    // minimum nor below the view.
    float extentFor(std::size_t count) const;
    // Where row k stands in a container of that extent.
    engine::Vec2 slot(std::size_t k, float extent) const;
    // Moves the container to `position` clamped into its bounds (the engine's own setter takes
    // any position).
    void setInnerPosition(const engine::Vec2& position);

    const engine::RefVector<engine::Node>& rows() const { return rows_; }
    // The listed rows as the row class a box lists (every row of a box is of its one class).
    template <class Row>
    std::vector<Row*> rowsAs() const {
        std::vector<Row*> out;
        out.reserve(rows_.size());
        for (engine::Node* row : rows_) out.push_back(static_cast<Row*>(row));
        return out;
    }
    engine::ScrollView* scrollView() const { return scroll_; }
    WNodeCutted* clip() const { return clip_; }
    engine::Node* outsideNode() const { return outside_; }
    // Null unless the look forwards touches.
    engine::Node* forwardingNode() const { return forward_; }
    const DialogListLook& look() const { return look_; }
    // The middle of the list area in the panel's space (where the spinner stands).
    engine::Vec2 centre() const;

private:
    bool takesOutsideTouch(engine::Touch* touch) const;
    // A touch that begins inside the view while the box is shown, when the view takes it.
    bool takesForwardedTouch(engine::Touch* touch, engine::Event* event) const;
    void buildForwarding(engine::Node* panel);

    DialogListLook look_;
    engine::Node* box_ = nullptr;
    WNodeCutted* clip_ = nullptr;
    engine::ScrollView* scroll_ = nullptr;
    engine::Node* outside_ = nullptr;
    engine::Node* forward_ = nullptr;
    engine::RefPtr<engine::OneByOneTouchListener> listener_;
    engine::RefPtr<engine::OneByOneTouchListener> forwardListener_;
    engine::RefVector<engine::Node> rows_;
};
