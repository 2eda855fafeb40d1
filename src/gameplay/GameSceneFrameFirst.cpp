// The first half of the level's heartbeat: the board curtain, the frame stamp and river waves,
// freeing spent effect sprites, travelling spinners, and the per-cell update (hole transit,
// effects meeting fruits, pictures catching up, falling and landing, the river sweep, the overlay
// rules and the fruits' and cells' timers). The second half is in GameSceneFrameSecond.cpp.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/base/Value.h"
#include "engine/math/Rect.h"
#include "engine/tilemap/TmxMap.h"
#include "gameplay/FramePhases.h"
#include "gameplay/GameScene.h"
#include "toolkit/WNodeCutted.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WProgressTimer.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"

using engine::Vec2;

namespace {

// With a frame of 1/60 s a falling fruit gains 40 points per second each frame. The step is worked
// out from the speed before the gain, so a fruit starting at rest does not move in its first
// falling frame.
constexpr float FALL_GAIN = 2400.0f;       // points per second per second
constexpr float CATCH_UP_SPEED = 800.0f;   // points per second
constexpr float CURTAIN_SECONDS = 0.4f;    // to close, and again to open
constexpr float CURTAIN_MARGIN = 150.0f;   // the clip window's height beyond the rows
constexpr int REUSABLE_PICTURE_TAG = 123;  // obtainEffectGame's pictures
constexpr int OVERLAY_SNOW = 2;
constexpr int OVERLAY_DIRT = 8;
constexpr int COVER_SNOW_ID = 4;
constexpr int DIRT_COVER_ID = 125;

// Board positions travel as floats in a Vec2, so they are rounded and not cut off: 2.9999 gives 3,
// where a plain cast would give 2, and -1 stays -1.
int ix(float v) {
    return static_cast<int>(std::lround(v));
}

// The height of the fully open clip window. Nine rows of 80 points give 720 + 150 = 870;
// runCurtain uses it both as the end of the opening and to derive the curtain's speed.
float clipFullHeight(const GameScene& scene) {
    return scene.rows() * scene.cellSize.height + CURTAIN_MARGIN;
}

// Light 1 rides on the lower edge of the clip window and light 2 on the upper, by the tags
// startCurtain gives them. A missing curtain or light is passed over, and the window still moves
// without it.
void placeLights(GameScene& scene, const engine::Rect& rect, bool fadeAfter) {
    if (!scene.curtain) return;
    for (int i = 1; i <= 2; ++i) {
        engine::Node* light = scene.curtain->getChildByTag(i);
        if (!light) continue;
        light->setPositionY(i == 1 ? rect.getMinY() : rect.getMaxY());
        if (fadeAfter) {
            light->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::FadeOut::create(0.2f)));
        }
    }
}

// A wave picture on the board at `point`, given back to its pool when it has played.
void playWave(GameScene& scene, Vec2 point) {
    WSprite* wave = WSprite::create("");
    if (!wave || !scene.boardNode) return;
    scene.boardNode->addChild(wave);
    scene.showEffect("ig_wave_water%d.png", 1, 6, 0.1f, point, {}, nullptr, true, wave, false, 1);
    wave->setLocalZOrder(99);
}

// Picks a random river cell and a random point inside it. It runs from a delayed action, so the
// river list is tested again here: it may have become empty since the wave was planned.
void makeRiverWave(GameScene& scene) {
    if (scene.riverCells.empty()) return;
    auto& random = engine::Random::shared();
    CellSprite* river = scene.riverCells[random.uniformInt(0, static_cast<int>(scene.riverCells.size()) - 1)];
    if (!river) return;
    // At least 1, so that the range 0 to w - 1 below is never empty. A cell 80 points wide gives
    // offsets from 0 to 79, measured from the cell's lower left corner.
    const int w = std::max(1, static_cast<int>(scene.cellSize.width));
    const int h = std::max(1, static_cast<int>(scene.cellSize.height));
    const Vec2 corner = river->getPosition() - Vec2(scene.cellSize.width / 2, scene.cellSize.height / 2);
    const Vec2 point = corner + Vec2(static_cast<float>(random.uniformInt(0, w - 1)),
                                     static_cast<float>(random.uniformInt(0, h - 1)));
    playWave(scene, point);
}

// The percentage of a progress picture `distance` points long; 0 for a picture without height.
float percentOfHeight(const WProgressTimer* timer, float distance) {
    const float height = timer ? timer->getContentSize().height : 0.0f;
    // A distance of 120 on a picture 480 high gives 25. Nothing is clamped here, so a distance
    // longer than the picture gives more than 100.
    return height > 0.0f ? distance * 100.0f / height : 0.0f;
}

// Gives null both for a null object and for one that is no node, so callers need a single test
// before they use the position.
engine::Node* asNode(engine::RefCounted* object) {
    return dynamic_cast<engine::Node*>(object);
}

