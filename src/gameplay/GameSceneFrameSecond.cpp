// The second half of the level's heartbeat: the destroy queue (fire, survive, lose a cover, fly
// into the boss, or die and count), star pops, the settle (match check and gravity), the draw
// order, the end of each turn and the wait countdown.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "gameplay/FramePhases.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameSceneHooks.h"
#include "state/DatabaseController.h"
#include "state/StateHooks.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"

using engine::Vec2;

namespace {

constexpr float FLY_TO_BOSS_SPEED = 800.0f;
constexpr int TASK_FRUIT = 2;
// A limit on the tries, so that a board without a fitting fruit cannot hold up the frame; the
// creature's turn comes round again.
constexpr int RABBIT_DRAWS = 100;
const char* const UPGRADE_EFFECT = "effect_upgrade";

int ix(float v) {
    return static_cast<int>(std::lround(v));
}

void playSound(const std::string& name) {
    WAudioControl::getInstance()->playEffectSound(name, false, {});
}

// Kind 3 gives snd_happy_fruit3_1.mp3.
std::string happySound(int kind) {
    char name[64];
    std::snprintf(name, sizeof name, "snd_happy_fruit%d_%d.mp3", kind, 1);
    return name;
}

// Pass A: a queued fruit fires its special, once.
void fireQueued(GameScene& scene, FruitSprite* fruit) {
    if (!fruit->isDestroy() && !fruit->isEffect()) {
        int level = fruit->getLevel();
        const int kind = fruit->getID();
        const Vec2 direction = fruit->getDirection();
        // The direction (1, 1) stands for no single line here: a fruit of ID 1 or 3 at level 2
        // with it fires as level 4.
        if (direction == Vec2(1.0f, 1.0f) && (kind == 1 || kind == 3) && level == 2) level = 4;
        engine::RefCounted* carried = fruit->getUserObject();
        // A fruit of ID 2 needs another object to act on and does not fire when it carries none or
        // itself. A cover on the fruit holds back the special of any kind.
        if ((kind != 2 || (carried && carried != fruit)) && !fruit->getEffect()) {
            scene.createEffect(fruit->getPostionCell(), direction, level, kind, fruit->getStepEffect() + 1,
                               dynamic_cast<engine::Node*>(carried), nullptr);
        }
    }
    if (fruit->isEffect()) scene.boardMoving = true;
    FruitSprite* picture = fruit->getBody();
    // A picture with a hit reaction leaves the fruit unmarked, because in the second pass that
    // reaction takes the hit instead. For the others the mark also stops a second firing if the
    // entry stays queued.
    if (!fruit->isDestroy() && !(picture && picture->getLastFuncDestroyEffect())) fruit->setDestroy(true);
}

// A fruit that has flown into its boss at board position `bossCell`.
void arriveAtBoss(GameScene& scene, const engine::RefPtr<FruitSprite>& fruit, Vec2 bossCell) {
    // Gives back the hold that killQueued took when the flight began.
    scene.releaseBusy();
    fruit->destroy();
    fruit->setEffect(false);
    scene.deadFruits.push_back(fruit.get());
    // The boss is looked up by its cell on arrival, since it may have gone or been replaced during
    // the flight.
    engine::RefPtr<FruitSprite> boss(scene.fruitAt(ix(bossCell.x), ix(bossCell.y)));
    // Several fruits of one match fly to the same boss. The first to land sets the upgrade mark
    // and those landing after it stop here, so the boss goes up once.
    if (!boss || boss->getEffectLast() == UPGRADE_EFFECT) return;
    if (scene.guideStep == 1 && scene.newUnlockKind == boss->getID()) scene.unlockNewFruit();
    playSound(happySound(boss->getID()));
    boss->setEffectLast(UPGRADE_EFFECT);
    if (boss->getID() != 8) {
        playSound("snd_upgrade_fruit.mp3");
        WSprite* flash = scene.showEffect("effect_upgrade%d.png", 1, 7, 0.1f, Vec2(0.0f, -25.0f),
                                          [boss] {
                                              if (boss->isDestroy()) return;
                                              boss->activeEffectLevel({}, {});
                                              // Clearing the mark when the flash has played opens
                                              // the boss to its next upgrade. If the boss was
                                              // destroyed meanwhile, none of this is done.
                                              boss->setEffectLast("");
                                              boss->setListBound({});
                                              boss->setEffect(false);
                                          },
                                          nullptr, true, nullptr, false, 1);
        if (flash) boss->addChild(flash, boss->getLocalZOrder() + 1);
    }
    scene.delay(0.6f);
}

void hitNeighbours(GameScene& scene, Vec2 cell) {
    for (const Vec2& near : scene.getVecNearBy(cell)) {
        const int c = ix(near.x);
        const int r = ix(near.y);
        CellSprite* board = scene.cellAt(c, r);
        if (CellSprite* overlay = board ? board->getEffect() : nullptr) {
            // Neighbours are hit with 0, while direct hits such as those in resolveQueued and
            // runCellTimers pass 1, so a reaction can tell the two apart.
            if (auto hit = overlay->getLastFuncDestroyEffect()) hit(0);
        }
        // The fruit is read after the overlay's reaction has run, so it is the one standing there
        // now.
        if (FruitSprite* fruit = scene.fruitAt(c, r)) {
            FruitSprite* picture = fruit->getBody();
            if (auto hit = picture ? picture->getLastFuncDestroyEffect() : CellSprite::DestroyCallback()) hit(0);
        }
    }
}

// Pass B, the end of a fruit: counted where it stands, or flown into its boss.
void killQueued(GameScene& scene, const engine::RefPtr<FruitSprite>& fruit) {
    // The cell is read at the start because it is needed at the very end, after the fruit has been
    // destroyed or sent off.
    const Vec2 cell = fruit->getPostionCell();
    if (fruit->getExploreAround()) hitNeighbours(scene, cell);
    scene.showEffectDestroy(fruit.get(), fruit->getPosition(), [] {});
    scene.boardDirty = true;
    FruitSprite* boss = fruit->getFruitBoss();
    // Quantity 1 with rate 1 is worth 2: 200 points for the score and 800 for the result score. A
    // dirty fruit is removed without score, task or stars.
    const int worth = fruit->getQuantity() + fruit->getRate();
    if (!boss) {
        fruit->destroy();
        const bool clean = !fruit->iisDirty();
        if (clean) scene.doTask(TASK_FRUIT, FruitSprite::codeOf(fruit->getID(), fruit->getLevel()), fruit.get(), true);
        scene.deadFruits.push_back(fruit.get());
        if (clean && fruit->isZoom()) scene.starPops.push_back(worth);
        if (clean) {
            scene.addScore(worth * 100);
            scene.resultScore += worth * 400;
        }
    } else {
        // The hold keeps gravity and the end of the turn waiting until the fruit has landed;
        // arriveAtBoss releases it, at once when there is no picture to fly.
        scene.holdBusy();
        fruit->setDestroy(true);
        // A distance of 400 points takes 0.5 s. The fade below lasts nine tenths of that, 0.45 s,
        // so the fruit is gone from sight just before it lands.
        const float t = WSupport::countDistance(fruit->getPosition(), boss->getPosition()) / FLY_TO_BOSS_SPEED;
        scene.delay(t);
        const Vec2 bossCell = boss->getPostionCell();
        GameScene* owner = &scene;
        engine::RefPtr<FruitSprite> flying(fruit);
        if (FruitSprite* picture = fruit->getBody()) {
            picture->runAction(engine::Sequence::create(
                engine::MoveTo::create(t, boss->getPosition()),
                engine::CallFunc::create([owner, flying, bossCell] { arriveAtBoss(*owner, flying, bossCell); })));
        } else {
            arriveAtBoss(scene, flying, bossCell);
        }
        fruit->fadeTo(0.9f * t, 255, 0);
        scene.delay(t);
        // The boss takes the worth at once and not on landing, and its quantity stops at 9: 7 + 3
        // gives 9.
        boss->setQuantity(std::min(boss->getQuantity() + worth, 9), true);
    }
    fruit->setEffect(false);
    if (scene.fruitAt(ix(cell.x), ix(cell.y)) == fruit.get()) scene.fruitGrid[ix(cell.x)][ix(cell.y)] = nullptr;
}

// Pass B for one entry; true when the entry leaves the queue.
bool resolveQueued(GameScene& scene, const engine::RefPtr<FruitSprite>& fruit) {
    FruitSprite* picture = fruit->getBody();
    CellSprite* cover = fruit->getEffect();
    if (cover && cover->getType() == 2 && cover->isDestroy()) {
        // A spent cover of type 2 is taken off together with its reaction before the reaction is
        // read below, so it cannot absorb this hit as well.
        fruit->addEffect(nullptr);
        fruit->refreshHeldByCovers();
        if (picture) picture->removeLastFuncDestroyEffect();
    }
    auto reaction = picture ? picture->getLastFuncDestroyEffect() : CellSprite::DestroyCallback();
    // A fruit with a reaction takes the hit through it and leaves the queue alive, without losing
    // heal. One with no heal left leaves without being killed again.
    if (fruit->getHeal() < 1 || reaction) {
        if (reaction) {
            reaction(1);
            fruit->setListBound({});
        }
        fruit->setExploreAround(false);
        return true;
    }
    fruit->setHeal(fruit->getHeal() - 1);
    if (fruit->getHeal() > 0) {
        fruit->setLevel(fruit->getTempleLevel(), false);
        scene.refreshTomato();
        // The fruit has survived, so the mark from the first pass, the timer and the effect flag
        // are all undone. Without that it could not be hit or fire again later.
        fruit->setDestroy(false);
        fruit->setDelayDestroy(0.0f);
        fruit->setEffect(false);
        if (fruit->getID() != 8 || fruit->getTempleLevel() != 3) return true;
        scene.holdBusy();
        fruit->setEffect(true);
        GameScene* owner = &scene;
        engine::RefPtr<FruitSprite> upgraded(fruit);
        fruit->activeEffectLevel(
            [owner, upgraded] {
                // The hold is released only if one is still counted, since the count may have been
                // reset before the upgrade ends.
                if (owner->getBusyCount() > 0) owner->releaseBusy();
                upgraded->setEffect(false);
            },
            {});
        return false;
    }
    if (fruit->isBound() != 0) {
        // A bound fruit cannot die yet. The heal just taken is given back, 0 becoming 1 again, and
        // the entry stays queued to be tried in the next frame.
        fruit->setHeal(fruit->getHeal() + 1);
        return false;
    }
    killQueued(scene, fruit);
    return true;
}

// The rabbit comes out under a clean fruit that a fruit task asks for; with no fruit task there
// is nothing to draw from and no rabbit comes.
void chooseRabbitSpot(GameScene& scene) {
    std::vector<int> codes;
    for (const auto& task : scene.tasks) {
        if (task->kind == TASK_FRUIT) codes.push_back(task->type);
    }
    if (codes.empty()) return;
    auto& random = engine::Random::shared();
    for (int draw = 0; draw < RABBIT_DRAWS; ++draw) {
        const int code = codes[random.uniformInt(0, static_cast<int>(codes.size()) - 1)];
        // This draw only tests that a fitting fruit exists; the spot comes from the second draw.
        if (scene.getVecRandom(Vec2::ZERO, 1, code, true, true).empty()) continue;
        const std::vector<Vec2> second = scene.getVecRandom(Vec2::ZERO, 1, code, true, true);
        if (second.empty() || code > 7) continue;
        const Vec2 spot = second.front();
        if (spot == Vec2(-1.0f, -1.0f)) continue;
        FruitSprite* fruit = scene.fruitAt(ix(spot.x), ix(spot.y));
        if (!fruit || fruit->getID() == 8 || fruit->iisDirty()) continue;
        scene.showRabbit(spot);
        return;
    }
}

void sendRabbitDown(GameScene& scene) {
    engine::RefPtr<CellSprite> rabbit(scene.rabbit);
    // The scene lets go of the rabbit at once, so creatureTurn does not send it down again in the
    // next frame, while the local reference keeps it for the animation.
    scene.rabbit = nullptr;
    rabbit->setRunningEffect(true);
    rabbit->stopAllActions();
    scene.showEffect("ig_rabbit_down%d.png", 1, 3, 0.1f, rabbit->getPosition(), {}, nullptr, false, rabbit.get(),
                     false, 1);
    GameScene* owner = &scene;
    rabbit->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.4f, Vec2(0.0f, -scene.cellSize.height)), engine::CallFunc::create([owner, rabbit] {
            if (auto* hole = dynamic_cast<WSprite*>(rabbit->getUserObject())) {
                owner->showEffect("ig_hole_rabbit%d.png", 6, 1, 0.05f, hole->getPosition(), {}, nullptr, true, hole,
                                  false, 1);
            }
            // The cell is read before the rabbit goes back to the pool. It is then freed, and the
            // board made dirty so that fruits are checked and can fall there.
            const Vec2 at = rabbit->getPostionCell();
            WPoolManager::getInstance()->privateCleanObject(rabbit.get());
            if (CellSprite* cell = owner->cellAt(ix(at.x), ix(at.y))) cell->setStack(false);
            owner->boardDirty = true;
        })));
}

