/*
 * Builds the level box's base, a panel with a placeholder title, a play button and a close button,
 * and switches it visible as soon as creation succeeds.
 */
#include "dialogs/BoxMissionMap.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "gameplay/FruitSprite.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

BoxMissionMap* BoxMissionMap::create() {
    auto* box = new (std::nothrow) BoxMissionMap();
    BoxMissionMap* made = engine::autoreleasedOrNull(box, box && box->init());
    // Showing comes after init(), so the work done on show meets a finished panel; a failed box is
    // not touched.
    if (made) made->setVisible(true);
    return made;
}

// Defined here because the header only forward-declares FruitSprite, while listObject holds
// references to such objects and needs the full type to release them.
BoxMissionMap::~BoxMissionMap() = default;

bool BoxMissionMap::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::MissionMap);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    titleLabel_ = DialogFrame::addLabel(background_, "LEVEL 1", 90, Vec2(size.x / 2, size.y - 115));
    playButton_ = DialogFrame::addCallbackButton(background_, "btn_play.png", Vec2(size.x / 2, 85), &onPlay, false);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    return true;
}
