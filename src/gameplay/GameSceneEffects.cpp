// Special effects of upgraded fruits: the sprites each kind sends out and what they mark (fruits
// get delayed destroy times, quantity bumps or clean-up timers, covers get delayed hits). Nothing
// is destroyed here; the frame loop carries the marks out.
//
// Balance: every busy count taken here is given back by exactly one end handler or callback,
// every sprite ends marked for freeing, and a fruit is marked as taken by an effect only when
// the effect that fires releases it itself.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "gameplay/GameScene.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WProgressTimer.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"

using engine::Vec2;

namespace {

constexpr float EFFECT_SPEED = 900.0f;  // points per second
constexpr int EFFECT_Z = 10000;
constexpr int TAKEN_Z = 10001;

int ix(float v) {
    // Rounds instead of cutting off, so a cell coordinate that comes out as 2.9999 still means 3.
    return static_cast<int>(std::lround(v));
}

// What one call sets up, from the kind, step and level.
struct EffectPlan {
    int sprites = 0;
    // Either 0 or equal to the sprite count. createEffect holds this many before it builds a
    // sprite, and sprites with an index below it owe one release each.
    int busy = 0;
    bool loop = false;
    int effectLevel = 1;
    // Plain sprites have no flight and no end of their own beyond being freed.
    bool plain = false;
    std::vector<Vec2> targets;
};

// Lives only for one createEffect call. Callbacks that run later must copy the values they need
// and hold the fruits by RefPtr, as the setup functions do, since a reference to this object would
// dangle. planFor may rewrite the direction, so it is passed as non-const.
struct EffectCall {
    GameScene& scene;
    Vec2 cell;
    Vec2 direction;
    int level;
    int kind;
    int step;
    engine::Node* fruitArg;
    engine::Node* parent;
    FruitSprite* own;  // the fruit now at the effect's cell
    float travel;      // one board width at the effect speed
};

Vec2 cellCentre(const GameScene& scene, Vec2 cell) {
    CellSprite* sprite = scene.cellAt(ix(cell.x), ix(cell.y));
    return sprite ? sprite->getPosition() : scene.positionOfCell(ix(cell.x), ix(cell.y));
}

CellSprite* coverOfEmptyCell(const GameScene& scene, Vec2 cell) {
    // Callers hit a cover only where no fruit lies. A non-null result also proves that the cell
    // itself exists, which is why they use cellAt on it without another check.
    if (!scene.isOnBoard(ix(cell.x), ix(cell.y)) || scene.fruitAt(ix(cell.x), ix(cell.y))) return nullptr;
    CellSprite* board = scene.cellAt(ix(cell.x), ix(cell.y));
    CellSprite* cover = board ? board->getEffect() : nullptr;
    return cover && (cover->getType() == 0 || cover->getType() == 1) ? cover : nullptr;
}

// Busy count given back, actions stopped and the sprite left for the frame loop to free.
void retire(GameScene& scene, EffectSprite* effect) {
    // Must run once per held count. The sprite stays in place until the frame loop frees it, and
    // stopping its actions here prevents a later callback from releasing a second time.
    scene.releaseBusy();
    effect->stopAllActions();
    effect->setDestroy(true);
}

WProgressTimer* makeBar(const std::string& picture) {
    WProgressTimer* bar = WProgressTimer::create(picture);
    if (!bar) return nullptr;
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setBarChangeRate(Vec2(0.0f, 1.0f));
    // With the midpoint at zero and the change rate only along y, the percentage uncovers the
    // picture from its bottom edge. The anchor is at the bottom middle too, so the bar grows from
    // its position in the direction of its rotation.
    bar->setMidpoint(Vec2::ZERO);
    bar->setAnchorPoint(Vec2(0.5f, 0.0f));
    bar->setPercentage(0.0f);
    return bar;
}

float percentOfHeight(const WProgressTimer* bar, float distance) {
    const float height = bar->getContentSize().height;
    // A bar 500 high that must cover 250 points gets 50 percent; a picture without height gets 0,
    // not a division by zero.
    return height > 0.0f ? distance * 100.0f / height : 0.0f;
}

// A picture that steps through frames 1 to `last` of `prefix`<n>.png every 0.1 s, for ever;
// the frame number is kept in the bar's tag.
void cycleFrames(WProgressTimer* bar, const std::string& prefix, int last) {
    bar->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([bar, prefix, last] {
                                     const int tag = bar->getTag() >= 1 && bar->getTag() < last ? bar->getTag() + 1 : 1;
                                     bar->setTag(tag);
                                     if (auto* picture = dynamic_cast<WSprite*>(bar->getSprite())) {
                                         picture->setFrame(prefix + std::to_string(tag) + ".png", true);
                                     }
                                 }))));
}

