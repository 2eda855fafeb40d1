// The end of a level: the clear sweep that fires the upgraded fruits left, bonus time that turns
// the moves left into upgraded fruits, the win and lose closures that fill the result box, and
// the result box's buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/label/Label.h"
#include "gameplay/BoardSupport.h"
#include "gameplay/BoardRandom.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameSceneHooks.h"
#include "gameplay/MissionPictures.h"
#include "gameplay/SkeletonEndOnce.h"
#include "state/DatabaseController.h"
#include "state/MissionController.h"
#include "state/RequestController.h"
#include "state/WHelper.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSkeleton.h"
#include "toolkit/WSprite.h"

namespace {

// Picks per converted move before the conversion is given up: a board without a convertible
// fruit must not stall bonus time.
constexpr int MAX_BONUS_PICKS = 100;
constexpr int BONUS_BATCH = 5;
constexpr float BONUS_SPACING = 0.4f;

}  // namespace

bool GameScene::clearMap() {
    std::vector<FruitSprite*> first;
    std::vector<FruitSprite*> later;
    for (int r = rows() - 1; r >= 0; --r) {
        for (int c = columns() - 1; c >= 0; --c) {
            FruitSprite* fruit = fruitAt(c, r);
            // A fruit under a cover of its own cannot fire: queueing it would only hit the cover,
            // and the sweep would find it again at every turn end.
            if (!fruit || fruit->getLevel() <= 1 || fruit->isStack() || fruit->getEffect()) continue;
            const int kind = fruit->getID();
            if (kind == 3 || kind == 5 || kind == 6) {
                first.push_back(fruit);
            } else if (kind != 8) {
                later.push_back(fruit);
            }
        }
    }
    // Kinds 3, 5 and 6 clear whole areas; the rest wait for the board they leave.
    const std::vector<FruitSprite*>& batch = first.empty() ? later : first;
    if (batch.empty()) return false;
    for (FruitSprite* fruit : batch) {
        const engine::Vec2 direction = randomAxis();
        destroyQueue.push_back(fruit);
        if (fruit->getID() == 2) continue;
        createEffect(fruit->getPostionCell(), direction, fruit->getLevel(), fruit->getID(), 1, nullptr, nullptr);
    }
    return true;
}

namespace {

// One bonus conversion: the moves label counts down, a random plain fruit becomes level 2.
void convertMove(GameScene& scene, int movesAfter) {
    if (scene.movesLabel) {
        engine::Label* label = scene.movesLabel;
        label->stopAllActions();
        const std::string text = std::to_string(movesAfter);
        label->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.25f, 1.2f), engine::CallFunc::create([label, text]() { label->setString(text); }),
            engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f), 0.3f)));
    }
    FruitSprite* chosen = nullptr;
    engine::Vec2 cell(-1.0f, -1.0f);
    for (int pick = 0; pick < MAX_BONUS_PICKS && !chosen; ++pick) {
        const std::vector<engine::Vec2> drawn = scene.getVecRandom(engine::Vec2::ZERO, 1, 0, true, false);
        if (drawn.empty()) continue;
        FruitSprite* fruit = scene.fruitAt(static_cast<int>(drawn[0].x), static_cast<int>(drawn[0].y));
        if (!fruit || fruit->isSnowEffect() || fruit->getID() == 8 || fruit->isStack() || fruit->iisDirty()) continue;
        chosen = fruit;
        cell = drawn[0];
    }
    if (chosen) {
        chosen->setLevel(2, false);
        if (chosen->getID() == 4) chosen->setListRandom(scene.getVecRandom(cell, 2 * 2 - 1, 0, false, false));
        scene.playEffect("snd_uplevel.mp3");
        const int column = static_cast<int>(cell.x);
        const int row = static_cast<int>(cell.y);
        GameScene* self = &scene;
        auto afterFlash = [self, column, row]() {
            if (FruitSprite* fruit = self->fruitAt(column, row)) fruit->activeEffectLevel(nullptr, nullptr);
        };
        WSprite* flash = scene.showEffect("effect_upgrade%d.png", 1, 7, 0.1f,
                                          chosen->getPosition() - engine::Vec2(0.0f, 25.0f), afterFlash, nullptr, true,
                                          nullptr, false, 1);
        if (flash && scene.boardNode) {
            if (flash->getParent()) flash->removeFromParent(false);
            scene.boardNode->addChild(flash, chosen->getLocalZOrder() + 1);
        }
    }
    scene.releaseBusy();
    if (scene.getBusyCount() == 0) scene.clearMap();
}

// Up to five moves converted, 0.4 s apart; the count goes down five times whatever is left.
void runBonusBatch(GameScene& scene) {
    for (int i = 0; i < BONUS_BATCH; ++i) {
        scene.movesLeft -= 1;
        const int movesAfter = scene.movesLeft;
        if (movesAfter < 0) continue;
        scene.holdBusy();
        if (i == 0) {
            convertMove(scene, movesAfter);
            continue;
        }
        GameScene* self = &scene;
        scene.runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(i) * BONUS_SPACING),
            engine::CallFunc::create([self, movesAfter]() { convertMove(*self, movesAfter); })));
    }
}

}  // namespace