// A spinner that has run out of recorded cells: its trail back to the pool, the sprites it
// carried for its start and its end marked for freeing, then its own end.
void finishSpinner(EffectSprite* spinner) {
    if (auto* trail = dynamic_cast<WProgressTimer*>(spinner->getUserObject())) {
        // The local reference keeps the trail alive between leaving the spinner and reaching the
        // pool, even if the spinner held the last other one.
        engine::RefPtr<WProgressTimer> keep(trail);
        spinner->setUserObject(nullptr);
        WPoolManager::getInstance()->privateCleanObject(trail);
    }
    if (auto* start = dynamic_cast<EffectSprite*>(spinner->getDataObject())) {
        // This only sets the mark. freeSpentEffects hands a marked sprite to the pool when it
        // finds it in effectsToFree, so nothing is released in the middle of the walk over the
        // active effects.
        start->setDestroy(true);
        spinner->setDataObject(nullptr);
    }
    if (auto* end = dynamic_cast<EffectSprite*>(spinner->getDataObjectEnd())) end->setDestroy(true);
    spinner->endActiveEffect();
    spinner->endEffect();
}

// Whether a recorded cell is something a spinner hits: a fruit, or a cover of type 0 or 1.
bool isSpinnerTarget(const GameScene& scene, Vec2 cell) {
    const int c = ix(cell.x);
    const int r = ix(cell.y);
    // Tested first, so that a recorded cell outside the board counts as no target and the lookups
    // below work with valid indexes.
    if (!scene.isOnBoard(c, r)) return false;
    if (scene.fruitAt(c, r)) return true;
    CellSprite* board = scene.cellAt(c, r);
    CellSprite* overlay = board ? board->getEffect() : nullptr;
    return overlay && (overlay->getType() == 0 || overlay->getType() == 1);
}

// One call makes at most one hit, and moveTravellingEffects spaces the calls 0.1 s apart. The
// recorded cells are used up from the front: with an empty cell, a fruit, an empty cell and a
// fruit, the first call drops one, hits the second, drops the third and aims the trail at the
// fourth; the next call hits that one.
void stepArrivedSpinner(GameScene& scene, EffectSprite* spinner) {
    // 1. The next target among the recorded cells.
    Vec2 target = spinner->getObjectPos(0);
    while (true) {
        // The position (-1, -1) is read as the end of the recorded cells, here and in the loop
        // further down.
        if (target == Vec2(-1.0f, -1.0f)) {
            finishSpinner(spinner);
            return;
        }
        if (isSpinnerTarget(scene, target)) break;
        spinner->deleteObjectEffect(0);
        target = spinner->getObjectPos(0);
    }
    // 2. The hit, except on the last cell of a spinner that handed on to chained ones.
    if (!(spinner->isContinue() && spinner->countObjectEffectPost() <= 1)) {
        const int c = ix(target.x);
        const int r = ix(target.y);
        if (FruitSprite* fruit = scene.fruitAt(c, r)) {
            // Clearing the effect flag lets fireQueued start this fruit's own special later, since
            // it fires only fruits whose flag is off.
            fruit->setEffect(false);
            const Vec2 d = spinner->getDirection();
            // The direction is turned by a right angle, so a special hit by the spinner fires
            // across its path: (1, 0) becomes (0, 1), and (0, -1) becomes (1, 0). fireQueued
            // passes this direction on to createEffect.
            fruit->setDirection(Vec2(std::fabs(d.y), std::fabs(d.x)));
            const bool shielded = fruit->getID() == 9 || (fruit->getID() == 2 && fruit->getLevel() > 1);
            // The fruit is not destroyed here. runFruitTimers counts the 0.05 s down and then puts
            // it in the destroy queue, so it ends by the same road as other fruits. A shielded
            // fruit gets the new direction but no timer.
            if (!shielded) fruit->setDelayDestroy(0.05f);
        } else if (CellSprite* overlay = scene.cellAt(c, r)->getEffect()) {
            // isSpinnerTarget accepted this cell although it holds no fruit, so both the cell and
            // its overlay exist at this point.
            if (auto hit = overlay->getLastFuncDestroyEffect()) hit(1);
        }
    }
    // 3. On to the next cell holding a fruit; the hit cell is done with.
    spinner->deleteObjectEffect(0);
    FruitSprite* next = nullptr;
    while (!next) {
        const Vec2 cell = spinner->getObjectPos(0);
        // With no fruit ahead the spinner is left as it is. Its next call finds the empty list at
        // the top and finishes it, so the last hit stays on screen for one more interval.
        if (cell == Vec2(-1.0f, -1.0f)) return;
        next = scene.fruitAt(ix(cell.x), ix(cell.y));
        if (!next) spinner->deleteObjectEffect(0);
    }
    auto* trail = dynamic_cast<WProgressTimer*>(spinner->getUserObject());
    if (!trail) return;
    const float distance = WSupport::countDistance(spinner->getPosition(), next->getPosition());
    // The trail is cut to the length between the spinner and the next fruit, and the start sprite
    // is then put at the far end of that length along the trail's rotation.
    trail->setPercentage(percentOfHeight(trail, distance));
    if (engine::Node* start = asNode(spinner->getDataObject())) {
        start->setPosition(WSupport::getPointInCircle(trail->getPosition(), distance, trail->getRotation()));
    }
}

