// How overlays on cells and covers on fruits react to a hit: lose hit points, play their
// destroy frames, leave the board, or (the water tap) spray and come back.
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "gameplay/BoardSupport.h"
#include "gameplay/GameScene.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WPoolManager.h"

namespace {

// Destroy frames of map overlays by picture id 2 to 7, and of fruit covers by id 1 to 4.
constexpr int LIST_EFFECT_DESTROY_MAP[6] = {6, 6, 1, 1, 1, 1};
constexpr int LIST_EFFECT_DESTROY_FRUIT[4] = {5, 5, 7, 6};

// Child tags inside a tap overlay. hitMapOverlay looks both up by tag and carries on without the
// cap or the water when the lookup gives null.
constexpr int kTapCapTag = 1;
constexpr int kTapWaterTag = 2;

}  // namespace

// The first entry belongs to id 2, so id 3 reads index 1 and gives 6, while id 4 reads index 2 and
// gives 1. An id outside 2 to 7 gives 0, which playDestroyFrames treats as nothing to play.
int GameScene::destroyFramesOfMapEffect(int id) {
    return id >= 2 && id <= 7 ? LIST_EFFECT_DESTROY_MAP[id - 2] : 0;
}

int GameScene::destroyFramesOfFruitCover(int coverId) {
    return coverId >= 1 && coverId <= 4 ? LIST_EFFECT_DESTROY_FRUIT[coverId - 1] : 0;
}

// Plays on the sprite itself and hands `onEnd` to showEffect. With no sprite or no frames `onEnd`
// runs before this returns, so callers must finish their bookkeeping before the call.
void GameScene::playDestroyFrames(WSprite* on, const std::string& format, int id, int frames,
                                  std::function<void()> onEnd) {
    // An id outside the tables has no frames: nothing to wait for.
    if (on == nullptr || frames <= 0) {
        if (onEnd) onEnd();
        return;
    }
    // Both callers' formats still hold two places, as in ig_destroy_effect_map%d_%d.png. One
    // number is given here, for the id; the other place is left for the frame.
    const std::string name = fillNumbers(format, {id});
    const engine::Vec2 place = on->getPosition();
    // Read before showEffect changes it, or the last line would restore the wrong depth.
    const int z = on->getLocalZOrder();
    showEffect(name, 1, frames, 0.1f, place, std::move(onEnd), nullptr, false, on, false, 1);
    // The player moves its sprite to z 1000; a board piece keeps its own place and depth.
    on->setLocalZOrder(z);
}

// Type 0 loses levels and then leaves its cell, type 1 is the tap that sprays and refills, and
// other types stop once their hit points are gone. A hit that catches the bee costs the overlay
// nothing.
void GameScene::hitMapOverlay(const MapOverlayHit& hit, int) {
    CellSprite* cell = hit.cell;
    CellSprite* overlay = hit.overlay;
    if (bee != nullptr && hit.type == 0 && bee->getPostionCell() == cell->getPostionCell()) {
        overlay->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        overlay->setPosition(cell->getPosition());
        // The bee is given back now; a link to it would outlive it.
        overlay->setEffectOnthis(nullptr);
        CellSprite* caught = bee;
        // Cleared before doTask, so nothing run from there still finds the bee on the board. The
        // pool gets it last because doTask is still given the pointer.
        bee = nullptr;
        doTask(5, 1, caught, true);
        giveBackToPool(caught);
        return;
    }
    // A used-up overlay ignores hits, sound included. This also covers a tap that is waiting for
    // its refill.
    if (overlay->getHeal() < 1) {
        return;
    }
    WAudioControl::getInstance()->playEffectSound(formatName("snd_destroy_effect_map%d.mp3", hit.type), false, nullptr);
    const bool tapRunning = hit.type == 1 && overlay->getEffectRunning();
    // A negative initial level or a tap in mid-spray loses no hit point: such a hit plays the
    // sound and leaves at the check below.
    if (hit.initialLevel >= 0 && !tapRunning) {
        // Reported before the id changes, so the task sees the id that was hit.
        doTask(3, overlay->getID(), cell, true);
        overlay->setHeal(overlay->getHeal() - 1);
        if (overlay->getHeal() >= 1) {
            const int oldId = overlay->getID();
            int newId = oldId + 1;
            if (hit.type == 1) {
                newId = oldId;
                if (engine::Node* water = overlay->getChildByTag(kTapWaterTag)) {
                    water->setVisible(true);
                    water->resume();
                }
            } else {
                // The id moves on at once, so a further hit counts from the new one; the call with
                // true waits for the last frame.
                overlay->setID(newId, false);
            }
            // The file number is one below newId, while the count is looked up by newId: going
            // from id 2 to 3 plays file number 2 with 6 frames.
            playDestroyFrames(overlay, formatName("ig_destroy_effect_map%%d_%s.png", "%d"), newId - 1,
                              destroyFramesOfMapEffect(newId), [overlay, newId] { overlay->setID(newId, true); });
            delay(0.6f);
            return;
        }
    }
    if (overlay->getHeal() > 0) {
        return;
    }
    if (hit.type == 0) {
        // The cell must let go of the overlay before the pool takes it back.
        cell->addEffect(nullptr);
        cell->setStack(false);
        giveBackToPool(overlay);
        return;
    }
    if (hit.type != 1 || overlay->getEffectRunning()) {
        return;
    }
    overlay->setEffectRunning(true);
    holdBusy();
    engine::Node* cap = overlay->getChildByTag(kTapCapTag);
    // Copied out of `hit`, a reference, because the callbacks below run long after this method has
    // returned.
    const engine::Vec2 tapCell(static_cast<float>(hit.column), static_cast<float>(hit.row));
    const int initialLevel = hit.initialLevel;
    const int picture = hit.gid - 38;
    // Ends the spray. Hit points stay at 0 for another 0.75 seconds, so although the running flag
    // is already down, new hits stop at the check at the top until setHeal refills the tap.
    auto afterJump = [this, overlay, tapCell, initialLevel, picture] {
        clearDirty(tapCell);
        overlay->setEffectRunning(false);
        overlay->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.75f, 0.8f, 1.2f), engine::CallFunc::create([overlay, initialLevel, picture] {
                overlay->setHeal(initialLevel);
                overlay->setID(picture, true);
                if (engine::Node* water = overlay->getChildByTag(kTapWaterTag)) water->setVisible(false);
            }),
            engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f, 1.0f), 0.3f)));
    };
    // The squash takes 0.1 + 0.3 + 0.1 = 0.5 seconds; with the 0.75 of the cap's jump and the 0.75
    // of the stretch, the tap is refilled after 2 seconds, or 1.25 without a cap.
    overlay->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1.2f, 0.8f), engine::ScaleTo::create(0.3f, 1.25f, 0.75f),
        engine::ScaleTo::create(0.1f, 0.9f, 1.1f), engine::CallFunc::create([overlay, cap, afterJump] {
            if (cap != nullptr && cap->getParent() == overlay) {
                cap->runAction(engine::Sequence::create(engine::JumpBy::create(0.75f, engine::Vec2(0.0f, 0.0f), 70.0f, 1),
                                                        engine::CallFunc::create(afterJump)));
            } else {
                afterJump();
            }
        })));
}

