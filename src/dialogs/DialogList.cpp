/*
 * Builds a scrolling list out of sibling nodes on a panel and keeps its rows in order. Touch
 * priority follows draw order, so the sequence in which build() adds the forwarding node, the clip
 * and the outside node decides who is asked first. The row order lives in rows_, apart from the
 * scroll view's children, and adding or removing a row moves nothing by itself: layout() has to
 * follow, and then cull(), which tests the positions layout() set.
 */
#include "dialogs/DialogList.h"

#include <algorithm>

#include "dialogs/DialogFrame.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/ui/ScrollView.h"
#include "toolkit/WNodeCutted.h"
#include "toolkit/WPoolManager.h"

using engine::Vec2;

namespace {
// Above the clip: a forwarded list's outside listener is asked before the rows.
constexpr int kForwardedOutsideZ = 5;
}  // namespace

// The listeners' callbacks hold this object's address, so they must leave the dispatcher before it
// dies. Either pointer may be null, when build() never ran or the look does not forward, and a
// listener that is no longer registered is passed over.
DialogList::~DialogList() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const auto& listener : {listener_, forwardListener_})
        if (listener && listener->isRegistered()) dispatcher->removeListener(listener.get());
}

void DialogList::build(engine::Node* box, engine::Node* panel, const DialogListLook& look) {
    // Copied first because buildForwarding() reads the position from look_, not from the
    // parameter.
    look_ = look;
    box_ = box;
    const engine::Size view(look.viewWidth, look.viewHeight);

    // Before the clip, so the rows' buttons drawn above it are asked first.
    if (look.forwarded) buildForwarding(panel);

    clip_ = WNodeCutted::create(engine::Rect(0, 0, view.width, view.height));
    clip_->setPosition(look.position);
    panel->addChild(clip_, 0);

    scroll_ = engine::ScrollView::create();
    scroll_->setDirection(look.horizontal ? engine::ScrollView::Direction::HORIZONTAL
                                          : engine::ScrollView::Direction::VERTICAL);
    scroll_->setBounceEnabled(look.bounce);
    // The surrounding clip node already cuts at the same rectangle, so the scroll view does no
    // clipping of its own.
    scroll_->setClippingEnabled(false);
    scroll_->setScrollBarEnabled(false);
    scroll_->setPropagateTouchEvents(false);
    scroll_->setContentSize(view);
    scroll_->setInnerContainerSize(view);
    scroll_->setPosition(Vec2(0, 0));
    // From here on the scroll view gets its touches solely through the forwarding listener's
    // callbacks.
    if (look.forwarded) scroll_->setTouchEnabled(false);
    clip_->addChild(scroll_);

    // Drawn after the clip, so the dispatcher asks it before the rows (even rows that stick out
    // past the clip) and after every button the box adds later.
    outside_ = engine::Node::create();
    outside_->setPosition(look.position);
    panel->addChild(outside_, look.forwarded ? kForwardedOutsideZ : 0);
    listener_ = engine::OneByOneTouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onBegan = [this](engine::Touch* touch, engine::Event*) { return takesOutsideTouch(touch); };
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener_.get(), outside_);
}