EffectPlan planFor(EffectCall& call) {
    GameScene& scene = call.scene;
    EffectPlan plan;
    plan.targets = scene.getCellAround(call.cell, 1, true);
    const int kind = call.kind;
    const int step = call.step;
    if (kind == 1 || kind == 3) {
        // Checked ahead of the step, so from level 5 on there is neither flight nor marking,
        // whatever step is asked for.
        if (call.level >= 5) {
            plan.sprites = 2;
            plan.plain = true;
        } else if (step == 1) {
            plan.sprites = 1;
            plan.busy = 1;
        } else if (call.level == 2 || call.level == 4) {
            plan.sprites = call.level;
            plan.busy = call.level;
        } else if (step == 2) {
            plan.targets = scene.getCellAround(call.cell, 1, kind == 3);
            plan.sprites = static_cast<int>(plan.targets.size());
            plan.busy = plan.sprites;
            plan.loop = true;
            plan.effectLevel = 2;
        }
    } else if (kind == 2) {
        if (step >= 1 && step <= 3) {
            plan.sprites = 1;
            // The middle step holds no count: its sprite waits at the start until endSpinner frees
            // it. The count of the flight belongs to the third step.
            plan.busy = step == 2 ? 0 : 1;
            plan.loop = step == 2;
        } else {
            plan.sprites = 2;
            plan.plain = true;
        }
    } else if (kind == 4) {
        plan.sprites = 1;
        plan.busy = 1;
        if (step == 1) {
            plan.loop = true;
            plan.targets.clear();
            if (call.own) {
                const std::vector<FruitSprite*>& bound = call.own->lastBody()->getListBound();
                for (const Vec2& target : call.own->getListRandom()) {
                    // Fruits bound into the same group as the firing one are no targets: if one of
                    // 5 stored cells belongs to a member, 4 beams remain. Without a fruit at the
                    // cell the list stays empty and only the central sprite is shown.
                    const bool inGroup = std::any_of(bound.begin(), bound.end(), [&](FruitSprite* member) {
                        return member && member->getPostionCell() == target;
                    });
                    if (!inGroup) plan.targets.push_back(target);
                }
            }
        }
    } else if (kind == 5) {
        plan.sprites = 1;
        plan.busy = 1;
        if (step == 2) {
            plan.targets = scene.getCellAround(call.cell, call.level - 1, true);
            plan.sprites = static_cast<int>(plan.targets.size());
            plan.busy = plan.sprites;
            plan.loop = true;
        }
    } else if (kind == 6) {
        if (call.level == 2) call.direction = Vec2::ZERO;
        if (call.level == 4) call.direction = Vec2(1.0f, 1.0f);
        // Level 2 clears the direction and gives 1 cell, level 4 sets both axes and gives 5. Level
        // 3 keeps the caller's direction, so (1, 0) gives 3. setUpCellKind then handles one sprite
        // for each cell that comes back.
        const int quantity = static_cast<int>(2 * call.direction.x + 1 + 2 * call.direction.y);
        plan.targets = scene.getCellByQuantity(call.cell, call.direction, quantity);
        plan.sprites = static_cast<int>(plan.targets.size());
        plan.busy = plan.sprites;
    } else {
        plan.sprites = 2;
        plan.plain = true;
    }
    return plan;
}

// Only kinds whose effect gives the fruit back itself (through its destroy delay, its end
// handler or its spinner) may take it: a firing that makes nothing would keep it for good.
bool takesOwnFruit(const EffectCall& call, const EffectPlan& plan) {
    if (!call.own || plan.plain || call.kind < 1 || call.kind > 6) return false;
    // Later steps of the other kinds run after the first has taken the fruit. Kind 2 is let
    // through in each step, because its later steps run at a different fruit's cell, the one the
    // carrier reached, and endSpinner releases the fruits on its list.
    if (call.step != 1 && call.kind != 2) return false;
    if (call.kind == 6 && plan.sprites == 0) return false;
    if (call.kind == 2 && call.step == 1 && !call.fruitArg) return false;
    return true;
}