// 4a: a fruit travelling through the entrance at `cell`.
void moveThroughHole(GameScene& scene, Vec2 cell, float dt) {
    CellSprite* entrance = scene.getHole(cell, 1);
    auto* fruit = entrance ? dynamic_cast<FruitSprite*>(entrance->getUserObject()) : nullptr;
    if (!fruit) return;
    // The fruit is handed from the entrance to the exit below, and the entrance lets go first.
    // This reference carries it across the gap.
    engine::RefPtr<FruitSprite> keep(fruit);
    // The step uses the old speed and the gain counts from the next frame, as in moveFruit. At 480
    // points per second and 1/60 s the fruit moves 8 points and its speed becomes 520.
    const float step = dt * fruit->getSpeed();
    fruit->setSpeed(fruit->getSpeed() + FALL_GAIN * dt);
    // The point one cell below the entrance; y grows upwards here, while row numbers grow
    // downwards. The fruit has to sink this far before it changes over to the exit.
    const Vec2 target = entrance->getPosition() + Vec2(0.0f, -scene.cellSize.height);
    if (WSupport::countDistance(fruit->getPosition(), target) >= step) {
        fruit->setPosition(frame_phases::stepTowards(fruit->getPosition(), target, step));
    } else if (CellSprite* exit = entrance->getObject()) {
        entrance->setUserObject(nullptr);
        entrance->setHole(false);
        exit->setUserObject(fruit);
        // It comes out one cell above the exit, so it is seen falling into it. With cells 80 high
        // and an exit at y 300 it starts from 380, and it keeps the speed it had gained.
        fruit->setPosition(exit->getPosition() + Vec2(0.0f, scene.cellSize.height));
    }
    // A fruit in a hole has its picture set straight onto it, without the catching up that
    // moveFruit does.
    if (FruitSprite* body = fruit->getBody()) body->setPosition(fruit->getPosition());
}

bool hasRecordedCell(const EffectSprite* effect, Vec2 cell) {
    for (int i = 0; i < effect->countObjectEffectPost(); ++i) {
        if (effect->getObjectPos(i) == cell) return true;
    }
    return false;
}

// 4b, shield: a line passing over an upgraded spinner fruit shows a shield once per line.
void shieldFromLine(GameScene& scene, FruitSprite* fruit, EffectSprite* line, Vec2 cell) {
    const engine::Size size = fruit->getContentSize();
    const Vec2 at = fruit->getPosition();
    const engine::Rect box(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
    if (!box.containsPoint(line->getPosition())) return;
    const Vec2 start = line->getStartPosition();
    const Vec2 d = line->getDirection();
    const bool onLine =
        ix(start.x * std::fabs(d.y)) == ix(cell.x) || ix(start.y * std::fabs(d.x)) == ix(cell.y);
    if (!onLine || hasRecordedCell(line, cell)) return;
    WSprite* shield = scene.showEffect("effect_shield_%d.png", 1, 3, 0.1f, at, {}, engine::FadeOut::create(1.0f),
                                       true, nullptr, false, 1);
    if (shield && scene.boardNode) {
        scene.boardNode->addChild(shield, fruit->getLocalZOrder());
        // The shield is turned to face the line that hit it: a line rotated by 90 degrees gives a
        // shield at 270.
        shield->setRotation(line->getRotation() + 180.0f);
    }
    // Recording the cell on the line is what keeps the shield to one showing: hasRecordedCell
    // finds it in later frames while the line is still inside the fruit's box.
    line->addObjectEffect(cell);
}

// 4b, arrival: a spinner reaching the fruit it was sent to.
void arriveSpinner(GameScene& scene, FruitSprite* fruit, EffectSprite* spinner, Vec2 cell) {
    // Without a destination meetEffects no longer matches this spinner to the fruit, so the
    // arrival is handled once.
    spinner->setDestination(nullptr);
    const int level = spinner->getLevel();
    // The end sprite is kept on the spinner because finishSpinner has to find it again to mark it
    // for freeing.
    spinner->setDataObjectEnd(scene.createEffect(cell, Vec2::ZERO, level, 2, 2, nullptr, nullptr));
    const Vec2 d = spinner->getDirection();
    for (int k = -1; k <= 1; k += 2) {
        // Gives the two directions at right angles to the travel: (1, 0) yields (0, -1) and (0,
        // 1), while (0, 1) yields (-1, 0) and (1, 0).
        const Vec2 across(std::fabs(std::fabs(d.x) - 1.0f) * k, std::fabs(std::fabs(d.y) - 1.0f) * k);
        if (scene.checkMoveSmart(cell, Vec2(across.x, -across.y), fruit->getID(), false, fruit->getLevel())) {
            // A chained spinner starts one level lower, 3 becoming 2, but from level 4 up the
            // level is kept. The check above it takes y with the sign turned, because rows count
            // downwards and directions upwards.
            scene.createEffect(cell, across, level >= 4 ? level : level - 1, 2, 2, fruit, spinner);
        }
    }
    // The cells between the spinner's start and here, hit one by one by the travelling effects.
    Vec2 origin = cell;
    if (auto* owner = dynamic_cast<CellSprite*>(spinner->getObjectEffect())) origin = owner->getPostionCell();
    // From origin (2, 5) to cell (5, 5) with direction (1, 0) this is 3 steps, and the loop
    // records (2, 5), (3, 5), (4, 5) and (5, 5), both ends included. Without an owning cell the
    // origin is the arrival cell, so just that one is recorded.
    const int steps = std::abs(ix(origin.x) - ix(cell.x)) + std::abs(ix(origin.y) - ix(cell.y));
    for (int i = 0; i <= steps; ++i) {
        spinner->addObjectEffect(Vec2(origin.x + i * d.x, origin.y - i * d.y));
    }
    if (auto* trail = dynamic_cast<WProgressTimer*>(spinner->getUserObject())) {
        // The trail is turned round and moved to the fruit, so that it now reaches from the
        // arrival cell back towards the start. stepArrivedSpinner shortens it from there.
        trail->setRotation(trail->getRotation() + 180.0f);
        trail->setPosition(fruit->getPosition());
        WProgressTimer* t = trail;
        trail->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(0.1f), engine::CallFunc::create([t] {
                // The trail's tag doubles as the picture counter. It runs 1, 2, 3, 4 and back to
                // 1, and a tag outside that range starts at 1 too.
                const int tag = t->getTag() >= 1 && t->getTag() < 4 ? t->getTag() + 1 : 1;
                t->setTag(tag);
                if (auto* picture = dynamic_cast<WSprite*>(t->getSprite())) {
                    picture->setFrame("effect_bonus2_" + std::to_string(tag) + ".png", true);
                }
            }))));
    }
    spinner->setPosition(fruit->getPosition());
    // Visibility is the switch between the two stages: moveTravellingEffects stretches the trail
    // of a visible spinner and steps an invisible one through its recorded cells.
    spinner->setVisible(false);
    spinner->stopAllActions();
}

