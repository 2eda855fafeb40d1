// Merging: the fruits of a shaped group of mergeable kinds fly into the group's origin, which
// collects their quantities and may level up; and the short flash where a fruit disappears.
#include <algorithm>

#include "engine/actions/Actions.h"
#include "gameplay/BoardIndex.h"
#include "gameplay/GameScene.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"

using engine::Vec2;

namespace {

// Merged fruits fly at this speed (points per second).
constexpr float kFlightSpeed = 800.0f;
constexpr int kSameLevelKind = 8;
constexpr int kLargestQuantity = 9;

// The last hit reaction of a piece, run with "a match beside it".
void sideHit(CellSprite* piece) {
    if (!piece) return;
    const CellSprite::DestroyCallback hit = piece->getLastFuncDestroyEffect();
    if (hit) hit(0);
}

}  // namespace

void GameScene::mixFruit(Vec2 origin, std::vector<Vec2> cells, int shapeLevel) {
    boardDirty = true;
    FruitSprite* originFruit = fruitAt(boardIndex(origin.x), boardIndex(origin.y));
    if (!originFruit) return;
    const engine::RefPtr<FruitSprite> boss(originFruit);
    playEffect("snd_upgrade_fruit.mp3");
    const bool sameLevelKind = boss->getID() == kSameLevelKind;
    if (sameLevelKind) boss->setExploreAround(true);

    float longest = 0.0f;
    for (const Vec2& cell : cells) {
        FruitSprite* flying = fruitAt(boardIndex(cell.x), boardIndex(cell.y));
        if (!flying || flying == boss.get()) continue;
        flying->setExploreAround(true);
        const float d = flying->getPosition().distance(boss->getPosition()) / kFlightSpeed;
        longest = std::max(longest, d);
        holdBusy();
        delay(d);
        const engine::RefPtr<FruitSprite> fruit(flying);
        FruitSprite* picture = flying->getBody() ? flying->getBody() : flying;
        auto arrive = [this, fruit, boss, origin, cell]() {
            releaseBusy();
            // The origin may have been destroyed and dealt out again elsewhere while this fruit
            // was in the air; only the fruit still at the origin takes its dirt.
            const bool originStands = fruitAt(boardIndex(origin.x), boardIndex(origin.y)) == boss.get() && !boss->isDestroy();
            if (fruit->iisDirty() && originStands && !boss->iisDirty()) {
                boss->setExploreAround(true);
                playEffect(WSupport::formatText("snd_dirty_fruit%d.mp3", boss->getID()));
                addEffectForFruit(CellSprite::DIRT_ID, boss.get());
                destroyQueue.push_back(boss.get());
            }
            fruit->destroy();
            for (const Vec2& near : getVecNearBy(cell)) {
                CellSprite* nearCell = cellAt(boardIndex(near.x), boardIndex(near.y));
                if (nearCell) sideHit(nearCell->getEffect());
                FruitSprite* nearFruit = fruitAt(boardIndex(near.x), boardIndex(near.y));
                if (nearFruit) sideHit(nearFruit->getBody());
            }
            deadFruits.push_back(fruit.get());
        };
        picture->runAction(engine::Sequence::create(engine::MoveTo::create(d, boss->getPosition()),
                                                    engine::CallFunc::create(arrive)));
        flying->fadeTo(0.9f * d, 255, 0);
        fruitGrid[boardIndex(cell.x)][boardIndex(cell.y)] = nullptr;
        delay(d);
        if (!sameLevelKind) {
            const int total = boss->getQuantity() + flying->getQuantity() + flying->getRate();
            boss->setQuantity(std::min(total, kLargestQuantity), true);
        }
    }

    if (sameLevelKind) {
        boss->setIndexCheck(frameStamp);
        // The fruit runs these itself, so it outlives them.
        FruitSprite* self = boss.get();
        self->runAction(engine::Sequence::create(
            engine::DelayTime::create(longest), engine::CallFunc::create([this, self]() {
                self->activeEffectLevel(
                    [this, self]() {
                        // A kind-8 fruit that reached its top level goes once the board's wait ends.
                        if (self->getLevel() == 3) self->setDelayDestroy(delayTime + 0.0001f);
                    },
                    nullptr);
            })));
    }

    const size_t count = cells.size();
    if (count < 3 || (count == 3 && !sameLevelKind)) return;
    int level = boss->getLevel() + 1;
    if (sameLevelKind) {
        level = std::min(level, 3);
    } else {
        if (shapeLevel == 5) level = 4;
        level = std::min(level, 4);
    }
    boss->setLevel(level, false);
    if (!sameLevelKind) {
        WSprite* flash = showEffect(
            "effect_upgrade%d.png", 1, 6, 0.1f, boss->getPosition(), [boss]() { boss->activeEffectLevel(nullptr, nullptr); },
            nullptr, true, nullptr, false, 1);
        if (flash) {
            if (flash->getParent()) flash->setLocalZOrder(boss->getLocalZOrder() + 1);
            else boardNode->addChild(flash, boss->getLocalZOrder() + 1);
        }
    }
    delay(0.6f);
}

void GameScene::showEffectDestroy(FruitSprite*, Vec2 position, std::function<void()> onEnd) {
    delay(0.4f);
    WSprite* sprite = obtainEffectGame(1);
    if (!sprite) return;
    WPoolManager::getInstance()->privateChildrenObject(sprite);
    showEffect("effect_destroy1_%d.png", 1, 6, 0.1f, position, std::move(onEnd), nullptr, true, sprite, false, 1);
    if (!sprite->getParent() && boardNode) boardNode->addChild(sprite);
}