// ---- Kinds 1 and 3: lines, crosses and rings ----

void setUpLineKind(EffectCall& call, EffectSprite* effect, int i, const EffectPlan& plan,
                   std::function<void()>& onShown) {
    GameScene& scene = call.scene;
    GameScene* owner = &scene;
    const bool line = call.step != 1 && (call.level == 2 || call.level == 4);
    if (line) effect->setAnchorPoint(Vec2(0.5f, call.kind == 1 ? 0.692913f : 0.719178f));
    effect->setStartPosition(call.cell);
    effect->setObjectEffect(call.fruitArg);
    effect->setFuncOnEnd([owner, effect] { retire(*owner, effect); });
    if (call.step == 1) {
        if (call.kind == 1) effect->setScale(0.8f);
        const Vec2 cell = call.cell;
        const Vec2 direction = call.direction;
        const int level = call.level;
        const int kind = call.kind;
        engine::RefPtr<engine::Node> fruit(call.fruitArg);
        onShown = [owner, effect, cell, direction, level, kind, fruit] {
            // The burst's own count goes back first; only at level 3 does the ring start after it.
            // Levels 2 and 4 do not wait and start their second step below.
            retire(*owner, effect);
            if (level == 3) owner->createEffect(cell, direction, 3, kind, 2, fruit.get(), nullptr);
        };
        if (call.level == 2 || call.level == 4) {
            scene.createEffect(call.cell, call.direction, call.level, call.kind, 2, call.fruitArg, nullptr);
        }
        return;
    }
    if (line) {
        // The flight covers the longer side of the board less one cell, whatever the start cell: 7
        // by 8 cells of width 80 give 560 points. It may thus run past the edge.
        const float reach = (std::max(scene.columns(), scene.rows()) - 1) * scene.cellSize.width;
        bool alongY = call.direction.y != 0.0f;
        // Sprites 0 and 1 get -1 and 1 and fly apart along one axis. At level 4 the pair 2 and 3
        // gets the same signs on the y axis, which makes the cross. markLine uses the same
        // numbering.
        int s = 2 * i - 1;
        if (call.level == 4) {
            alongY = i >= 2;
            s = i >= 2 ? 2 * i - 5 : 2 * i - 1;
        }
        const Vec2 move = alongY ? Vec2(0.0f, s * reach) : Vec2(s * reach, 0.0f);
        effect->setDirection(alongY ? Vec2(0.0f, static_cast<float>(s)) : Vec2(static_cast<float>(s), 0.0f));
        effect->setRotation(WSupport::getDirectionByRotate(Vec2::ZERO, move));
        effect->runAction(engine::Sequence::create(
            engine::EaseExponentialIn::create(engine::MoveBy::create(call.travel + 0.3f, move)),
            engine::CallFunc::create([owner, effect] {
                // Keeps the sprite alive while it is ended and taken out of activeEffects. The
                // release goes through the end handler set above, so retire is not called here as
                // well.
                engine::RefPtr<EffectSprite> keep(effect);
                effect->endEffect();
                owner->activeEffects.eraseObject(effect);
            })));
        scene.activeEffects.push_back(effect);
        return;
    }
    // A ring sprite flying to its target.
    const Vec2 target = plan.targets[static_cast<size_t>(i)];
    const Vec2 to = cellCentre(scene, target);
    auto done = engine::CallFunc::create([owner, effect] { retire(*owner, effect); });
    // Each sprite leaves 0.1 s after the one before and flies for 0.5 s. Number 3 arrives at 0.8
    // s, the same time markRing gives that target, so the two must be changed together.
    if (call.kind == 1) {
        effect->runAction(engine::Sequence::create(engine::DelayTime::create(i * 0.1f), engine::MoveTo::create(0.5f, to),
                                                   done));
    } else {
        effect->runAction(
            engine::Sequence::create(engine::EaseExponentialOut::create(engine::MoveTo::create(0.5f, to)), done));
        effect->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.4f, -360.0f)));
    }
    // A hidden sprite still runs its flight to the end, because its callback gives back the count.
    if (!call.own || target == call.cell) effect->setVisible(false);
}

