// Creatures and board hazards of the level scene: the random cell picker the whole board uses,
// the bee that repairs covers, the rabbit that steals a fruit, the water tap's drops, the
// tomatoes' targets and the fruits' idle emotes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "gameplay/BoardSupport.h"
#include "gameplay/BoardRandom.h"
#include "gameplay/GameScene.h"
#include "toolkit/WNodeCutted.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"

namespace {

// Straight flights of the creatures and the drops keep one speed whatever the distance.
constexpr float CREATURE_SPEED = 800.0f;

// A cell the picker may hand out. Kind 2 above level 1 never qualifies: the level rule leaves
// only kind 8 eligible above level 1.
bool isEligibleCell(const GameScene& scene, int column, int row, int kind, bool fruitsOnly, bool skipBlocked) {
    // A cover of type 0 qualifies its cell at once, before the fruit is looked at, so kind, level
    // and skipBlocked have no say for it. With fruitsOnly set this shortcut is gone and the cell
    // must hold a suitable fruit.
    if (!fruitsOnly) {
        const CellSprite* cell = scene.cellAt(column, row);
        const CellSprite* cover = cell ? cell->getEffect() : nullptr;
        if (cover && cover->getType() == 0) return true;
    }
    const FruitSprite* fruit = scene.fruitAt(column, row);
    if (!fruit) return false;
    if (skipBlocked && (fruit->isStack() || fruit->isSnowEffect())) return false;
    const int fruitKind = fruit->getID();
    // Kind 0 stands for every fruit ID except 9; a fruit with ID 9 passes only when 9 itself is
    // asked for.
    if (!(fruitKind == kind || (kind == 0 && fruitKind != 9))) return false;
    if (fruit->isMoving() || fruit->isEffect()) return false;
    return fruit->getLevel() == 1 || fruitKind == 8;
}

// Rejection sampling over the whole board into `out` (cleared first): stops once every
// eligible cell or `count` cells are held, and after a single draw when none is eligible.
// A board without cells makes no draw at all.
void drawRandomCells(const GameScene& scene, std::vector<engine::Vec2>& out, int count, int kind, bool fruitsOnly,
                     bool skipBlocked) {
    out.clear();
    const int columns = scene.columns();
    const int rows = scene.rows();
    if (columns <= 0 || rows <= 0) return;
    int eligible = 0;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            if (isEligibleCell(scene, c, r, kind, fruitsOnly, skipBlocked)) ++eligible;
        }
    }
    // Capping the request by the counted cells is what lets the loop below end: with 3 eligible
    // cells and a count of 7 it looks for 3, and a negative count becomes 0. The board must not
    // change between the count and the draws.
    const size_t wanted = static_cast<size_t>(std::max(0, std::min(eligible, count)));
    do {
        const int c = boardRandom(0, columns - 1);
        const int r = boardRandom(0, rows - 1);
        const engine::Vec2 cell(static_cast<float>(c), static_cast<float>(r));
        // The coordinates come from ints, so comparing them as floats is exact. A cell drawn twice
        // is passed over and another is drawn.
        if (out.size() < wanted && std::find(out.begin(), out.end(), cell) == out.end() &&
            isEligibleCell(scene, c, r, kind, fruitsOnly, skipBlocked)) {
            out.push_back(cell);
        }
    } while (out.size() < wanted);
}

// Where a creature over (column, row) hovers, in scene space.
engine::Vec2 perchPoint(const GameScene& scene, int column, int row) {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    // The board position is scaled, moved by half the visible size, then shifted by half a cell
    // height less 40 points. A cell height of 80 gives no shift, one of 100 raises the point by
    // 10.
    return scene.positionOfCell(column, row) * scene.scaleCenter + engine::Vec2(size.width / 2, size.height / 2) -
           engine::Vec2(0.0f, 40.0f - scene.cellSize.height / 2);
}

engine::Vec2 cellOf(const CellSprite* sprite) {
    return sprite->getPostionCell();
}

}  // namespace

