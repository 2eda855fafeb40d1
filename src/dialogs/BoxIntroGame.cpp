#include "dialogs/BoxIntroGame.h"

#include <new>

#include "dialogs/DialogFrame.h"
#include "dialogs/MissionRow.h"
#include "engine/base/Creation.h"
#include "gameplay/FruitSprite.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

BoxIntroGame* BoxIntroGame::create() {
    auto* box = new (std::nothrow) BoxIntroGame();
    return engine::autoreleasedOrNull(box, box && box->init());
}

BoxIntroGame::~BoxIntroGame() = default;

bool BoxIntroGame::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::IntroGame);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    title_ = DialogFrame::addTitle(background_, look);
    missionNode_ = engine::Node::create();
    addChild(missionNode_);
    if (WLabel* prompt = DialogFrame::addLabel(background_, "Collect required resources", 40, Vec2(size.x / 2, 920)))
        prompt->setColor(engine::Color3B(255, 255, 0));
    continueButton_ =
        DialogFrame::addCallbackButton(background_, "btn_continue.png", Vec2(size.x / 2, 400), &onClose, false);
    return true;
}

void BoxIntroGame::setMission(std::vector<StructMission> missions) {
    WPoolManager::getInstance()->privateChildrenObject(missionNode_);
    missionNode_->removeAllChildren(true);
    listObject_.clear();
    const int n = static_cast<int>(missions.size());
    for (int i = 0; i < n; ++i) {
        const StructMission& mission = missions[static_cast<std::size_t>(i)];
        const float x = missionX(i, n);
        if (FruitSprite* body = FruitSprite::createFruitBody(mission.name)) {
            missionNode_->addChild(body, 5);
            body->setAnchorPoint(Vec2(0.5f, 0.0f));
            body->setPosition(Vec2(x, -110));
            listObject_.push_back(body);
        }
        DialogFrame::addLabel(missionNode_, std::to_string(mission.target), 70, Vec2(x, 50));
    }
}

engine::RefVector<FruitSprite> BoxIntroGame::getListObject() const { return listObject_; }
