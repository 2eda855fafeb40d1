#include "dialogs/BoxPokeList.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

BoxPokeList* BoxPokeList::create() {
    auto* box = new (std::nothrow) BoxPokeList();
    return engine::autoreleasedOrNull(box, box && box->init());
}

bool BoxPokeList::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::PokeList);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    title_ = DialogFrame::addTitle(background_, look);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    return true;
}
