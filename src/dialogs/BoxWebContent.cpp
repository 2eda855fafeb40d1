#include "dialogs/BoxWebContent.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "engine/director/Director.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

BoxWebContent* BoxWebContent::create() {
    auto* box = new (std::nothrow) BoxWebContent();
    return engine::autoreleasedOrNull(box, box && box->init());
}

bool BoxWebContent::init() {
    if (!engine::Node::init()) return false;
    // No panel: the web view fills the screen and the close button sits on its corner.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    closeButton_ = DialogFrame::addCallbackButton(this, "btn_close.png",
                                                  engine::Vec2(visible.width / 2 - 40, visible.height / 2 - 90),
                                                  &onClose, true, 2);
    if (closeButton_) closeButton_->setLocalZOrder(4);
    return true;
}
