/*
 * Builds the settings panel with its picture, chicken, home button and close button, and leaves
 * the sound and music controls to switches_. The switches are refreshed at the end of init() and
 * again on each show, so they pick up volumes that changed while the box was hidden.
 */
#include "dialogs/BoxSetting.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSkeleton.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

BoxSetting* BoxSetting::create() {
    auto* box = new (std::nothrow) BoxSetting();
    return engine::autoreleasedOrNull(box, box && box->init());
}

bool BoxSetting::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::Setting);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    DialogFrame::addPicture(background_, "img_setting_symbol.png", Vec2(280, 350));
    chicken_ = SkeletonAnimationCustom::createWithName("ske/animal_chicken");
    // The chicken is decoration: if it can't be loaded the box is still usable, whereas a missing
    // panel fails init().
    if (chicken_) {
        chicken_->setPosition(Vec2(size.x - 260, 100));
        chicken_->addAnimation("nhun_nhay", true);
        background_->addChild(chicken_, 5);
    }
    switches_.build(background_, Vec2(600, 1050), Vec2(750, 880));
    title_ = DialogFrame::addTitle(background_, look);
    // Passing the address of onHome lets the owner assign the callback after create().
    homeButton_ = DialogFrame::addCallbackButton(background_, "btn_setting_home.png", Vec2(size.x / 2, 650), &onHome,
                                                 false);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    switches_.refresh();
    return true;
}

void BoxSetting::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (visible) switches_.refresh();
}

void BoxSetting::updateState(WButtonSprite* button, const int& which) { switches_.updateState(button, which); }
