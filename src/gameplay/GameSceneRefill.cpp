// Gravity and refill: which fruit fills each empty cell (straight from above, sliding in from
// a neighbouring column, out of a board hole, or dropped in new above the top row) and the
// start of its fall; the frame loop moves and lands it.
#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "gameplay/BoardIndex.h"
#include "gameplay/FruitCode.h"
#include "gameplay/GameScene.h"
#include "state/DatabaseController.h"
#include "state/GameFunction.h"

using engine::Vec2;

namespace {

// Every fruit that starts to fall, leaves a hole exit or drops in starts at this speed.
constexpr float kStartSpeed = 700.0f;
// Gap between new fruits queued above one column.
constexpr float kDropGap = 120.0f;
// Draws for one new fruit before the fall-back choice.
constexpr int kSpawnDraws = 100;
int spawnLimitAt(const GameScene& scene, size_t index) {
    return index < scene.spawnLimits.size() ? scene.spawnLimits[index] : 0;
}

// The code of the next fruit dropped in, or 0 when there is none to drop.
int chooseSpawnCode(GameScene& scene) {
    const bool helping = DatabaseController::getInstance()->getHelping();
    if (helping) {
        // The help page's scripted drops come first, whatever the limits.
        while (!scene.dropList.empty()) {
            const int code = scene.dropList.front();
            scene.dropList.erase(scene.dropList.begin());
            if (fruitcode::isFruit(code)) return code;
        }
    }
    const std::vector<int>& kinds = scene.spawnKinds;
    size_t firstUnlimited = kinds.size();
    size_t firstValid = kinds.size();
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (!fruitcode::isFruit(kinds[i])) continue;
        if (firstValid == kinds.size()) firstValid = i;
        if (firstUnlimited == kinds.size() && spawnLimitAt(scene, i) == 0) firstUnlimited = i;
    }
    if (firstValid == kinds.size()) {
        if (!scene.spawnEmptyLogged_) {
            scene.spawnEmptyLogged_ = true;
            engine::log("refill: level %d has no fruit code to drop in", scene.levelIndex + 1);
        }
        return 0;
    }
    const int n = static_cast<int>(kinds.size());
    int lastDrawn = 0;
    for (int draw = 0; draw < kSpawnDraws; ++draw) {
        int i = 0;
        if (helping) {
            i = engine::Random::shared().uniformInt(0, n - 1);
        } else {
            i = GameFunction::randomIntegerForLevelGame(scene.levelIndex, 0, n - 1);
            if (i < 0 || i >= n) i = engine::Random::shared().uniformInt(0, n - 1);
        }
        const int code = kinds[static_cast<size_t>(i)];
        if (!fruitcode::isFruit(code)) continue;
        lastDrawn = code;
        const int limit = spawnLimitAt(scene, static_cast<size_t>(i));
        if (limit == 0 || scene.getQuantityByID(code) < limit) return code;
    }
    if (firstUnlimited != kinds.size()) return kinds[firstUnlimited];
    return lastDrawn != 0 ? lastDrawn : kinds[firstValid];
}

// Puts a new fruit above the top row of `column`, queued above a new fruit already waiting
// over the cell below.
FruitSprite* dropNewFruit(GameScene& scene, int column, int row) {
    const int code = chooseSpawnCode(scene);
    if (code == 0) return nullptr;
    FruitSprite* fruit = scene.obtainFruit(code);
    if (!fruit) return nullptr;
    const float h = scene.cellSize.height;
    const float rows = static_cast<float>(scene.rows());
    const float topCentre = rows * h / 2 - h / 2;
    const float bottomCentre = -rows * h / 2 + h / 2;
    float y = rows * h / 2 + h / 2;
    if (row != scene.rows() - 1) {
        const FruitSprite* below = scene.fruitAt(column, row + 1);
        if (below && (below->getPositionY() > topCentre || below->getPositionY() < bottomCentre)) {
            y = below->getPositionY() + h + kDropGap;
        }
    }
    const Vec2 start(scene.positionOfCell(column, row).x, y);
    fruit->setPosition(start);
    FruitSprite* body = fruit->getBody();
    if (body) body->setPosition(start);
    fruit->setSpeed(kStartSpeed);
    fruit->setMoving(true);
    if (body) body->setCurrentRound(scene.roundStamp);
    return fruit;
}