void shieldLater(GameScene& scene, FruitSprite* fruit, float delay, float rotation) {
    engine::RefPtr<FruitSprite> shielded(fruit);
    GameScene* owner = &scene;
    scene.runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([owner, shielded, rotation] {
            WSprite* shield = owner->showEffect("effect_shield_%d.png", 1, 3, 0.1f, shielded->getPosition(), {},
                                                engine::FadeOut::create(1.0f), true, nullptr, false, 1);
            if (!shield || !owner->boardNode) return;
            owner->boardNode->addChild(shield, shielded->getLocalZOrder());
            shield->setRotation(rotation);
        })));
}

void markRing(EffectCall& call, const EffectPlan& plan) {
    GameScene& scene = call.scene;
    for (size_t i = 0; i < plan.targets.size(); ++i) {
        const Vec2 target = plan.targets[i];
        const float wait = 0.5f + 0.1f * static_cast<float>(i);
        FruitSprite* fruit = scene.fruitAt(ix(target.x), ix(target.y));
        if (fruit == call.own && fruit) continue;
        // During the first step the loop marks nothing; the second step, started when the burst is
        // over, makes the marks.
        if (call.step != 2) continue;
        if (fruit) {
            if (call.kind == 3) {
                fruit->setDelayAddQuantity(0.5f);
                fruit->setQuantity(fruit->getQuantity() + 1, false);
            } else if (fruit->getID() == 9) {
                continue;
            } else if (fruit->getID() == 2 && fruit->getLevel() > 1) {
                // Fruits of kind 2 above level 1 withstand the ring and show a shield at the time
                // the sprite arrives. Those with ID 9 are passed over without a sign.
                shieldLater(scene, fruit, wait, WSupport::getDirectionByRotate(call.cell, target));
            } else {
                fruit->setDirection(call.direction);
                fruit->setDelayDestroy(wait);
            }
        } else if (CellSprite* cover = coverOfEmptyCell(scene, target)) {
            if (call.kind == 1) scene.cellAt(ix(target.x), ix(target.y))->addDestroyTimer(wait, cover->getType());
        }
    }
    // Set once, in the first step. For kind 1 with 8 targets the firing fruit waits 1.7 + 0.8 =
    // 2.5 s.
    if (call.own && call.step == 1) {
        call.own->setDelayDestroy(call.kind == 3 ? 2.8f : 1.7f + 0.1f * static_cast<float>(plan.targets.size()));
    }
}

void markLine(EffectCall& call, const EffectPlan& plan) {
    // The first step has already called createEffect for the second, which made the marks; going
    // on here would mark the lines again.
    if (call.step == 1) return;
    GameScene& scene = call.scene;
    std::vector<int> hits(static_cast<size_t>(plan.sprites), 0);
    const int reach = std::max(scene.columns(), scene.rows());
    for (int d = 1; d <= reach; ++d) {
        for (int j = 0; j < plan.sprites; ++j) {
            Vec2 direction = call.direction;
            int x = j;
            if (call.level == 4) {
                direction = j <= 1 ? Vec2(1.0f, 0.0f) : Vec2(0.0f, 1.0f);
                if (j >= 2) x = j - 2;
            }
            const int s = 2 * x - 1;
            const Vec2 target = call.cell + direction * static_cast<float>(s * d);
            if (!scene.isOnBoard(ix(target.x), ix(target.y))) continue;
            // Farther cells go later: at distance 3 a fruit is destroyed after 1.3 s, while its
            // quantity bump for kind 3 comes after 1.1 s.
            const float wait = 0.1f * static_cast<float>(d);
            if (FruitSprite* fruit = scene.fruitAt(ix(target.x), ix(target.y))) {
                if (call.kind == 3) {
                    fruit->setDelayAddQuantity(0.8f + wait);
                    fruit->setQuantity(fruit->getQuantity() + 1, false);
                    ++hits[static_cast<size_t>(j)];
                } else if (fruit->getID() != 9 && !(fruit->getID() == 2 && fruit->getLevel() > 1)) {
                    fruit->setDirection(call.direction);
                    fruit->setDelayDestroy(1.0f + wait);
                    ++hits[static_cast<size_t>(j)];
                }
            } else if (CellSprite* cover = coverOfEmptyCell(scene, target)) {
                if (call.kind == 1) scene.cellAt(ix(target.x), ix(target.y))->addDestroyTimer(1.0f + wait, cover->getType());
            }
        }
    }
    // An empty range has no maximum to read, hence the 0. The firing fruit waits for the arm with
    // the most marked fruits, 4 of them giving 1.8 s; covers are not counted.
    const int most = hits.empty() ? 0 : *std::max_element(hits.begin(), hits.end());
    if (call.own) call.own->setDelayDestroy(1.4f + 0.1f * static_cast<float>(most));
}