void creatureTurn(GameScene& scene) {
    const int g = scene.guideStep;
    // The rabbit comes on odd steps and leaves on even ones. The bee comes when the step divides
    // by 4 and leaves one step later, so at 4 and 5, then at 8 and 9.
    if (scene.creatureKind == 1) {
        if (g % 2 != 0 && !scene.rabbit) {
            chooseRabbitSpot(scene);
        } else if (g % 2 == 0 && scene.rabbit) {
            sendRabbitDown(scene);
        }
    } else if (scene.creatureKind == 2) {
        if (g % 4 == 0) {
            if (!scene.bee) scene.showBee();
        } else if (g % 4 == 1) {
            scene.leaveBee();
        }
    }
}

void startHelpCurtainLater(GameScene& scene) {
    // The frame update stops for the 1 s pause and is scheduled again right after the curtain
    // starts. The hold taken here is released by runCurtain when the window is fully open.
    scene.unschedule(GameScene::UPDATE_GAME_KEY);
    scene.holdBusy();
    GameScene* owner = &scene;
    scene.runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([owner] {
                                                 owner->startCurtain();
                                                 owner->schedule([owner](float dt) { owner->updateGame(dt); }, 0.0f,
                                                                 GameScene::UPDATE_GAME_KEY);
                                             })));
}