// The first argument is ignored, so the draw covers the whole board and is not centred on the cell
// a caller passes. A count above the number of eligible cells gives a shorter list.
std::vector<engine::Vec2> GameScene::getVecRandom(engine::Vec2, int count, int kind, bool fruitsOnly,
                                                  bool skipBlocked) {
    std::vector<engine::Vec2> cells;
    drawRandomCells(*this, cells, count, kind, fruitsOnly, skipBlocked);
    return cells;
}

void GameScene::refreshTomato() {
    for (int r = rows() - 1; r >= 0; --r) {
        for (int c = columns() - 1; c >= 0; --c) {
            FruitSprite* fruit = fruitAt(c, r);
            if (!fruit || fruit->getID() != 4 || fruit->getLevel() <= 1) continue;
            const engine::Vec2 cell(static_cast<float>(c), static_cast<float>(r));
            // A level 2 tomato gets up to 3 targets, a level 3 one up to 5. Passing fruitsOnly as
            // false lets cells with type 0 covers be targets too. planFor in the effects code
            // reads this list back when the tomato fires.
            fruit->setListRandom(getVecRandom(cell, 2 * fruit->getLevel() - 1, 0, false, false));
        }
    }
}

void GameScene::showBee() {
    // The count is taken before the search, so each way out must give it back: the two early
    // returns do it here, a finished flight does it in perchOn.
    holdBusy();
    // Only a damaged cover can be repaired: flat decorations (no hit points) and sound covers
    // are no perch.
    std::vector<engine::Vec2> candidates;
    for (int r = rows() - 1; r >= 0; --r) {
        for (int c = columns() - 1; c >= 0; --c) {
            const CellSprite* cell = cellAt(c, r);
            const CellSprite* cover = cell ? cell->getEffect() : nullptr;
            if (cover && cover->getType() == 0 && cover->getHeal() >= 1 && cover->getHeal() <= 2) {
                candidates.emplace_back(static_cast<float>(c), static_cast<float>(r));
            }
        }
    }
    if (candidates.empty()) {
        releaseBusy();
        return;
    }
    const engine::Vec2 chosen = candidates[static_cast<size_t>(boardRandom(0, static_cast<int>(candidates.size()) - 1))];
    const int column = static_cast<int>(chosen.x);
    const int row = static_cast<int>(chosen.y);
    CellSprite* cell = cellAt(column, row);
    CellSprite* cover = cell->getEffect();
    CellSprite* newBee = CellSprite::createCell("ig_bee%d.png");
    if (!newBee) {
        releaseBusy();
        return;
    }
    const engine::Vec2 perch = perchPoint(*this, column, row);
    bee = newBee;
    addChild(bee);
    // The user object marks a bee that has not been sent off yet. leaveBee does nothing without it
    // and clears it, so one bee cannot be sent off twice.
    bee->setUserObject(cell);
    bee->setScale(scaleCenter);
    bee->setPostionCell(chosen);
    const engine::Vec2 start(-bee->getContentSize().width / 2, perch.y + 100.0f);
    showEffect("ig_bee%d.png", 1, 3, 0.1f, start, nullptr, nullptr, false, bee, true, 1);
    cover->setLocalZOrder(10000);
    // This link and the bee field are what perchOn compares on arrival; if either names another
    // sprite by then, the landing is dropped.
    cover->setEffectOnthis(bee);
    bee->setFlippedX(true);

    CellSprite* flying = bee;
    const float seconds = start.distance(perch) / CREATURE_SPEED;
    auto perchOn = [this, flying, cover]() {
        // Released ahead of the check below, so a landing that is dropped still returns the count.
        releaseBusy();
        if (bee != flying || cover->getEffectOnthis() != flying) return;
        // Between leaving the scene and joining the cover the bee has no parent to hold it, so
        // this reference keeps it alive.
        engine::RefPtr<CellSprite> keep(flying);
        flying->removeFromParent(false);
        cover->addChild(flying);
        flying->setPosition(cover->getContentSize().width / 2, cellSize.height);
        flying->setScale(1.0f);
        // Its wings keep beating from the flight in: a move to another parent keeps the bee's
        // actions, and a second loop would only double the frames.
        const float coverWidth = cover->getContentSize().width;
        // The cover is to swing about a point below its middle. For a square cover 100 wide and a
        // cell height of 80 the pivot is 0.4 and the anchor 0.1 from the bottom; the anchor and
        // the position both drop 40 points, so the picture itself stays where it was. A width of 0
        // leaves the anchor in the middle instead of dividing by zero.
        const float pivot = coverWidth > 0 ? (cellSize.height / 2) / coverWidth : 0.0f;
        const engine::Vec2 cellPosition = positionOfCell(static_cast<int>(cellOf(flying).x), static_cast<int>(cellOf(flying).y));
        cover->setAnchorPoint(engine::Vec2(0.5f, 0.5f - pivot));
        cover->setPosition(cellPosition - engine::Vec2(0.0f, cellSize.height / 2));
        auto slowDown = [this, flying]() {
            if (bee != flying) return;
            // The old wing loop must end before the slower one starts, or both would set frames on
            // the same bee.
            flying->stopAllActions();
            showEffect("ig_bee%d.png", 1, 3, 0.15f, flying->getPosition(), nullptr, nullptr, false, flying, true, 1);
        };
        // The two turns cancel out, 20 degrees one way and 20 back, so the cover finishes at the
        // angle it had; slowDown follows after 2.4 seconds.
        cover->runAction(engine::Sequence::create(
            engine::EaseExponentialOut::create(engine::RotateBy::create(1.2f, 20.0f)),
            engine::EaseOut::create(engine::EaseElasticOut::create(engine::RotateBy::create(1.2f, -20.0f), 0.3f), 0.5f),
            engine::CallFunc::create(slowDown)));
    };
    bee->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, perch), engine::CallFunc::create(perchOn)));
}