// It walks the copy made at the start of updateCells, not activeEffects itself, because an arrival
// creates new effects during the walk. Effects created this way are first looked at in the next
// frame.
void meetEffects(GameScene& scene, FruitSprite* fruit, Vec2 cell) {
    if (scene.levelOver) fruit->suggest(false);
    for (EffectSprite* effect : scene.activeEffectsWalk_) {
        // Effects that ended earlier in this walk are skipped.
        if (effect->getDestroy() || !scene.activeEffects.contains(effect)) continue;
        if (effect->getID() == 1 && fruit->getID() == 2 && fruit->getLevel() > 1) {
            shieldFromLine(scene, fruit, effect, cell);
        }
        if (effect->getDestination() == fruit) {
            // Arrival is decided by the destination and not by distance. The spinner must match
            // the fruit's ID, must not belong to this same fruit and must still be visible, that
            // is, not yet arrived.
            if (effect->getType() == fruit->getID() && effect->getID() == 2 && effect->getObjectEffect() != fruit &&
                effect->isVisible()) {
                arriveSpinner(scene, fruit, effect, cell);
            }
            break;
        }
    }
}

// 4c and 4d: the picture catching up with its fruit, and the fruit falling and landing.
void moveFruit(GameScene& scene, FruitSprite* fruit, int column, int row, float dt) {
    FruitSprite* picture = fruit->getBody();
    if (!picture || fruit->isDestroy()) return;
    float step = dt * fruit->getSpeed();
    // The speed is only worked out here. It is stored further down if the fruit is moving, after
    // the catching-up branch has had the chance to set it to zero.
    float speed = fruit->getSpeed() + FALL_GAIN * dt;
    if (!fruit->getDirtyMove()) {
        // A fruit that is not in a dirty move carries its picture along exactly, so the picture
        // falls with it.
        if (picture->getPosition() != fruit->getPosition()) picture->setPosition(fruit->getPosition());
    } else if (!picture->getDirtyMove() || fruit->getFakeBody()) {
        // A picture on its way counts as movement, which holds back the match check in settle and
        // the end of the turn.
        scene.boardMoving = true;
        const float catchUp = CATCH_UP_SPEED * dt;
        // With a frame of 0.02 s the picture covers 16 points. A remaining distance of 16 or less
        // is closed in one go, so it cannot run past the fruit.
        if (catchUp < WSupport::countDistance(picture->getPosition(), fruit->getPosition())) {
            picture->setPosition(frame_phases::stepTowards(picture->getPosition(), fruit->getPosition(), catchUp));
        } else {
            picture->setPosition(fruit->getPosition());
            if (FruitSprite* borrowed = fruit->getFakeBody()) {
                // A borrowed picture that has arrived completes one side of a swap. Its cell goes
                // into swapCells, and settle runs the match check for a non-empty list even while
                // other parts of the board are moving.
                scene.swapCells.emplace_back(static_cast<float>(column), static_cast<float>(row));
                --scene.swapFruitsMoving;
                borrowed->setDirtyMove(false);
                fruit->setFakeBody(nullptr);
            } else {
                fruit->setDirtyMove(false);
            }
        }
        // A moving fruit does not build up speed while its picture is still behind, so its fall
        // goes on from zero.
        speed = 0.0f;
    }

    if (!fruit->isMoving()) return;
    scene.boardMoving = true;
    fruit->setSpeed(speed);
    CellSprite* cell = scene.cellAt(column, row);
    const Vec2 target = cell ? cell->getPosition() : scene.positionOfCell(column, row);
    // The test includes equality, so a fruit already at its target lands even with a step of 0.
    if (step >= WSupport::countDistance(fruit->getPosition(), target)) {
        if (fruit->getPosition() != target) {
            // Landing from another position makes the board dirty, which asks settle for a match
            // check and for gravity. A fruit that was at the target already does not ask again.
            scene.boardDirty = true;
            fruit->isBound();
            fruit->setPosition(target);
            if (cell && cell->getID() == 3) fruit->setRate(1);
        }
        fruit->activeQueue(true);
        fruit->setSpeed(0.0f);
        // Each landing is also the question whether the fall goes on. With no way further the
        // fruit stops and jumps; otherwise it stays moving and the later frames take it on from
        // speed 0.
        if (!scene.findWayforFruit(Vec2(static_cast<float>(column), static_cast<float>(row)))) {
            fruit->setMoving(false);
            fruit->jump();
        }
        return;
    }
    const Vec2 next = frame_phases::stepTowards(fruit->getPosition(), target, step);
    FruitSprite* below = row >= 1 && row <= scene.rows() - 2 && fruit->isQueue() ? scene.fruitAt(column, row + 1)
                                                                                  : nullptr;
    // Fruits falling in a queue stay at least one cell apart. With cells 80 high and the lower
    // fruit at y 200, a next point at y 270 is only 70 away, so the fruit is put at 280 instead.
    if (below && WSupport::countDistance(next, below->getPosition()) < scene.cellSize.height) {
        fruit->setPosition(Vec2(below->getPositionX(), below->getPositionY() + scene.cellSize.height));
    } else {
        fruit->setPosition(next);
    }
}