// ---- Kind 2: the spinner ----

void endSpinner(GameScene& scene, EffectSprite* spinner) {
    // The destroy mark is set further down, so a second call for the same spinner stops here and
    // the count is released only once.
    if (spinner->getDestroy()) return;
    spinner->clearEffect();
    while (spinner->countObjectEffectPost() > 0) {
        // The cell has to be read before entry 0 is deleted, as the next one then moves to the
        // front. The loop ends when the list is empty, and cells without a fruit are simply
        // dropped.
        const Vec2 cell = spinner->getObjectPos(0);
        spinner->deleteObjectEffect(0);
        if (FruitSprite* fruit = scene.fruitAt(ix(cell.x), ix(cell.y))) {
            fruit->setDelayDestroy(0.0001f);
            fruit->setEffect(false);
        }
    }
    scene.releaseBusy();
    // This is the sprite of the second step, reached through the data object copied from the
    // fruit. It holds no count, so marking it is enough.
    if (auto* start = dynamic_cast<EffectSprite*>(spinner->getDataObject())) {
        start->setDestroy(true);
        spinner->setDataObject(nullptr);
    }
    engine::RefPtr<EffectSprite> keep(spinner);
    spinner->stopAllActions();
    spinner->setDestroy(true);
    scene.activeEffects.eraseObject(spinner);
}