void GameScene::leaveBee() {
    if (!bee || !bee->getUserObject()) return;
    CellSprite* leaving = bee;
    const engine::Vec2 cellPos = cellOf(leaving);
    const int column = static_cast<int>(cellPos.x);
    const int row = static_cast<int>(cellPos.y);
    const engine::Vec2 perch = perchPoint(*this, column, row);
    const engine::Size size = visibleSize;
    const engine::Vec2 exit(size.width + leaving->getContentSize().width / 2, perch.y + 100.0f);

    engine::RefPtr<CellSprite> keep(leaving);
    // The cover the bee sat on forgets it, so it draws at its board place again.
    if (auto* perchedOn = dynamic_cast<CellSprite*>(leaving->getParent())) {
        if (perchedOn->getEffectOnthis() == leaving) perchedOn->setEffectOnthis(nullptr);
        perchedOn->stopAllActions();
        perchedOn->setRotation(0.0f);
    }
    // The cover is looked up afresh from the board, because it may have gone while the bee sat
    // there. Without a cover the bee still flies off, and no repair is made.
    CellSprite* cell = isOnBoard(column, row) ? cellAt(column, row) : nullptr;
    CellSprite* cover = cell ? cell->getEffect() : nullptr;
    if (cover && cover->getEffectOnthis() == leaving) cover->setEffectOnthis(nullptr);
    leaving->stopAllActions();
    leaving->removeFromParent(false);
    addChild(leaving);
    leaving->setPosition(perch);
    leaving->setScale(scaleCenter);
    showEffect("ig_bee%d.png", 1, 3, 0.1f, perch, nullptr, nullptr, false, leaving, true, 1);

    if (cover) {
        holdBusy();
        const engine::Vec2 cellPosition = positionOfCell(column, row);
        cover->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        cover->setPosition(cellPosition);
        cover->setRotation(0.0f);
        const int id = cover->getID();
        engine::RefPtr<CellSprite> repaired(cover);
        auto repair = [this, repaired, id]() {
            // The picture number goes down as the hit points go up: ID 5 with 1 point becomes ID 4
            // with 2.
            repaired->setID(id - 1, true);
            repaired->setHeal(repaired->getHeal() + 1);
            releaseBusy();
        };
        const int frames = destroyFramesOfMapEffect(id);
        if (frames > 0) {
            // The last part is added after formatName has filled in its number, so its %d stays
            // for showEffect to fill with the frame. Running from the last frame to 1 plays the
            // destruction backwards. For ID 5 the names start with ig_destroy_effect_map4_.
            const std::string pattern = formatName("ig_destroy_effect_map%d_", id - 1) + "%d.png";
            showEffect(pattern, frames, 1, 0.1f, cellPosition, repair, nullptr, false, cover, false, 1);
        } else {
            // No frames to play back for this picture: the repair lands at once.
            repair();
        }
    }

    leaving->setUserObject(nullptr);
    const float seconds = perch.distance(exit) / CREATURE_SPEED;
    auto gone = [this, leaving]() {
        if (bee == leaving) bee = nullptr;
        // The clean-up runs as an action of the scene, not inside the bee's own running sequence,
        // and the captured reference keeps the bee valid until then.
        runAction(engine::CallFunc::create([keepBee = engine::RefPtr<CellSprite>(leaving)]() {
            WPoolManager::getInstance()->privateCleanObject(keepBee.get());
        }));
    };
    leaving->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, exit), engine::CallFunc::create(gone)));
}