bool isRiver(const CellSprite* overlay) {
    return overlay && overlay->getType() >= 5 && overlay->getType() <= 7;
}

// 4e: a water-tap fruit beside a river is swept away and counted.
void sweepIntoRiver(GameScene& scene, FruitSprite* fruit, Vec2 cell) {
    if (fruit->isDestroy() || fruit->getID() != 9 || fruit->isMoving()) return;
    // The neighbours in getVecNearBy's order (below, above, right, left), walked in place so
    // that a resting tap costs no list in every frame.
    static const Vec2 kNear[] = {Vec2(0.0f, 1.0f), Vec2(0.0f, -1.0f), Vec2(1.0f, 0.0f), Vec2(-1.0f, 0.0f)};
    for (const Vec2& offset : kNear) {
        const Vec2 near = cell + offset;
        CellSprite* nearCell = scene.cellAt(ix(near.x), ix(near.y));
        if (!nearCell || !isRiver(nearCell->getEffect())) continue;
        // The mark is set before the animation starts. The test at the top then turns this fruit
        // away in the following frames, so the sweep begins once.
        fruit->setDestroy(true);
        // The wait is longer than the animation below, where both the move and the two scalings
        // (0.5 + 0.8) take 1.3 s.
        scene.delay(1.5f);
        FruitSprite* picture = fruit->getBody();
        if (!picture) return;
        // The callback runs long after this frame, so it holds its own reference to the fruit.
        engine::RefPtr<FruitSprite> swept(fruit);
        GameScene* owner = &scene;
        picture->runAction(engine::Spawn::create(
            engine::EaseOut::create(engine::MoveTo::create(1.3f, nearCell->getPosition()), 1.0f),
            engine::Sequence::create(
                engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.8f, 0.0f),
                engine::CallFunc::create([owner, swept, picture] {
                    playWave(*owner, picture->getPosition());
                    swept->destroy();
                    // The scaling ends at 0, so the picture is set back to full size before the
                    // fruit goes on the dead list.
                    picture->setScale(1.0f);
                    owner->deadFruits.push_back(swept.get());
                    if (!swept->iisDirty()) {
                        owner->doTask(2, FruitSprite::codeOf(swept->getID(), swept->getLevel()), swept.get(), true);
                    }
                    // Gravity waits for the sweep, so the fruit is normally still where it was.
                    const Vec2 at = swept->getPostionCell();
                    const int c = ix(at.x);
                    const int r = ix(at.y);
                    // The cell is emptied only if it still holds this fruit, so another one that
                    // has taken the place is not lost.
                    if (owner->fruitAt(c, r) == swept.get()) owner->fruitGrid[c][r] = nullptr;
                }))));
        return;
    }
}

int snowLevelOfCover(const GameScene& scene, const CellSprite* cover) {
    if (!scene.levelMap) return 0;
    // The tile is the cover's ID plus 70, so ID 4 reads tile 74. The lower bound of 0 keeps a
    // negative sum from turning into a huge unsigned number. Without a map, a tile or a level
    // property the result is 0.
    const engine::ValueMap* properties =
        scene.levelMap->getTileProperties(static_cast<uint32_t>(std::max(0, cover->getID() + 70)));
    if (!properties) return 0;
    auto found = properties->find("level");
    return found == properties->end() ? 0 : found->second.asInt();
}

