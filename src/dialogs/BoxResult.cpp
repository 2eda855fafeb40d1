#include "dialogs/BoxResult.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "gameplay/FruitSprite.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

BoxResult* BoxResult::create() {
    auto* box = new (std::nothrow) BoxResult();
    BoxResult* made = engine::autoreleasedOrNull(box, box && box->init());
    if (made) made->setVisible(true);
    return made;
}

BoxResult::~BoxResult() = default;

bool BoxResult::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::Result);
    winPage_ = engine::Node::create();
    losePage_ = engine::Node::create();
    addChild(winPage_);
    addChild(losePage_);
    winBackground_ = DialogFrame::addPanel(winPage_, look);
    if (!winBackground_) return false;
    DialogFrame::addTitle(winBackground_, look);
    closeButton_ = DialogFrame::addCloseButton(winBackground_, look, &onClose);
    DialogLook lose = look;
    lose.background = "img_lose_bg.png";
    lose.titleImage = "txt_result_lose.png";
    loseBackground_ = DialogFrame::addPanel(losePage_, lose);
    if (!loseBackground_) return false;
    DialogFrame::addTitle(loseBackground_, lose);
    loseCloseButton_ = DialogFrame::addCloseButton(loseBackground_, lose, &onClose);
    losePage_->setVisible(false);
    return true;
}