// Works in three steps: a carrier moves to the target fruit, the sprite of step 2 appears there,
// and step 3 flies on to a matching fruit or off along its direction. Steps 1 and 2 start the next
// one by calling createEffect. Only step 2 sets the result.
void setUpSpinnerKind(EffectCall& call, EffectSprite* effect, EffectSprite*& result) {
    GameScene& scene = call.scene;
    GameScene* owner = &scene;
    auto* fruit = dynamic_cast<FruitSprite*>(call.fruitArg);
    const Vec2 move = call.direction * (scene.columns() * scene.cellSize.width);
    effect->setRotation(WSupport::getDirectionByRotate(Vec2::ZERO, move));
    if (fruit) {
        effect->setObjectEffect(fruit);
        effect->setType(fruit->getID());
    }
    if (call.step == 1) {
        if (!fruit || !call.own) {
            scene.releaseBusy();
            return;
        }
        WSprite* carrier = WSprite::create("");
        if (carrier && scene.boardNode) {
            carrier->setPosition(call.own->getPosition());
            scene.boardNode->addChild(carrier, effect->getLocalZOrder());
            engine::RefPtr<FruitSprite> target(fruit);
            const Vec2 direction = call.direction;
            const int level = call.level;
            engine::RefPtr<engine::Node> parent(call.parent);
            carrier->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::MoveTo::create(0.25f, fruit->getPosition()), engine::FadeOut::create(0.25f)),
                engine::CallFunc::create([owner, carrier, target, direction, level, parent] {
                    target->setDirection(direction);
                    owner->createEffect(target->getPostionCell(), direction, level, 2, 2, target.get(), parent.get());
                    WPoolManager::getInstance()->privateCleanObject(carrier);
                    // Released after the nested call, which takes the count of step 3, so the
                    // count does not fall to zero between the two.
                    owner->releaseBusy();
                })));
        } else {
            scene.releaseBusy();
        }
        engine::RefPtr<FruitSprite> fired(call.own);
        scene.runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                 engine::CallFunc::create([fired] { fired->setEffect(false); })));
        return;
    }
    if (call.step == 2) {
        effect->setScale(0.75f);
        if (fruit) {
            fruit->setLocalZOrder(TAKEN_Z);
            if (FruitSprite* body = fruit->getBody()) body->setLocalZOrder(TAKEN_Z);
            // Must be set before the nested call, because step 3 copies this data object to the
            // spinner, and endSpinner finds the step 2 sprite through it.
            fruit->setDataObject(effect);
            scene.createEffect(call.cell, call.direction, call.level, 2, 3, fruit, call.parent);
        }
        if (call.own) {
            call.own->setLocalZOrder(TAKEN_Z);
            if (FruitSprite* body = call.own->getBody()) body->setLocalZOrder(TAKEN_Z);
        }
        result = effect;
        return;
    }
    // Step 3: the spinner itself.
    if (!fruit) {
        retire(scene, effect);
        return;
    }
    if (auto* launcher = dynamic_cast<EffectSprite*>(call.parent)) {
        launcher->addGroupEffect(effect);
        effect->setEffectParent(launcher);
    }
    effect->setDataObject(fruit->getDataObject());
    effect->setFuncOnEnd([owner, effect] { endSpinner(*owner, effect); });
    effect->setLevel(fruit->getLevel());
    effect->setStartPosition(call.cell);
    effect->setDirection(call.direction);
    scene.activeEffects.push_back(effect);
    FruitSprite* found = scene.checkMoveSmart(call.cell, Vec2(call.direction.x, -call.direction.y), fruit->getID(),
                                              true, fruit->getLevel());
    if (found) {
        const float seconds = WSupport::countDistance(effect->getPosition(), found->getPosition()) / EFFECT_SPEED;
        engine::RefPtr<FruitSprite> reached(found);
        effect->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, found->getPosition()),
                                                   engine::CallFunc::create([effect, reached] {
                                                       // Recorded as its destination too, so the
                                                       // frame loop sees it arrive.
                                                       effect->setDataObjectEnd(reached.get());
                                                       effect->setDestination(reached.get());
                                                   })));
        if (WProgressTimer* trail = makeBar("effect_bonus2.png")) {
            trail->setPosition(effect->getPosition());
            trail->setRotation(effect->getRotation());
            if (scene.boardNode) scene.boardNode->addChild(trail, 999);
            effect->setUserObject(trail);
        }
    } else {
        // With no match the spinner's list gets its own start cell, so endSpinner still releases
        // and destroys the fruit there. It flies one board width before it ends.
        effect->addObjectEffect(call.cell);
        effect->runAction(engine::Sequence::create(engine::MoveBy::create(call.travel, move),
                                                   engine::CallFunc::create([effect] { effect->endEffect(); })));
    }
}

// ---- Kind 4: tomato beams ----

void setUpBeamKind(EffectCall& call, EffectSprite* effect, const EffectPlan& plan, EffectSprite*& result) {
    GameScene& scene = call.scene;
    GameScene* owner = &scene;
    if (call.step == 1) {
        for (const Vec2& target : plan.targets) {
            // The nested call makes the step 2 sprite at the target and returns it; the beam is
            // tied to that sprite and is freed by its one second timer.
            EffectSprite* child = scene.createEffect(target, call.direction, call.level, 4, 2, call.fruitArg, nullptr);
            WProgressTimer* beam = makeBar("effect_bonus4_1.png");
            if (!beam) continue;
            const Vec2 to = cellCentre(scene, target);
            beam->setPercentage(percentOfHeight(beam, WSupport::countDistance(effect->getPosition(), to)));
            beam->setPosition(effect->getPosition());
            beam->setRotation(WSupport::getDirectionByRotate(effect->getPosition(), to));
            if (scene.boardNode) scene.boardNode->addChild(beam, 9999);
            cycleFrames(beam, "effect_bonus4_", 7);
            if (child) {
                child->setUserObject(beam);
            } else {
                WPoolManager::getInstance()->privateCleanObject(beam);
            }
        }
    } else {
        effect->setStep(1);
        result = effect;
    }
    effect->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([owner, effect] {
                                                   // Steps 1 and 2 share this timer. Step 1 hangs its
                                                   // beams on the children, so it is there that the
                                                   // beams are found. The user object is cleared before
                                                   // the beam goes to the pool, so the sprite no longer
                                                   // points to it.
                                                   if (auto* beam = dynamic_cast<engine::Node*>(effect->getUserObject())) {
                                                       engine::RefPtr<engine::Node> keep(beam);
                                                       effect->setUserObject(nullptr);
                                                       WPoolManager::getInstance()->privateCleanObject(beam);
                                                   }
                                                   retire(*owner, effect);
                                               })));
}