// 4f, first part: covers that come and go with the overlay under a resting fruit.
void applyOverlayRules(GameScene& scene, FruitSprite* fruit, int column, int row) {
    // Fruits in motion are left alone, so an overlay acts on the fruit that comes to rest on it
    // and not on those passing over.
    if (fruit->isMoving() || fruit->getDirtyMove()) return;
    CellSprite* cell = scene.cellAt(column, row);
    CellSprite* overlay = cell ? cell->getEffect() : nullptr;
    CellSprite* cover = fruit->getEffect();
    const int type = overlay ? overlay->getType() : -1;
    FruitSprite* picture = fruit->getBody();
    if (type != OVERLAY_SNOW && type != OVERLAY_DIRT) {
        if (cover && cover->isDestroy()) {
            // Taking the cover off the fruit may drop the last other reference, so this one keeps
            // it until the pool has it.
            engine::RefPtr<CellSprite> spent(cover);
            fruit->addEffect(nullptr);
            WPoolManager::getInstance()->privateCleanObject(cover);
            fruit->refreshHeldByCovers();
            // The cover's hit reaction goes with it. If it stayed, resolveQueued would still let
            // it take the next hit in place of the fruit.
            if (picture) picture->removeLastFuncDestroyEffect();
        }
        return;
    }
    if (cover && !cover->isDestroy()) return;
    if (type == OVERLAY_DIRT) {
        // Dirt is no cover, so only a clean fruit gets it; a dirty one is left as it is.
        if (!fruit->iisDirty()) scene.addEffectForFruit(DIRT_COVER_ID, fruit);
        return;
    }
    // Snow needs three things: the picture's round equals the current roundStamp, the fruit has no
    // way to go, and no living cover is on it. continuePlay raises the stamp once per turn.
    const bool arrivedThisTurn = picture && picture->getCurrentRound() == scene.roundStamp;
    if (!arrivedThisTurn || scene.checkWayForFruit(column, row)) return;
    if (!cover) {
        scene.addEffectForFruit(COVER_SNOW_ID, fruit);
    } else if (!scene.boardDirty) {
        // A spent cover still on the fruit is used again: its strength is read back from the map
        // tile, and the destroy pictures play from the highest number down to 1. Its snow ID
        // returns only when they have played.
        cover->setHeal(snowLevelOfCover(scene, cover));
        cover->destroySprite(false);
        CellSprite* snow = cover;
        scene.showEffect("ig_destroy_effect_fruit4_%d.png", GameScene::destroyFramesOfFruitCover(COVER_SNOW_ID), 1,
                         0.05f, Vec2::ZERO,
                         [snow] {
                             snow->setID(COVER_SNOW_ID, true);
                             snow->setEffectRunning(false);
                         },
                         nullptr, false, snow, false, 1);
    }
}

// 4f, second part: the clean-up, quantity and destroy timers of every fruit.
void runFruitTimers(GameScene& scene, FruitSprite* fruit, int column, int row, float dt) {
    // A timer above 0 is running and 0 or less is off. The action hangs on the frame in which the
    // value drops to 0 or below, so it happens once. The two timers below work the same way.
    if (fruit->getDelayBonusScore() > 0.0f) {
        fruit->setDelayBonusScore(fruit->getDelayBonusScore() - dt);
        if (fruit->getDelayBonusScore() <= 0.0f) {
            if (fruit->iisDirty()) {
                if (CellSprite* dirt = fruit->getEffect(3, true)) WPoolManager::getInstance()->privateCleanObject(dirt);
            }
            if (!fruit->isStack()) {
                if (!fruit->iisDirty()) {
                    fruit->zoomFruit(true);
                } else {
                    CellSprite* cell = scene.cellAt(column, row);
                    CellSprite* overlay = cell ? cell->getEffect() : nullptr;
                    // A dirty fruit that still rests on dirt stays dirty; the flag is cleared only
                    // when the overlay below is gone or of another type.
                    if (!overlay || overlay->getType() != OVERLAY_DIRT) {
                        WSprite* flash = scene.showEffect("effect_taydatueban%d.png", 1, 8, 0.1f, Vec2::ZERO, {},
                                                          nullptr, true, nullptr, false, 1);
                        if (flash) fruit->addChild(flash);
                        fruit->setDirtyy(false);
                    }
                }
            }
        }
    }
    if (fruit->getDelayAddQuantity() > 0.0f) {
        fruit->setDelayAddQuantity(fruit->getDelayAddQuantity() - dt);
        if (fruit->getDelayAddQuantity() <= 0.0f) {
            // The wait of 0.8 s is as long as the flash, which shows 8 pictures at 0.1 s each.
            scene.delay(0.8f);
            engine::RefPtr<FruitSprite> bumped(fruit);
            WSprite* flash = scene.showEffect("effect_bonus3_%d.png", 1, 8, 0.1f, Vec2::ZERO,
                                              [bumped] {
                                                  // The number itself does not change here. The
                                                  // quantity is set to its own value again after the
                                                  // flash, and the reference in the callback keeps the
                                                  // fruit alive until then.
                                                  if (!bumped->isStack()) bumped->setQuantity(bumped->getQuantity(), true);
                                              },
                                              nullptr, true, nullptr, false, 1);
            if (flash) fruit->addChild(flash);
        }
    }
    if (fruit->getDelayDestroy() > 0.0f) {
        const float left = fruit->getDelayDestroy() - dt;
        fruit->setDelayDestroy(left);
        if (left <= 0.0f) {
            // A bound fruit is not queued, and neither is one already in the queue, since a second
            // entry would resolve the same fruit twice.
            if (fruit->isBound() == 0 && !scene.destroyQueue.contains(fruit)) {
                scene.destroyQueue.push_back(fruit);
                if (fruit->getID() == 8 && fruit->getLevel() == 2) {
                    // The extra heal makes the fruit survive its own entry: with heal 1 it goes to
                    // 2, resolveQueued takes one off, finds 1 left and gives it the temple level
                    // set here, 3, instead of killing it.
                    fruit->setHeal(fruit->getHeal() + 1);
                    fruit->setTempleLevel(3);
                }
            }
            fruit->setEffect(false);
            fruit->setDelayDestroy(0.0f);
        }
    }
}