FruitSprite* attachedFruit(const CellSprite* hole) {
    return hole ? dynamic_cast<FruitSprite*>(hole->getUserObject()) : nullptr;
}

// Whether the cell at (`column`, `row`) takes fruits from anywhere but out of `exit`; sets
// `fromExit` when `exit` is one of its sources. A cell falls straight from above first (the
// straight pass runs before any slide, so a column that reaches an exit is fed by that exit
// alone); only a column blocked above fills by fruits sliding in from its neighbours, which
// are asked the same in turn, and another hole's exit by whatever fills its entrance. Cells in
// `visited` are already being asked and add no other source.
bool fillsFromElsewhere(const GameScene& scene, const CellSprite* exit, int column, int row,
                        std::vector<bool>& visited, bool& fromExit) {
    if (!scene.isOnBoard(column, row) || column >= scene.columns() || row >= scene.rows()) return false;
    const size_t index = static_cast<size_t>(column) * static_cast<size_t>(scene.rows()) + static_cast<size_t>(row);
    if (visited[index]) return false;
    visited[index] = true;
    for (int r = row; r >= 0; --r) {
        const CellSprite* cell = scene.cellAt(column, r);
        if (!cell || cell->isStack()) {
            // As findFruitOnCol slides: from either side at every height above the cell, the
            // blocking one included.
            for (int above = r; above < row; ++above) {
                for (const int side : {column - 1, column + 1}) {
                    if (!scene.isOnBoard(side, above)) continue;
                    const CellSprite* beside = scene.cellAt(side, above);
                    if (!beside || beside->isStack()) continue;
                    if (fillsFromElsewhere(scene, exit, side, above, visited, fromExit)) return true;
                }
            }
            return false;
        }
        if (const CellSprite* other = scene.getHole(Vec2(column, r), 2)) {
            if (other == exit) {
                fromExit = true;
                return false;
            }
            // Another hole hands on what its entrance takes, so its exit is fed from there.
            const CellSprite* entrance = other->getObject();
            if (!entrance) return false;
            const Vec2 at = entrance->getPostionCell();
            return fillsFromElsewhere(scene, exit, boardIndex(at.x), boardIndex(at.y), visited, fromExit);
        }
    }
    // New fruits drop in over the top row.
    return true;
}

// True when every fruit that could refill the entrance's cell has to come out of `exit` first:
// the hole then only turns those fruits round and round, and the gap below the exit never fills.
bool holeFeedsItsOwnColumn(const GameScene& scene, const CellSprite* exit, const CellSprite* entrance) {
    const Vec2 at = entrance->getPostionCell();
    std::vector<bool> visited(static_cast<size_t>(scene.columns()) * static_cast<size_t>(scene.rows()), false);
    bool fromExit = false;
    const bool elsewhere = fillsFromElsewhere(scene, exit, boardIndex(at.x), boardIndex(at.y), visited, fromExit);
    return fromExit && !elsewhere;
}

}  // namespace

bool GameScene::resortMap() {
    bool moved = false;
    auto fill = [&](int column, int row, bool diagonal) {
        CellSprite* cell = cellAt(column, row);
        if (!cell || fruitAt(column, row) || cell->isStack()) return;
        FruitSprite* fruit = findFruitOnCol(column, row, 0, diagonal);
        fruitGrid[column][row] = fruit;
        if (!fruit) return;
        fruit->fall();
        fruit->setPostionCell(Vec2(column, row));
        cell->addObject(fruit);
        moved = true;
    };
    // Straight falls from the bottom first, so columns settle before anything slides sideways.
    for (int row = rows() - 1; row >= 0; --row) {
        for (int column = columns() - 1; column >= 0; --column) {
            CellSprite* entrance = getHole(Vec2(column, row), 1);
            if (entrance && entrance->isHole() && !attachedFruit(entrance)) {
                if (FruitSprite* fruit = findFruitOnCol(column, row, 1, true)) {
                    fruit->fall();
                    entrance->setUserObject(fruit);
                    moved = true;
                }
            }
            fill(column, row, false);
        }
    }
    for (int row = 0; row < rows(); ++row) {
        for (int column = 0; column < columns(); ++column) fill(column, row, true);
    }
    return moved;
}

