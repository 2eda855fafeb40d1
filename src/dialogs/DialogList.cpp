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

DialogList::~DialogList() {
    if (listener_ && listener_->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->removeListener(listener_.get());
}

void DialogList::build(engine::Node* box, engine::Node* panel, const DialogListLook& look) {
    look_ = look;
    box_ = box;
    const engine::Size view(look.viewWidth, look.viewHeight);

    clip_ = WNodeCutted::create(engine::Rect(0, 0, view.width, view.height));
    clip_->setPosition(look.position);
    panel->addChild(clip_, 0);

    scroll_ = engine::ScrollView::create();
    scroll_->setDirection(look.horizontal ? engine::ScrollView::Direction::HORIZONTAL
                                          : engine::ScrollView::Direction::VERTICAL);
    scroll_->setBounceEnabled(false);
    scroll_->setClippingEnabled(false);
    scroll_->setScrollBarEnabled(false);
    scroll_->setPropagateTouchEvents(false);
    scroll_->setContentSize(view);
    scroll_->setInnerContainerSize(view);
    scroll_->setPosition(Vec2(0, 0));
    clip_->addChild(scroll_);

    // Drawn after the clip, so the dispatcher asks it before the rows (even rows that stick out
    // past the clip) and after every button the box adds later.
    outside_ = engine::Node::create();
    outside_->setPosition(look.position);
    panel->addChild(outside_, 0);
    listener_ = engine::OneByOneTouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onBegan = [this](engine::Touch* touch, engine::Event*) { return takesOutsideTouch(touch); };
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener_.get(), outside_);
}

bool DialogList::takesOutsideTouch(engine::Touch* touch) const {
    if (!DialogFrame::isShown(box_)) return false;
    const Vec2 local = scroll_->toNodeSpace(touch->getLocation());
    return !engine::Rect(0, 0, look_.viewWidth, look_.viewHeight).containsPoint(local);
}

void DialogList::clear() {
    if (scroll_) WPoolManager::getInstance()->privateChildrenObject(scroll_);
    // Rows the pool walk did not take off the list go with the list.
    for (engine::Node* row : rows_)
        if (row->getParent()) row->removeFromParent(true);
    rows_.clear();
}

void DialogList::add(engine::Node* row) { insert(rows_.size(), row); }

void DialogList::insert(std::size_t index, engine::Node* row) {
    if (!row || !scroll_) return;
    rows_.insert(std::min(index, rows_.size()), row);
    scroll_->addChild(row);
}

void DialogList::remove(engine::Node* row) { rows_.eraseObject(row); }

float DialogList::extentFor(std::size_t count) const {
    const float view = look_.horizontal ? look_.viewWidth : look_.viewHeight;
    return std::max({static_cast<float>(count) * look_.rowSize, look_.minimumInner, view});
}

Vec2 DialogList::slot(std::size_t k, float extent) const {
    const float offset = look_.rowSize * static_cast<float>(k) + look_.rowSize / 2;
    return look_.horizontal ? Vec2(offset, look_.rowX) : Vec2(look_.rowX, extent - offset);
}

void DialogList::layout() {
    if (!scroll_) return;
    const float extent = extentFor(rows_.size());
    if (look_.horizontal) {
        scroll_->setInnerContainerSize(engine::Size(extent, look_.viewHeight));
    } else {
        scroll_->setInnerContainerSize(engine::Size(look_.viewWidth, extent));
    }
    for (std::size_t k = 0; k < rows_.size(); ++k) rows_.at(k)->setPosition(slot(k, extent));
}

void DialogList::setInnerPosition(const Vec2& position) {
    if (!scroll_) return;
    const engine::Size inner = scroll_->getInnerContainerSize();
    const Vec2 lowest(look_.viewWidth - inner.width, look_.viewHeight - inner.height);
    scroll_->setInnerContainerPosition(
        Vec2(std::min(0.0f, std::max(lowest.x, position.x)), std::min(0.0f, std::max(lowest.y, position.y))));
}

void DialogList::cull() {
    if (!look_.culled || !scroll_) return;
    const Vec2 offset = scroll_->getInnerContainerPosition();
    for (engine::Node* row : rows_) row->setVisible(look_.culling.containsPoint(row->getPosition() + offset));
}

Vec2 DialogList::centre() const { return look_.position + Vec2(look_.viewWidth / 2, look_.viewHeight / 2); }