// 4g: delayed hits on the cell's overlay.
void runCellTimers(GameScene& scene, int column, int row, float dt) {
    CellSprite* cell = scene.cellAt(column, row);
    if (!cell) return;
    // The list holds the hits whose time has come, each with the overlay type it was meant for.
    // The overlay is read anew for each, because an earlier hit may have removed or replaced it,
    // and a type that no longer fits is skipped.
    for (const auto& due : cell->setTimeDestroy(dt)) {
        CellSprite* overlay = cell->getEffect();
        if (!overlay || overlay->getType() != static_cast<int>(due.second)) continue;
        if (auto hit = overlay->getLastFuncDestroyEffect()) hit(1);
    }
}

}  // namespace

namespace frame_phases {

// The point is moved by the full step and does not stop at the target. The callers here compare
// the distance with the step first and set the target directly when it is within reach.
Vec2 stepTowards(Vec2 point, Vec2 target, float step) {
    return WSupport::getPointInCircle(point, step, WSupport::getDirectionByRotate(point, target));
}

// The loops run over this copy, so that effects can be created or ended during a walk without
// disturbing it. The walk list is shared by moveTravellingEffects and updateCells, and each fills
// it afresh before its loop.
void snapshot(const engine::RefVector<EffectSprite>& from, engine::RefVector<EffectSprite>& into) {
    // pop_back keeps the storage, where clear() would give it back.
    while (!into.empty()) into.pop_back();
    for (EffectSprite* effect : from) into.push_back(effect);
}

// The state goes from 1 (closing) to 2 (closed, board rebuilt), 3 (opening) and 4 (done). Only 1
// and 3 do work here, so while the curtain turns in state 2 the frames pass through.
void runCurtain(GameScene& scene, float dt) {
    if ((scene.curtainState != 1 && scene.curtainState != 3) || !scene.boardClip) return;
    const float full = clipFullHeight(scene);
    // With a full height of 870 and a frame of 0.02 s the window changes by 43.5 points.
    const float d = dt * full / CURTAIN_SECONDS;
    engine::Rect rect = scene.boardClip->getRect();
    if (scene.curtainState == 1) {
        if (rect.size.height > 0.0f) {
            // The lower edge rises by half of what the height loses, so the window closes towards
            // its middle. The last step may go below 0; the next frame then takes the closed
            // branch, which sets the height to exactly 0.
            rect = engine::Rect(rect.origin.x, rect.origin.y + d / 2, rect.size.width, rect.size.height - d);
            scene.boardClip->setRect(rect);
            placeLights(scene, rect, false);
            return;
        }
        scene.curtainState = 2;
        scene.boardClip->setRect(engine::Rect(rect.origin.x, 0.0f, rect.size.width, 0.0f));
        // The board is rebuilt while the window has no height, so the change is not seen.
        scene.resetMap(scene.levelIndex);
        if (scene.curtain) {
            engine::Node* curtain = scene.curtain;
            GameScene* owner = &scene;
            curtain->runAction(engine::Sequence::create(engine::RotateBy::create(0.75f, 180.0f),
                                                        engine::CallFunc::create([owner, curtain] {
                                                            curtain->setRotation(0.0f);
                                                            owner->curtainState = 3;
                                                        })));
        } else {
            scene.curtainState = 3;
        }
        return;
    }
    if (rect.size.height < full) {
        if (engine::Node* reusable = scene.getChildByTag(REUSABLE_PICTURE_TAG)) {
            WPoolManager::getInstance()->privateCleanObject(reusable);
        }
        // The last step stops at the full window, so the board shows exactly as before.
        const float height = std::min(full, rect.size.height + d);
        // The window opens evenly about y 0: a height of 435 starts at -217.5.
        rect = engine::Rect(rect.origin.x, -height / 2, rect.size.width, height);
        scene.boardClip->setRect(rect);
        placeLights(scene, rect, true);
        return;
    }
    scene.curtainState = 4;
    // Gives up the hold taken before the curtain began, as startHelpCurtainLater does, so the turn
    // logic can go on.
    scene.releaseBusy();
    scene.boosterBusy = false;
    if (scene.helpMode) scene.guideStep = 0;
}

void advanceStampAndWaves(GameScene& scene, float dt) {
    ++scene.frameStamp;
    // The flag is built anew each frame. It has to be cleared before updateCells, because the
    // movers, the destroy queue and gravity raise it again and settle then reads it.
    scene.boardMoving = false;
    if (scene.riverWaveTimer <= 0.0f || scene.riverCells.empty()) return;
    scene.riverWaveTimer -= dt;
    if (scene.riverWaveTimer > 0.0f) return;
    auto& random = engine::Random::shared();
    // Three to five waves are planned, each after 0 to 2 s in half-second steps, and the next
    // round follows in 2 or 3 s. A timer at 0 or below on entry means that waves are off.
    const int waves = 3 + random.uniformInt(0, 2);
    GameScene* owner = &scene;
    for (int i = 0; i < waves; ++i) {
        scene.runAction(engine::Sequence::create(engine::DelayTime::create(random.uniformInt(0, 4) * 0.5f),
                                                 engine::CallFunc::create([owner] { makeRiverWave(*owner); })));
    }
    scene.riverWaveTimer = 2.0f + static_cast<float>(random.uniformInt(0, 1));
}

void freeSpentEffects(GameScene& scene) {
    // Walking from the end means that erasing entry i shifts only entries already seen.
    for (size_t i = scene.effectsToFree.size(); i-- > 0;) {
        EffectSprite* effect = scene.effectsToFree.at(i);
        if (!effect || !effect->getDestroy()) continue;
        engine::RefPtr<EffectSprite> keep(effect);
        scene.effectsToFree.erase(i);
        WPoolManager::getInstance()->privateCleanObject(effect);
    }
}

void moveTravellingEffects(GameScene& scene, float dt) {
    snapshot(scene.activeEffects, scene.activeEffectsWalk_);
    for (EffectSprite* effect : scene.activeEffectsWalk_) {
        if (effect->getID() != 2 || !scene.activeEffects.contains(effect)) continue;
        if (effect->isVisible()) {
            auto* trail = dynamic_cast<WProgressTimer*>(effect->getUserObject());
            engine::Node* owner = asNode(effect->getObjectEffect());
            if (trail && owner) {
                // While the spinner travels, its trail is stretched each frame from the sprite
                // that sent it to where it is now.
                trail->setPercentage(
                    percentOfHeight(trail, WSupport::countDistance(effect->getPosition(), owner->getPosition())));
            }
            continue;
        }
        if (!effect->isActive() || !effect->isActiving()) continue;
        effect->setDelay(effect->getDelay() - dt);
        if (effect->getDelay() > 0.0f) continue;
        // The interval starts afresh and what was overrun is dropped, so a long frame still gives
        // one hit and not several.
        effect->setDelay(0.1f);
        stepArrivedSpinner(scene, effect);
    }
}

void updateCells(GameScene& scene, float dt) {
    snapshot(scene.activeEffects, scene.activeEffectsWalk_);
    // The bottom row comes first, since row + 1 is the row below. A falling fruit thus measures
    // its distance from a lower neighbour that has already moved in this frame.
    for (int row = scene.rows() - 1; row >= 0; --row) {
        for (int column = scene.columns() - 1; column >= 0; --column) {
            const Vec2 cell(static_cast<float>(column), static_cast<float>(row));
            moveThroughHole(scene, cell, dt);
            // The cell is asked for its fruit before each step and not once, because a step may
            // take the fruit away or put another one there.
            if (FruitSprite* fruit = scene.fruitAt(column, row)) meetEffects(scene, fruit, cell);
            if (FruitSprite* fruit = scene.fruitAt(column, row)) moveFruit(scene, fruit, column, row, dt);
            if (FruitSprite* fruit = scene.fruitAt(column, row)) sweepIntoRiver(scene, fruit, cell);
            if (FruitSprite* fruit = scene.fruitAt(column, row)) {
                applyOverlayRules(scene, fruit, column, row);
                runFruitTimers(scene, fruit, column, row, dt);
            }
            runCellTimers(scene, column, row, dt);
        }
    }
}

}  // namespace frame_phases