void markBeams(EffectCall& call, const EffectPlan& plan) {
    if (call.step != 1 || !call.own) return;
    GameScene& scene = call.scene;
    for (const Vec2& target : plan.targets) {
        if (!scene.isOnBoard(ix(target.x), ix(target.y))) continue;
        if (FruitSprite* fruit = scene.fruitAt(ix(target.x), ix(target.y))) {
            fruit->setDelayDestroy(1.0f);
            fruit->setLocalZOrder(TAKEN_Z);
            if (FruitSprite* body = fruit->getBody()) body->setLocalZOrder(TAKEN_Z);
        } else if (CellSprite* cover = coverOfEmptyCell(scene, target)) {
            scene.cellAt(ix(target.x), ix(target.y))->addDestroyTimer(1.0f, cover->getType());
        }
    }
    call.own->setDelayDestroy(1.0f);
}

// ---- Kind 5: the clean-up ring ----

void setUpCleanKind(EffectCall& call, EffectSprite* effect, int i, const EffectPlan& plan,
                    std::function<void()>& onShown) {
    GameScene& scene = call.scene;
    GameScene* owner = &scene;
    if (call.step == 2) {
        const Vec2 target = plan.targets[static_cast<size_t>(i)];
        effect->setOpacity(0);
        effect->setPosition(cellCentre(scene, target));
        effect->runAction(engine::RepeatForever::create(engine::RotateBy::create(5.0f, 360.0f)));
        if (!call.own || target == call.cell) effect->setVisible(false);
        const int level = call.level;
        engine::RefPtr<engine::Node> fruit(call.fruitArg);
        effect->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f + 0.1f * static_cast<float>(i)),
            engine::CallFunc::create([owner, effect, target, level, fruit] {
                retire(*owner, effect);
                owner->createEffect(target, Vec2::ZERO, level, 5, 3, fruit.get(), nullptr);
            })));
        return;
    }
    effect->setScale(call.step == 1 ? 0.5f : 0.6f);
    onShown = [owner, effect] { retire(*owner, effect); };
    // Step 2 is started at once and not when this sprite has played, so both run side by side.
    if (call.step == 1) scene.createEffect(call.cell, call.direction, call.level, 5, 2, call.fruitArg, nullptr);
}

void markClean(EffectCall& call, const EffectPlan& plan) {
    if (call.step != 2) return;
    GameScene& scene = call.scene;
    for (size_t i = 0; i < plan.targets.size(); ++i) {
        FruitSprite* fruit = scene.fruitAt(ix(plan.targets[i].x), ix(plan.targets[i].y));
        // This lies 0.7 s after the matching sprite of step 2 ends: number 2 ends at 0.7 s, and
        // its fruit is marked for 1.4 s.
        if (fruit && fruit != call.own) fruit->setDelayBonusScore(1.2f + 0.1f * static_cast<float>(i));
    }
    if (call.own) call.own->setDelayDestroy(0.7f + 0.1f * static_cast<float>(plan.targets.size()));
}

// ---- Kind 6: cell change ----

void setUpCellKind(EffectCall& call, EffectSprite* effect, int i, const EffectPlan& plan,
                   std::function<void()>& onShown) {
    GameScene& scene = call.scene;
    GameScene* owner = &scene;
    const Vec2 target = plan.targets[static_cast<size_t>(i)];
    effect->setAnchorPoint(Vec2(0.5f, 0.0f));
    effect->setPosition(cellCentre(scene, target) - Vec2(0.0f, 170.0f));
    const Vec2 cell = call.cell;
    // The cell changes only when this callback runs, not during setup. Cell and fruit are looked
    // up at that moment, since the board may have changed in between.
    onShown = [owner, effect, target, cell] {
        if (CellSprite* changed = owner->cellAt(ix(target.x), ix(target.y))) {
            changed->setID(3, false);
            if (CellSprite* picture = CellSprite::createCell("ig_bg_cell%d_1.png")) {
                picture->setID(3, true);
                const engine::Size size = changed->getContentSize();
                if (picture->getParent()) picture->removeFromParent();
                changed->addChild(picture);
                picture->setPosition(Vec2(size.width / 2, size.height / 2));
            }
            CellSprite* cover = changed->getEffect();
            if (cover && cover->getType() == 8) {
                engine::RefPtr<CellSprite> keep(cover);
                changed->addEffect(nullptr);
                WPoolManager::getInstance()->privateCleanObject(cover);
            }
        }
        // Each sprite clears the mark of the fruit that fired, so with 5 targets the first to
        // finish releases it and the others repeat the call.
        if (FruitSprite* fired = owner->fruitAt(ix(cell.x), ix(cell.y))) fired->setEffect(false);
        retire(*owner, effect);
    };
}

}  // namespace