void GameScene::showRabbit(engine::Vec2 cell) {
    const int column = static_cast<int>(cell.x);
    const int row = static_cast<int>(cell.y);
    if (!isOnBoard(column, row) || !boardNode || !rabbitClip) return;
    CellSprite* newRabbit = CellSprite::createCell("ig_rabbit%d.png");
    if (!newRabbit) return;
    const engine::Vec2 cellPosition = positionOfCell(column, row);
    WSprite* hole = showEffect("ig_hole_rabbit%d.png", 1, 6, 0.1f, cellPosition, nullptr, nullptr, false, nullptr,
                               false, 1);
    if (hole) {
        if (hole->getParent()) hole->removeFromParent(false);
        boardNode->addChild(hole, 5002);
    }
    rabbit = newRabbit;
    rabbit->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    rabbit->setUserObject(hole);
    rabbit->setID(1, true);
    rabbit->setPostionCell(cell);
    // Stays set until twitch clears it, which keeps updateEmo from starting a smile while the
    // rabbit is still climbing out.
    rabbit->setRunningEffect(true);
    rabbitClip->setLocalZOrder(5000);
    // Given back once by takeFruit, at once if the fruit can no longer be taken, otherwise in sunk
    // after it has gone down.
    holdBusy();

    engine::RefPtr<FruitSprite> fruit(fruitAt(column, row));
    if (fruit) {
        fruit->setEffect(true);
        fruit->setStack(true);
        fruit->setLocalZOrder(5001);
        if (FruitSprite* body = fruit->getBody()) body->setLocalZOrder(5001);
    }
    rabbitClip->addChild(rabbit);
    rabbitClip->setPosition(cellPosition);
    const float h = cellSize.height;
    // The anchor is the bottom middle, so with a cell height of 80 and a rabbit 100 high it starts
    // at -120 and later rises to -40.
    rabbit->setPosition(0.0f, -h / 4 - rabbit->getContentSize().height);
    rabbit->setVisible(false);

    CellSprite* rising = rabbit;
    auto takeFruit = [this, fruit, column, row, h]() {
        // This runs about 1.4 seconds after the start: 0.3 waiting, 0.4 rising, 0.7 jumping. The
        // cell may have a different fruit by then, so it is checked again before anything is
        // taken.
        if (!fruit || fruitAt(column, row) != fruit.get() || fruit->isDestroy()) {
            if (fruit) fruit->setEffect(false);
            releaseBusy();
            return;
        }
        // The grid and the cell let go before the fall is shown, so the board already sees the
        // cell as empty. The captured reference keeps the fruit alive from here on.
        fruitGrid[static_cast<size_t>(column)][static_cast<size_t>(row)] = nullptr;
        if (CellSprite* held = cellAt(column, row)) {
            held->addObject(nullptr);
            held->setStack(true);
        }
        FruitSprite* body = fruit->getBody();
        if (!body) body = fruit.get();
        engine::RefPtr<FruitSprite> keepBody(body);
        body->removeFromParent(false);
        rabbitClip->addChild(body, 0);
        body->setPosition(0.0f, 0.0f);
        auto sunk = [this, fruit, keepBody]() {
            fruit->destroy();
            fruit->setEffect(false);
            keepBody->removeFromParent(false);
            boardNode->addChild(keepBody.get());
            keepBody->setPosition(0.0f, 0.0f);
            destroyQueue.eraseObject(fruit.get());
            deadFruits.push_back(fruit.get());
            releaseBusy();
        };
        body->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, engine::Vec2(0.0f, -h)),
                                                 engine::CallFunc::create(sunk)));
    };
    auto twitch = [this, rising]() {
        if (rabbit != rising) return;
        rising->setRunningEffect(false);
        showEffect("ig_rabbit_buzzear%d.png", 1, 4, 0.2f, rising->getPosition(), nullptr, nullptr, false, rising, true,
                   1);
    };
    auto emerged = [this, rising, takeFruit, twitch, h]() {
        rising->setID(1, true);
        showEffect("ig_rabbit%d.png", 1, 6, 0.1f, rising->getPosition(), nullptr, nullptr, false, rising, false, 1);
        // The jump and the settling frames both start 0.7 s from here; chaining them keeps the
        // frames from cutting the jump short.
        auto settle = [this, rising, twitch, h]() {
            showEffect("ig_rabbit%d.png", 6, 9, 0.1f, engine::Vec2(0.0f, -h / 2 - 10.0f), twitch, nullptr, false,
                       rising, false, 1);
        };
        rising->runAction(engine::Sequence::create(
            engine::JumpTo::create(0.7f, engine::Vec2(0.0f, -h / 2 - 10.0f), 70.0f, 1),
            engine::CallFunc::create(takeFruit), engine::CallFunc::create(settle)));
    };
    rising->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::Show::create(),
                                               engine::MoveTo::create(0.4f, engine::Vec2(0.0f, -h / 2)),
                                               engine::CallFunc::create(emerged)));
}

