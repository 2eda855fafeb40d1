/*
 * Stores one function per hook in the struct it is given, so a caller can drive the boxes through
 * that struct. The functions capture nothing: a box pointer is read from the TopLayer singleton at
 * the moment of the call, so hooks may be installed before the boxes exist. Mission hooks fill the
 * box first and then hand back its pictures; callback hooks move their arguments into the box's
 * fields, replacing what was there.
 */
#include "dialogs/DialogHooks.h"

#include <utility>

#include "dialogs/BoxBoosterItems.h"
#include "dialogs/BoxIntroGame.h"
#include "dialogs/BoxPauseGame.h"
#include "dialogs/BoxResult.h"
#include "dialogs/ItemHelp.h"
#include "gameplay/FruitSprite.h"
#include "gameplay/GameSceneHooks.h"
#include "scenes/TopLayer.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

namespace {

// Copies bare pointers in list order and takes no reference of its own. The result is usable only
// as long as something else, here the box's own list, retains the sprites.
std::vector<FruitSprite*> plain(const engine::RefVector<FruitSprite>& pictures) {
    std::vector<FruitSprite*> out;
    for (FruitSprite* picture : pictures) out.push_back(picture);
    return out;
}

// May be null, so callers test it before use; the TopLayer instance itself is used untested.
BoxResult* result() { return TopLayer::getInstance()->boxResult; }

// A help level's mission panel: the mission's row with only its texts, its icon dead.
engine::Node* missionPanel(const StructHelp* mission) {
    ItemHelp* row = ItemHelp::create(ItemHelp::kInLevel);
    if (!row) return nullptr;
    // With a null mission the row is still returned, just as create() left it.
    if (mission) row->setMissionInformation(*mission, true);
    // The casts give the braced list one element type. Parts are hidden, not removed, so the row's
    // own pointers to them stay valid.
    for (engine::Node* part : {static_cast<engine::Node*>(row->viewTaskPicture),
                               static_cast<engine::Node*>(row->rewardLabel), static_cast<engine::Node*>(row->giftLabel),
                               static_cast<engine::Node*>(row->leftLabel), static_cast<engine::Node*>(row->beanIcon)})
        if (part) part->setVisible(false);
    // The icon button is not among the hidden parts: it stays on show and loses just its touch
    // handling.
    if (row->iconButton) row->iconButton->unregisterTouch();
    return row;
}

}  // namespace

void installDialogHooks(GameSceneHooks& hooks) {
    // The pictures stay listed (and retained) by their box until its next fill.
    hooks.introSetMission = [](const std::vector<StructMission>& missions) {
        BoxIntroGame* box = TopLayer::getInstance()->boxIntroGame;
        if (!box) return std::vector<FruitSprite*>();
        // Must come before getListObject(), whose pictures belong to the missions set here.
        box->setMission(missions);
        return plain(box->getListObject());
    };
    hooks.setPauseCallbacks = [](GameSceneHooks::Callback onResume, GameSceneHooks::Callback onQuit) {
        BoxPauseGame* box = TopLayer::getInstance()->boxPauseGame;
        if (!box) return;
        box->onClose = std::move(onResume);
        box->onQuit = std::move(onQuit);
    };
    hooks.resultShowStar = [](float delay, int stars, bool animate) {
        if (BoxResult* box = result()) box->showStar(delay, stars, animate);
    };
    hooks.resultSetScore = [](int score) {
        if (BoxResult* box = result()) box->setScore(score);
    };
    hooks.resultSetReward = [](int reward) {
        if (BoxResult* box = result()) box->setReward(reward);
    };
    hooks.resultSetPercent = [](int percent) {
        if (BoxResult* box = result()) box->setPercent(percent);
    };
    hooks.resultSetMissionFailed = [](const std::vector<StructMission>& missions) {
        BoxResult* box = result();
        if (!box) return std::vector<FruitSprite*>();
        box->setMissionFailed(missions);
        return plain(box->getMissionPictures());
    };
    hooks.resultSetCallbacks = [](GameSceneHooks::Callback onClose, GameSceneHooks::Callback onNext,
                                  GameSceneHooks::Callback onRetry) {
        BoxResult* box = result();
        if (!box) return;
        box->onClose = std::move(onClose);
        box->onNext = std::move(onNext);
        box->onRetry = std::move(onRetry);
    };
    // The level shows the shop through the top bar first, so the box exists by then.
    hooks.boosterShopSetType = [](ItemType type) {
        if (BoxBoosterItems* box = TopLayer::getInstance()->boxBoosterItems) box->setTypeItemBuy(type);
    };
    hooks.boosterShopSetCallbacks = [](GameSceneHooks::Callback onAfterBuy, GameSceneHooks::Callback onAfterClose) {
        BoxBoosterItems* box = TopLayer::getInstance()->boxBoosterItems;
        if (!box) return;
        box->onAfterBuy = std::move(onAfterBuy);
        box->onAfterClose = std::move(onAfterClose);
    };
    // The row comes back without a parent, or as null when it could not be created; placing it is
    // up to the caller.
    hooks.makeHelpRow = missionPanel;
}
