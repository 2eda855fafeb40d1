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

void DialogList::add(engine::Node* row) {
    if (!row || !scroll_) return;
    rows_.push_back(row);
    scroll_->addChild(row);
}

void DialogList::layout() {
    if (!scroll_) return;
    const float count = static_cast<float>(rows_.size());
    const float extent = std::max(count * look_.rowSize, look_.minimumInner);
    if (look_.horizontal) {
        scroll_->setInnerContainerSize(engine::Size(extent, look_.viewHeight));
    } else {
        scroll_->setInnerContainerSize(engine::Size(look_.viewWidth, extent));
    }
    // The container never shrinks below the view, so the slots use its real size.
    const engine::Size inner = scroll_->getInnerContainerSize();
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const float slot = look_.rowSize * static_cast<float>(k);
        if (look_.horizontal) {
            rows_.at(k)->setPosition(Vec2(slot + look_.rowSize / 2, look_.rowX));
        } else {
            rows_.at(k)->setPosition(Vec2(look_.rowX, inner.height - slot - look_.rowSize / 2));
        }
    }
}

void DialogList::cull() {
    if (!look_.culled || !scroll_) return;
    const Vec2 offset = scroll_->getInnerContainerPosition();
    for (engine::Node* row : rows_) row->setVisible(look_.culling.containsPoint(row->getPosition() + offset));
}

Vec2 DialogList::centre() const { return look_.position + Vec2(look_.viewWidth / 2, look_.viewHeight / 2); }