// Runs while scroll_ is still null; the lambdas read the member when a touch arrives, by which
// time build() has set it. Moved, ended and cancelled arrive only for a touch that onBegan
// accepted, and accepting requires scroll_, so those three use it without a test.
void DialogList::buildForwarding(engine::Node* panel) {
    forward_ = engine::Node::create();
    forward_->setPosition(look_.position);
    panel->addChild(forward_, 0);
    forwardListener_ = engine::OneByOneTouchListener::create();
    forwardListener_->setSwallowTouches(true);
    forwardListener_->onBegan = [this](engine::Touch* touch, engine::Event* event) {
        return takesForwardedTouch(touch, event);
    };
    forwardListener_->onMoved = [this](engine::Touch* touch, engine::Event* event) {
        scroll_->onTouchMoved(touch, event);
    };
    forwardListener_->onEnded = [this](engine::Touch* touch, engine::Event* event) {
        scroll_->onTouchEnded(touch, event);
    };
    forwardListener_->onCancelled = [this](engine::Touch* touch, engine::Event* event) {
        scroll_->onTouchCancelled(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addListener(forwardListener_.get(), forward_);
}

bool DialogList::takesForwardedTouch(engine::Touch* touch, engine::Event* event) const {
    if (!scroll_ || !DialogFrame::isShown(box_)) return false;
    const Vec2 local = scroll_->toNodeSpace(touch->getLocation());
    if (!engine::Rect(0, 0, look_.viewWidth, look_.viewHeight).containsPoint(local)) return false;
    // The scroll view has the last word: if it declines, the touch is not claimed and passes to
    // the listeners asked later.
    return scroll_->onTouchBegan(touch, event);
}

// True claims the touch, and since the listener swallows, nothing asked later sees it; no other
// callback is set, so it simply ends here. A touch inside the view gives false and goes on to the
// rows. In a 900 by 950 view, local (950, 100) is claimed and (450, 100) is let through.
bool DialogList::takesOutsideTouch(engine::Touch* touch) const {
    if (!DialogFrame::isShown(box_)) return false;
    const Vec2 local = scroll_->toNodeSpace(touch->getLocation());
    return !engine::Rect(0, 0, look_.viewWidth, look_.viewHeight).containsPoint(local);
}

void DialogList::clear() {
    // Goes first, while the rows still hang in the scroll view and the walk can reach their parts.
    if (scroll_) WPoolManager::getInstance()->privateChildrenObject(scroll_);
    // Rows the pool walk did not take off the list go with the list.
    for (engine::Node* row : rows_)
        if (row->getParent()) row->removeFromParent(true);
    // Emptied last: these references keep the rows alive during the loop above, even those the
    // walk has already detached.
    rows_.clear();
}

void DialogList::add(engine::Node* row) { insert(rows_.size(), row); }

// An index past the end appends: with 3 rows, index 9 becomes 3. The index decides the slot given
// by the next layout(), while the scroll view receives the row as its newest child in either case.
// A null row, or a call before build(), changes nothing.
void DialogList::insert(std::size_t index, engine::Node* row) {
    if (!row || !scroll_) return;
    rows_.insert(std::min(index, rows_.size()), row);
    scroll_->addChild(row);
}

void DialogList::remove(engine::Node* row) { rows_.eraseObject(row); }

// With 350-high rows, a minimum of 750 and a view of 950, two rows need 700 and get 950, and three
// get 1050.
float DialogList::extentFor(std::size_t count) const {
    const float view = look_.horizontal ? look_.viewWidth : look_.viewHeight;
    return std::max({static_cast<float>(count) * look_.rowSize, look_.minimumInner, view});
}

// Gives the middle of the row. Vertical slots count down from the top because y grows upwards:
// with rows of 350 in an extent of 1050, row 0 stands at 875 and row 2 at 175. A horizontal row 1
// of width 520 stands at 780.
Vec2 DialogList::slot(std::size_t k, float extent) const {
    const float offset = look_.rowSize * static_cast<float>(k) + look_.rowSize / 2;
    return look_.horizontal ? Vec2(offset, look_.rowX) : Vec2(look_.rowX, extent - offset);
}

void DialogList::layout() {
    if (!scroll_) return;
    // The same extent must size the container and place the rows, or the first vertical row would
    // miss the top edge.
    const float extent = extentFor(rows_.size());
    if (look_.horizontal) {
        scroll_->setInnerContainerSize(engine::Size(extent, look_.viewHeight));
    } else {
        scroll_->setInnerContainerSize(engine::Size(look_.viewWidth, extent));
    }
    for (std::size_t k = 0; k < rows_.size(); ++k) rows_.at(k)->setPosition(slot(k, extent));
}

// Once layout() has run, the container is at least as large as the view, so the lower bound is
// zero or negative. For 1050 in a view of 950 it is -100: a request of -250 becomes -100, which
// shows the top, and 30 becomes 0, which shows the bottom. Across the scrolling axis both bounds
// are 0.
void DialogList::setInnerPosition(const Vec2& position) {
    if (!scroll_) return;
    const engine::Size inner = scroll_->getInnerContainerSize();
    const Vec2 lowest(look_.viewWidth - inner.width, look_.viewHeight - inner.height);
    scroll_->setInnerContainerPosition(
        Vec2(std::min(0.0f, std::max(lowest.x, position.x)), std::min(0.0f, std::max(lowest.y, position.y))));
}

// Adding the container's offset turns a row's position into view space. Just that one point is
// tested, so the rectangle has to reach past the view to keep rows that are partly in sight. With
// a rectangle from y -200 to 900 and an offset of -600, a row at 500 lands on -100 and shows,
// while one at 300 lands on -300 and is hidden. Scrolling makes the result stale until the next
// call.
void DialogList::cull() {
    if (!look_.culled || !scroll_) return;
    const Vec2 offset = scroll_->getInnerContainerPosition();
    for (engine::Node* row : rows_) row->setVisible(look_.culling.containsPoint(row->getPosition() + offset));
}

// For the default position (60, 180) and a view of 900 by 950 this is (510, 655).
Vec2 DialogList::centre() const { return look_.position + Vec2(look_.viewWidth / 2, look_.viewHeight / 2); }