// Starts the closing; runCurtain does the rest frame by frame. The curtain node and its lights are
// found again by tag, so a second run uses them again and only resets their state.
void GameScene::startCurtain() {
    curtainState = 1;
    if (!curtain) {
        curtain = engine::Node::create();
        addChild(curtain, 12);
    }
    if (boardClip) curtain->setPosition(boardClip->getPosition());
    const float rowsHeight = rows() * cellSize.height;
    for (int i = 1; i <= 2; ++i) {
        auto* light = dynamic_cast<WSprite*>(curtain->getChildByTag(i));
        if (!light) {
            light = WSprite::create("ig_light_close.png");
            if (!light) continue;
            curtain->addChild(light);
        }
        light->setOpacity(0);
        light->runAction(engine::FadeIn::create(0.2f));
        // Light 1 goes to the lower edge and light 2 to the upper: with nine rows of 80 that is
        // -360 and 360. The anchors, 1 and 0 in height, let both lie outside the rows.
        light->setPosition(engine::Vec2(0.0f, (2 * i - 3) * rowsHeight / 2));
        light->setAnchorPoint(engine::Vec2(0.5f, 2.0f - i));
        light->setFlippedY(i == 2);
        light->setTag(i);
    }
}

// The order matters. Movement is reported first, then the destroy queue works on the fruits whose
// timers ran out in this same frame, and settle and endTurn judge the board after that. The wait
// is counted down last, so they see its value before this frame is taken off.
void GameScene::updateGame(float dt) {
    frame_phases::runCurtain(*this, dt);
    frame_phases::advanceStampAndWaves(*this, dt);
    frame_phases::freeSpentEffects(*this);
    frame_phases::moveTravellingEffects(*this, dt);
    frame_phases::updateCells(*this, dt);
    frame_phases::runDestroyQueue(*this);
    frame_phases::popStarsAndSettleTimer(*this, dt);
    // The result is 0 when a match check ran and found nothing. It is 1 when something was found,
    // and also when no check was made.
    const int found = frame_phases::settle(*this);
    frame_phases::setDrawOrder(*this);
    frame_phases::endTurn(*this, dt, found);
    // Once the result has been asked for, the wait no longer counts down.
    if (resultShown != 0) return;
    frame_phases::countDownDelay(*this, dt);
}