// Kind 0 reaches covers of type 2 and kind 1 reaches covers of every type; other kinds and moving
// fruits are ignored.
void GameScene::hitFruitCover(FruitSprite* fruit, CellSprite* cover, int kind) {
    if (fruit->isMoving() || (kind == 0 && cover->getType() != 2) || (kind != 0 && kind != 1)) {
        return;
    }
    FruitSprite* body = fruit->lastBody();
    const std::string frames = formatName("ig_destroy_effect_fruit%%d_%s.png", "%d");
    WSprite* flash = nullptr;
    if (cover->getType() == 2) {
        CellSprite* top = fruit->getEffect();
        if (top == nullptr) {
            return;
        }
        if (!top->getEffectRunning()) {
            body->setCurrentRound(body->getCurrentRound() + 1);
            // The busy hold and the counter go up before the frames start, since the callback that
            // lowers them runs at once when the id has no frames.
            holdBusy();
            coverEffectsRunning += 1.0f;
            top->setEffectRunning(true);
            playDestroyFrames(top, frames, top->getID(), destroyFramesOfFruitCover(top->getID()), [this, top] {
                coverEffectsRunning -= 1.0f;
                releaseBusy();
                top->destroySprite(true);
                boardDirty = true;
            });
        }
    } else {
        // Other covers play on a separate sprite, so the cover can be repainted or given back
        // while the frames run.
        flash = WSprite::create("");
        if (flash != nullptr) {
            boardNode->addChild(flash);
            flash->setPosition(fruit->getPosition());
            const int count = destroyFramesOfFruitCover(cover->getID());
            if (count > 0) {
                showEffect(fillNumbers(frames, {cover->getID()}), 1, count, 0.1f, fruit->getPosition(), nullptr, nullptr,
                           true, flash, false, 1);
            } else {
                giveBackToPool(flash);
                flash = nullptr;
            }
        }
    }
    // A cover that is no longer the fruit's current one gets its frames but loses no hit point.
    if (fruit->getEffect() != cover) {
        return;
    }
    if (flash != nullptr) {
        flash->setLocalZOrder(fruit->getLocalZOrder());
    }
    WAudioControl::getInstance()->playEffectSound(formatName("snd_destroy_effect_fruit%d.mp3", cover->getType()), false,
                                                  nullptr);
    cover->setHeal(cover->getHeal() - 1);
    if (cover->getHeal() > 0) {
        // The picture of the next weaker cover; the cover keeps its id for its destroy frames.
        cover->setFrame(fillNumbers(cover->getFrameString(), {cover->getID() - 1}), true);
        return;
    }
    if (cover->getType() == 1) {
        delay(0.5f);
    }
    // Type 2 is left to the callback above, which destroys it after its last frame. Others are
    // unlinked from the fruit first and given back last.
    if (cover->getType() != 2) {
        fruit->addEffect(nullptr);
        body->removeLastFuncDestroyEffect();
        fruit->refreshHeldByCovers();
        giveBackToPool(cover);
    }
}
