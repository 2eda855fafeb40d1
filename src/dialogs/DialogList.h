// The clipped scroll list of a list box: the clip, the scroll view inside it, the listener that
// swallows touches on the panel outside the list, the listed rows and their slots and culling.
// Rows are plain nodes made for each fill, retained while listed; their pooled parts go back
// to the pools when the list is cleared.
#pragma once

#include <vector>

#include "dialogs/DialogLook.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/input/TouchListener.h"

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
    // Sizes the inner container for the rows and puts each row in its slot, the first at the
    // top (vertical) or the left (horizontal).
    void layout();
    // Row visibility from the culling rectangle; nothing for a list without culling.
    void cull();

    const engine::RefVector<engine::Node>& rows() const { return rows_; }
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
