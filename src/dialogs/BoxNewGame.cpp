#include "dialogs/BoxNewGame.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

BoxNewGame* BoxNewGame::create() {
    auto* box = new (std::nothrow) BoxNewGame();
    return engine::autoreleasedOrNull(box, box && box->init());
}

bool BoxNewGame::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::NewGame);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    title_ = DialogFrame::addTitle(background_, look);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    return true;
}