void GameScene::clearDirty(engine::Vec2 tapCell) {
    // Returns a count held before this call, so it must come ahead of the early return; every drop
    // then takes its own.
    releaseBusy();
    const int tapColumn = static_cast<int>(tapCell.x);
    const int tapRow = static_cast<int>(tapCell.y);
    if (!isOnBoard(tapColumn, tapRow) || !boardNode) return;
    const engine::Vec2 tapPosition = positionOfCell(tapColumn, tapRow);
    const std::vector<engine::Vec2> targets = getVecRandom(tapCell, 4, 0, true, true);
    for (const engine::Vec2& target : targets) {
        const int a = static_cast<int>(target.x);
        const int b = static_cast<int>(target.y);
        FruitSprite* fruit = fruitAt(a, b);
        // The picker lets ID 8 through, so some of the 4 draws may be dropped here and fewer drops
        // fly.
        if (!fruit || fruit->getID() == 8) continue;
        WSprite* drop = WSprite::create("ig_water.png");
        if (!drop) continue;
        holdBusy();
        const engine::Vec2 landing = positionOfCell(a, b);
        drop->setAnchorPoint(engine::Vec2(0.5f, 0.1f));
        boardNode->addChild(drop, 10000);
        drop->setPosition(tapPosition - engine::Vec2(0.0f, cellSize.height / 2));
        drop->setScale(0.0f);
        // JumpTo measures height from the straight line between the ends. With the tap at 600 and
        // the landing at 200 this gives 800 - 400 = 400, so the arc peaks near 800, about 200
        // above the higher end.
        const float height = (std::max(tapPosition.y, landing.y) + 200.0f) - (landing.y + tapPosition.y) / 2;
        auto splash = [this, drop, a, b, landing]() {
            releaseBusy();
            settleTimer = 1.0f;
            delay(1.0f);
            if (WSprite* spray = showEffect("ig_effect_water%d.png", 1, 7, 0.1f, landing, nullptr, nullptr, true,
                                            nullptr, false, 1)) {
                if (spray->getParent()) spray->removeFromParent(false);
                boardNode->addChild(spray, 500);
            }
            runAction(engine::CallFunc::create([keepDrop = engine::RefPtr<WSprite>(drop)]() {
                WPoolManager::getInstance()->privateCleanObject(keepDrop.get());
            }));
            FruitSprite* wet = fruitAt(a, b);
            if (wet) {
                if (wet->iisDirty()) {
                    if (CellSprite* dirt = wet->getEffect(3, true)) WPoolManager::getInstance()->privateCleanObject(dirt);
                    // Zeroed first so that a dirty fruit of kind 5 ends at 1, not at its old
                    // quantity plus one; a clean one with 3 goes to 4.
                    wet->setQuantity(0, true);
                }
                wet->setDirtyy(false);
                if (wet->getID() == 5) {
                    wet->setQuantity(wet->getQuantity() + 1, true);
                } else {
                    wet->setID(5, true);
                    wet->setQuantity(1, true);
                }
            } else {
                wet = obtainFruit(5);
                if (!wet) return;
                wet->setPosition(landing);
                if (FruitSprite* body = wet->getBody()) body->setPosition(landing);
                if (CellSprite* cell = cellAt(a, b)) cell->addObject(wet);
                wet->setPostionCell(engine::Vec2(static_cast<float>(a), static_cast<float>(b)));
                fruitGrid[static_cast<size_t>(a)][static_cast<size_t>(b)] = wet;
            }
            wet->setMoving(true);
            boardDirty = true;
        };
        drop->runAction(engine::Spawn::create(
            engine::ScaleTo::create(0.2f, 1.8f),
            engine::Sequence::create(engine::JumpTo::create(1.0f, landing, height, 1), engine::CallFunc::create(splash))));
    }
}