void continuePlay(GameScene& scene, float dt) {
    if (!scene.guideShown) {
        const bool guided = scene.guideStep >= 0 && scene.guideStep < 2 && !scene.guideFocus[scene.guideStep].empty();
        if (guided) {
            scene.guideShown = true;
            scene.focusMap(scene.guideFocus[scene.guideStep]);
        } else if (scene.helpMode) {
            startHelpCurtainLater(scene);
        } else {
            creatureTurn(scene);
        }
    }
    if (!scene.inputReady) scene.findWay(false);
    if (scene.idleTimer > 0.0f && !scene.hintShown) scene.idleTimer -= dt;
    // The round is counted once per turn, when the idle timer has come down to 2.5 s.
    // applyOverlayRules compares pictures with this stamp.
    if (scene.idleTimer <= 2.5f && scene.inputReady && !scene.roundCounted) {
        ++scene.roundStamp;
        scene.roundCounted = true;
    }
    // The hint comes when the idle time has run out, and from step 3 on.
    if (scene.idleTimer <= 0.0f && !scene.hintShown && scene.guideStep > 2) scene.findWay(true);
}

void finishLevel(GameScene& scene, bool done) {
    scene.clearSuggest();
    scene.levelOver = true;
    // This function is entered again each frame while the board rests. Clearing the map comes
    // first, then the bonus for moves left, and the result only when neither has anything to do.
    if (scene.clearMap()) return;
    if (scene.movesLeft > 0) {
        scene.bonusEndGame();
        return;
    }
    if (!done && scene.movesLeft != 0) return;
    // The result waits while an earlier result box is still up, and is asked for once.
    if (hookIsResultBoxShown() || scene.resultShown != 0) return;
    // Set before the hook is called, so that later frames cannot ask a second time. It also stops
    // the wait countdown in updateGame.
    scene.resultShown = 1;
    // The callbacks may run later, so they hold the scene by reference.
    engine::RefPtr<GameScene> owner(&scene);
    const auto& gate = GameSceneHooks::get().processShowResult;
    if (done) {
        callHook(gate, true, [owner] { owner->showWinResult(); }, [owner] { owner->showLoseResult(); }, true);
    } else {
        DatabaseController::getInstance()->setNexting(false);
        callHook(gate, false, GameSceneHooks::Callback(), [owner] { owner->showLoseResultKeepTarget(); }, true);
    }
}

}  // namespace