// Plans the effect, marks the fruit as taken, holds the counts, builds the sprites and then marks
// the targets. First steps may call it again for the next step from within the setup. Returns a
// sprite only for step 2 of kind 2 and for later steps of kind 4; other calls give null, even when
// the effect was started.
EffectSprite* GameScene::createEffect(Vec2 cell, Vec2 direction, int level, int kind, int step, engine::Node* fruit,
                                      engine::Node* parent) {
    if (level <= 1) return nullptr;
    if (step == 0) step = 2;
    EffectCall call{*this,  cell,   direction,
                    level,  kind,   step,
                    fruit,  parent, fruitAt(ix(cell.x), ix(cell.y)),
                    columns() * cellSize.width / EFFECT_SPEED};
    WAudioControl::getInstance()->playEffectSound("snd_effect_fruit" + std::to_string(kind) + ".mp3", false, {});
    // planFor must run first: takesOwnFruit reads its sprite count, and for kind 6 it also settles
    // the direction in call.
    EffectPlan plan = planFor(call);
    if (takesOwnFruit(call, plan)) call.own->setEffect(true);
    // All counts are held before the first sprite is set up, because the setup can release one
    // straight away, as kind 2 does when a fruit is missing.
    for (int i = 0; i < plan.busy; ++i) holdBusy();

    EffectSprite* result = nullptr;
    const Vec2 centre = cellCentre(*this, cell);
    for (int i = 0; i < plan.sprites; ++i) {
        EffectSprite* effect = obtainEffect(kind);
        if (!effect) {
            // Keeps the count balanced for a sprite the pool could not give.
            if (i < plan.busy) releaseBusy();
            continue;
        }
        effect->runAction(engine::Show::create());
        effect->setVisible(true);
        if (!effect->getParent() && boardNode) boardNode->addChild(effect);
        effect->setStep(kind == 2 ? step - 1 : step);
        effect->setLevel(plan.effectLevel);
        effect->setLocalZOrder(EFFECT_Z);
        // Beams and spinners measure from this position, and kinds 5 and 6 may move the sprite
        // away from it, so it has to be set before the switch.
        effect->setPosition(centre);
        effect->defaultSprite();

        std::function<void()> onShown;
        if (plan.plain) {
            // Plain sprites play once and are then freed; they hold no busy count.
            onShown = [effect] { effect->setDestroy(true); };
            effect->showEffect(onShown, false);
            continue;
        }
        switch (kind) {
        case 1:
        case 3:
            setUpLineKind(call, effect, i, plan, onShown);
            break;
        case 2:
            setUpSpinnerKind(call, effect, result);
            break;
        case 4:
            setUpBeamKind(call, effect, plan, result);
            break;
        case 5:
            setUpCleanKind(call, effect, i, plan, onShown);
            break;
        case 6:
            setUpCellKind(call, effect, i, plan, onShown);
            break;
        default:
            break;
        }
        effect->showEffect(onShown, plan.loop);
        // Only the carrier goes on from here. The sprite is freed without a release, since the
        // carrier's callback or the early return gives back the count.
        if (kind == 2 && step == 1) {
            effect->stopAllActions();
            effect->setDestroy(true);
        }
    }

    if (kind == 4) markBeams(call, plan);
    if (kind == 5) markClean(call, plan);
    if ((kind == 1 || kind == 3) && !plan.plain) {
        // Plain effects are out, so a level other than 3 can only be 2 or 4 here. The marks come
        // after the sprites, so those of a nested step are already set.
        if (level == 3) {
            markRing(call, plan);
        } else {
            markLine(call, plan);
        }
    }
    return result;
}
