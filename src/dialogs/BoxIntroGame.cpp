/*
 * Builds the panel shown before a level, with a title, a prompt, a continue button and an empty
 * node kept for the mission pictures.
 */
#include "dialogs/BoxIntroGame.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/base/Creation.h"
#include "gameplay/FruitSprite.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

BoxIntroGame* BoxIntroGame::create() {
    auto* box = new (std::nothrow) BoxIntroGame();
    return engine::autoreleasedOrNull(box, box && box->init());
}

// Defined here, where FruitSprite's full type is included, because destroying the box also
// destroys its vector of fruit references; the header only declares the class.
BoxIntroGame::~BoxIntroGame() = default;

bool BoxIntroGame::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::IntroGame);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    title_ = DialogFrame::addTitle(background_, look);
    missionNode_ = engine::Node::create();
    // A child of the box and not of the panel, so its coordinates count from the box's origin.
    addChild(missionNode_);
    if (WLabel* prompt = DialogFrame::addLabel(background_, "Collect required resources", 40, Vec2(size.x / 2, 920)))
        prompt->setColor(engine::Color3B(255, 255, 0));
    // The button gets the address of onClose, which is still empty at this point, so the owner can
    // set it after create.
    continueButton_ =
        DialogFrame::addCallbackButton(background_, "btn_continue.png", Vec2(size.x / 2, 400), &onClose, false);
    return true;
}