void GameScene::bonusEndGame() {
    if (bonusStarted) {
        runBonusBatch(*this);
        return;
    }
    bonusStarted = true;
    engine::Node* banner = engine::Node::create();
    if (boardNode && boardNode->getParent()) banner->setPosition(boardNode->getParent()->getPosition());
    addChild(banner, 10000);
    playEffect("snd_bonus_time.mp3");
    holdBusy();
    wcustom::WSkeleton* skeleton = wcustom::WSkeleton::createWithFile("bonustime.json", "bonustime.atlas", 1.0f);
    auto afterBanner = [this, banner]() {
        WPoolManager::getInstance()->privateCleanObject(banner);
        releaseBusy();
        runBonusBatch(*this);
    };
    if (!skeleton) {
        runAction(engine::CallFunc::create(afterBanner));
        return;
    }
    banner->addChild(skeleton);
    setSkeletonEndOnce(this, skeleton, afterBanner);
    skeleton->addAnimation("bonus", false);
}

void GameScene::showWinResult() {
    GameSceneHooks& hooks = GameSceneHooks::get();
    DatabaseController* database = DatabaseController::getInstance();
    callHook(hooks.setVisibleShowHealth, true, 0.5f);
    database->addHeath();
    for (const engine::Vec2& entry : fruitStatistics) {
        const int code = static_cast<int>(entry.x);
        const int count = static_cast<int>(entry.y);
        MissionController::getInstance()->addTypePea((code - 1) % 9 + 1, (code - 1) / 9 + 1, count);
    }
    WHelper::getInstance()->actionType(ACTION_LEVEL_WON);
    callHook(hooks.setVisibleResult, true, false);
    playEffect("snd_win.mp3");
    callHook(hooks.resultShowStar, 0.5f, starsEarned, true);
    callHook(hooks.resultSetScore, resultScore / 4);
    callHook(hooks.resultSetReward, 100);
    long long progress = 0;
    long long quantity = 0;
    for (const auto& task : tasks) {
        if (!task || task->kind <= 1) continue;
        // Pieces counted past a task's quantity do not make the level more than done.
        progress += std::max(0, std::min(task->progress, task->quantity));
        quantity += task->quantity;
    }
    // A level without goal tasks has nothing left to do: it is complete.
    const int percent = quantity == 0 ? 100 : static_cast<int>(progress * 100 / quantity);
    callHook(hooks.resultSetPercent, percent);
    database->setPlayTarget(levelIndex + 2);
    callHook(hooks.resultSetCallbacks, [this]() { onWinToMap(); }, [this]() { onWinNext(); },
             [this]() { onWinReplay(); });
    RequestController::getInstance()->_getAllInformation(false);
}

namespace {

// The lost result: the goal tasks as missions, their pieces dressed, the lose page.
void fillLoseResult(GameScene& scene) {
    GameSceneHooks& hooks = GameSceneHooks::get();
    WHelper::getInstance()->actionType(ACTION_LEVEL_FAILED);
    callHook(hooks.setVisibleResult, true, false);
    std::vector<StructMission> missions;
    for (const auto& task : scene.tasks) {
        if (!task || task->kind <= 1) continue;
        StructMission mission;
        mission.name = "fruit%d";
        mission.done = task->progress;
        mission.target = task->quantity;
        mission.kind = task->kind;
        mission.id = task->type;
        missions.push_back(mission);
    }
    std::vector<FruitSprite*> pieces;
    if (hooks.resultSetMissionFailed) pieces = hooks.resultSetMissionFailed(missions);
    scene.playEffect("snd_fail.mp3");
    dressMissionPictures(pieces, missions, true, scene.unlockKinds);
    callHook(hooks.resultShowStar, 0.5f, -1, true);
}

// What every result button does first: the scene's timers end (and with them the frame loop)
// and the box goes away.
void closeResult(GameScene& scene) {
    scene.unscheduleAll();
    callHook(GameSceneHooks::get().setVisibleResult, false, false);
}

void changeSceneTo(SceneType type) {
    callHook(GameSceneHooks::get().changeScene, type);
}

void retryOrMap() {
    DatabaseController* database = DatabaseController::getInstance();
    database->getTimeCountDown();
    changeSceneTo(database->getNowHeath() > 0 ? SCENE_LEVEL : SCENE_MAP);
}

}  // namespace

void GameScene::showLoseResult() {
    DatabaseController::getInstance()->setNexting(false);
    fillLoseResult(*this);
    callHook(GameSceneHooks::get().resultSetCallbacks, [this]() { onLoseToMap(); }, nullptr,
             [this]() { onLoseRetry(); });
}

void GameScene::showLoseResultKeepTarget() {
    DatabaseController* database = DatabaseController::getInstance();
    database->setLastTarget(database->getNowTarget());
    fillLoseResult(*this);
    callHook(GameSceneHooks::get().resultSetCallbacks, [this]() { onLoseToMap2(); }, nullptr,
             [this]() { onLoseRetry2(); });
}

void GameScene::onWinToMap() {
    closeResult(*this);
    DatabaseController::getInstance()->setNexting(false);
    changeSceneTo(SCENE_MAP);
}

void GameScene::onWinNext() {
    closeResult(*this);
    DatabaseController::getInstance()->setNexting(true);
    changeSceneTo(SCENE_MAP);
}

void GameScene::onWinReplay() {
    unscheduleAll();
    DatabaseController::getInstance()->setPlayTarget(levelIndex + 1);
    callHook(GameSceneHooks::get().setVisibleResult, false, false);
    DatabaseController::getInstance()->setNexting(false);
    changeSceneTo(SCENE_LEVEL);
}

void GameScene::onLoseToMap() {
    closeResult(*this);
    changeSceneTo(SCENE_MAP);
}

void GameScene::onLoseToMap2() {
    closeResult(*this);
    changeSceneTo(SCENE_MAP);
}

void GameScene::onLoseRetry() {
    closeResult(*this);
    retryOrMap();
}

void GameScene::onLoseRetry2() {
    closeResult(*this);
    retryOrMap();
}