void GameScene::updateEmo(float) {
    auto startsEmote = [](const FruitSprite* fruit) { return fruit && fruit->getID() != 8 && !fruit->isEmo(); };

    // emoCells_ is refilled by each round, so a round must finish with it before the next draw;
    // the delayed blink copies its column and row.
    drawRandomCells(*this, emoCells_, boardRandom(2, 4), 0, true, false);
    for (const engine::Vec2& cell : emoCells_) {
        const int c = static_cast<int>(cell.x);
        const int r = static_cast<int>(cell.y);
        FruitSprite* fruit = fruitAt(c, r);
        if (!startsEmote(fruit) || boardRandom(0, 2) != 1) continue;
        const float wait = static_cast<float>(boardRandom(0, 5)) * 0.1f;
        // The fruit may be destroyed or gone from its cell by the time the blink is due.
        auto blink = [this, keep = engine::RefPtr<FruitSprite>(fruit), c, r]() {
            if (keep->isDestroy() || fruitAt(c, r) != keep.get()) return;
            keep->showEmo("nhay_mat", 1);
        };
        runAction(engine::Sequence::create(engine::DelayTime::create(wait), engine::CallFunc::create(blink)));
    }

    drawRandomCells(*this, emoCells_, boardRandom(1, 3), 0, true, false);
    for (const engine::Vec2& cell : emoCells_) {
        FruitSprite* fruit = fruitAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
        if (!startsEmote(fruit) || boardRandom(0, 2) != 1) continue;
        // Drawn in its own statement, because the order in which two calls among the arguments are
        // evaluated is not fixed and both use the same random source.
        const int times = boardRandom(1, 3);
        fruit->showEmo(boardRandom(0, 1) == 1 ? "cuoi" : "buon", times);
    }

    drawRandomCells(*this, emoCells_, boardRandom(1, 3), 0, true, false);
    for (const engine::Vec2& cell : emoCells_) {
        FruitSprite* fruit = fruitAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
        if (!startsEmote(fruit) || boardRandom(0, 1) != 1) continue;
        fruit->showEmo("nhun_nhay", boardRandom(1, 3));
    }

    // Without a rabbit no number is drawn at all. With one the chance is about one in six, and a
    // rabbit still busy with another animation is left alone.
    if (rabbit && boardRandom(0, 5) == 2 && !rabbit->getRunningEffect()) {
        CellSprite* smiling = rabbit;
        smiling->setRunningEffect(true);
        smiling->stopAllActions();
        auto backToEars = [this, smiling]() {
            if (rabbit != smiling) return;
            showEffect("ig_rabbit_buzzear%d.png", 1, 4, 0.2f, smiling->getPosition(), nullptr, nullptr, false, smiling,
                       true, 1);
            smiling->setRunningEffect(false);
        };
        showEffect("ig_rabbit_smile%d.png", 1, 8, 0.1f, smiling->getPosition(), backToEars, nullptr, false, smiling,
                   false, boardRandom(2, 3));
    }
}