namespace frame_phases {

void runDestroyQueue(GameScene& scene) {
    // All entries fire before the first is resolved, so the specials start while the queued fruits
    // still stand in their cells.
    for (size_t i = scene.destroyQueue.size(); i-- > 0;) {
        if (FruitSprite* fruit = scene.destroyQueue.at(i)) fireQueued(scene, fruit);
    }
    for (size_t i = scene.destroyQueue.size(); i-- > 0;) {
        // Resolving may take the fruit off the board and out of the queue; this reference keeps it
        // until both are done.
        engine::RefPtr<FruitSprite> fruit(scene.destroyQueue.at(i));
        if (!fruit) continue;
        // Hit reactions may change the queue; the entry is taken off where it stands now.
        if (resolveQueued(scene, fruit)) {
            const long at = scene.destroyQueue.indexOf(fruit.get());
            if (at >= 0) scene.destroyQueue.erase(static_cast<size_t>(at));
        }
    }
}

void popStarsAndSettleTimer(GameScene& scene, float dt) {
    if (scene.starPopTimer > 0.0f) scene.starPopTimer -= dt;
    // One value is paid out at a time, oldest first, with 0.2 s between them, so the stars of a
    // large match appear one after another.
    if (scene.starPopTimer <= 0.0f && !scene.starPops.empty()) {
        const int value = scene.starPops.front();
        scene.starPops.erase(scene.starPops.begin());
        scene.addStarScore(value);
        scene.starPopTimer = 0.2f;
    }
    if (scene.settleTimer > 0.0f) scene.settleTimer -= dt;
}

int settle(GameScene& scene) {
    if (scene.boardMoving && scene.touchMark) scene.touchMark->setVisible(false);
    int found = 1;
    const bool quiet = !scene.boardMoving && scene.coverEffectsRunning == 0.0f && scene.settleTimer <= 0.0f &&
                       (scene.boardDirty || scene.boardFalling);
    // Without a finished swap the check waits until nothing moves, no cover effect runs and the
    // settle timer is out, and then runs only if the board changed. A finished swap is checked at
    // once.
    if (quiet || !scene.swapCells.empty()) {
        // The tomato preview closes as a touch end closes it.
        if (scene.tomatoMapShown) scene.onTouchEndeds(nullptr, nullptr);
        scene.tomatoMapShown = false;
        found = scene.checkAllMap() ? 1 : 0;
        if (found == 0) {
            scene.boardStable = true;
        } else {
            scene.boardDirty = true;
            scene.boardStable = false;
        }
    }
    if (scene.getBusyCount() == 0 && scene.coverEffectsRunning == 0.0f && scene.delayTime == 0.0f &&
        (scene.boardDirty || scene.boardFalling)) {
        // The flag is cleared before gravity and set again if something fell. Falls and checks
        // therefore follow each other until a pass moves nothing.
        scene.boardDirty = false;
        if (scene.resortMap()) {
            scene.boardFalling = true;
            scene.boardDirty = true;
            scene.boardMoving = true;
        }
    }
    return found;
}

void setDrawOrder(GameScene& scene) {
    if (scene.tomatoMapShown) return;
    int z = 0;
    for (int row = 0; row < scene.rows(); ++row) {
        for (int column = 0; column < scene.columns(); ++column) {
            FruitSprite* fruit = scene.fruitAt(column, row);
            CellSprite* cell = scene.cellAt(column, row);
            if (fruit) fruit->setIndexCheck(scene.frameStamp);
            if (!fruit || fruit->isMoving() || fruit->isEffect()) {
                CellSprite* overlay = cell ? cell->getEffect() : nullptr;
                if (!overlay) continue;
                if (overlay->getType() == 1) {
                    // Overlays of type 1 take numbers from the same run as the fruits, so they are
                    // layered with them by row. Other overlays get 100 or 500 and stay below,
                    // except those with ID 5 to 7, which keep their order.
                    overlay->setLocalZOrder(1000 + z);
                    ++z;
                } else if (!overlay->getEffectOnthis()) {
                    const int id = overlay->getID();
                    if (id < 5 || id > 7) {
                        overlay->setLocalZOrder(overlay->getType() == 2 || overlay->getType() == 8 ? 100 : 500);
                    }
                }
                continue;
            }
            if (cell && cell->getID() == 3) fruit->setRate(1);
            fruit->setLocalZOrder(1000 + z);
            // The picture lies one below its own fruit: with z at 5 the fruit gets 1005 and the
            // picture 1004. Later cells get higher numbers, so lower rows are drawn over upper
            // ones.
            if (FruitSprite* picture = fruit->getBody()) picture->setLocalZOrder(999 + z);
            ++z;
        }
    }
}

void endTurn(GameScene& scene, float dt, int found) {
    // Falling ends only with a check that found nothing on a board that is no longer dirty, not
    // merely with fruits at rest.
    if (!scene.boardDirty && found == 0) scene.boardFalling = false;
    const bool turnOver = !scene.boardFalling && !scene.boardDirty && !scene.boardMoving && scene.boardStable &&
                          scene.getBusyCount() == 0 && scene.delayTime == 0.0f;
    if (!turnOver) return;
    const bool done = scene.checkComplete();
    // Play goes on while a task is open and moves are left, while task flights are under way, and
    // in help mode, which therefore never reaches the level's end here.
    if ((!done && scene.movesLeft != 0) || scene.taskFlights != 0 || scene.helpMode) {
        continuePlay(scene, dt);
    } else {
        finishLevel(scene, done);
    }
}

void countDownDelay(GameScene& scene, float dt) {
    if (scene.delayTime <= 0.0f) return;
    scene.delayTime -= dt;
    // Set to exactly 0, because settle and endTurn test for equality: 0.01 less a frame of 0.016
    // would leave -0.006 and block them.
    if (scene.delayTime < 0.0f) scene.delayTime = 0.0f;
}

}  // namespace frame_phases