FruitSprite* GameScene::findFruitOnCol(int column, int row, int mode, bool diagonal) {
    if (!isOnBoard(column, row)) return nullptr;
    if (mode == 1) {
        FruitSprite* fruit = fruitAt(column, row);
        if (!fruit || fruit->isMoving()) return nullptr;
        fruitGrid[column][row] = nullptr;
        fruit->setMoving(true);
        fruit->setSpeed(kStartSpeed);
        return fruit;
    }
    CellSprite* target = cellAt(column, row);
    for (int r = row; r >= 0; --r) {
        CellSprite* cell = cellAt(column, r);
        const bool blocked = !cell || cell->isStack();
        if (!blocked) {
            if (FruitSprite* fruit = fruitAt(column, r)) {
                fruitGrid[column][r] = nullptr;
                fruit->setSpeed(kStartSpeed);
                fruit->setMoving(true);
                return fruit;
            }
        }
        if (diagonal && r != row && target && target->getSlot()) {
            for (const int side : {column - 1, column + 1}) {
                FruitSprite* fruit = fruitAt(side, r);
                if (!fruit || fruit->isStack() || fruit->isMoving()) continue;
                // It slides in with the speed it had.
                fruit->setMoving(true);
                fruit->activeQueue(false);
                fruitGrid[side][r] = nullptr;
                return fruit;
            }
        }
        if (blocked) return nullptr;
        if (CellSprite* exit = getHole(Vec2(column, r), 2)) {
            CellSprite* entrance = exit->getObject();
            // An exit without its entrance leads nowhere.
            if (!entrance) return nullptr;
            if (FruitSprite* fruit = attachedFruit(exit)) {
                engine::RefPtr<FruitSprite> keep(fruit);
                exit->setUserObject(nullptr);
                exit->setHole(false);
                fruit->setMoving(true);
                fruit->setSpeed(kStartSpeed);
                if (target) target->setSlot(true);
                return fruit;
            }
            if (holeFeedsItsOwnColumn(*this, exit, entrance)) return nullptr;
            entrance->setHole(true);
            if (target) target->setSlot(false);
            return nullptr;
        }
    }
    return dropNewFruit(*this, column, row);
}

bool GameScene::findWayforFruit(Vec2 cell) {
    const int column = boardIndex(cell.x);
    const int row = boardIndex(cell.y);
    FruitSprite* fruit = fruitAt(column, row);
    if (!fruit) return false;
    CellSprite* hole = getHole(cell, 0);
    if (!hole || !hole->isHole() || attachedFruit(hole)) return false;
    hole->setUserObject(fruit);
    fruitGrid[column][row] = nullptr;
    return true;
}

bool GameScene::checkWayForFruit(int column, int row) {
    for (const int c : {column - 1, column + 1}) {
        if (!isOnBoard(c, row + 1)) continue;
        const CellSprite* cell = cellAt(c, row + 1);
        if (!fruitAt(c, row + 1) && cell && cell->isVisible() && !cell->isStack()) return true;
    }
    return false;
}

CellSprite* GameScene::getHole(Vec2 cell, int which) const {
    auto find = [&](const std::vector<CellSprite*>& ends) -> CellSprite* {
        for (CellSprite* end : ends) {
            if (!end) continue;
            const Vec2 p = end->getPostionCell();
            if (boardIndex(p.x) == boardIndex(cell.x) && boardIndex(p.y) == boardIndex(cell.y)) return end;
        }
        return nullptr;
    };
    switch (which) {
        case 1:
            return find(holeEntrances);
        case 2:
            return find(holeExits);
        case 0: {
            CellSprite* entrance = find(holeEntrances);
            return entrance ? entrance : find(holeExits);
        }
        default:
            return nullptr;
    }
}
