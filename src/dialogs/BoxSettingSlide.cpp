#include "dialogs/BoxSettingSlide.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "engine/director/Director.h"
#include "toolkit/WSprite.h"

BoxSettingSlide* BoxSettingSlide::create() {
    auto* panel = new (std::nothrow) BoxSettingSlide();
    return engine::autoreleasedOrNull(panel, panel && panel->init());
}

bool BoxSettingSlide::init() {
    if (!engine::Node::init()) return false;
    visibleSize_ = engine::Director::getInstance()->getVisibleSize();
    panel_ = WSprite::create("img_setting_slide_bg.png");
    if (!panel_) return false;
    panel_->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    panel_->registerTouch();
    addChild(panel_);
    return true;
}

bool BoxSettingSlide::getContentShow() const { return contentShow; }
