// Match rules of the level: runs through a position, the shape and worth of a group, which
// fruits a group destroys and which one survives, the move search with its hint, and the
// reshuffle of a board that has no move.
#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "gameplay/BoardIndex.h"
#include "gameplay/GameScene.h"
#include "toolkit/WNodeCutted.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"

using engine::Vec2;

namespace {

// Kinds with their own run rules: 9 never forms a run, 8 joins only fruits of its level.
constexpr int kNoRunKind = 9;
constexpr int kSameLevelKind = 8;
// The reshuffle gives up after this many rounds, and one exchange after this many draws.
constexpr int kReshuffleRounds = 1000;
constexpr int kReshuffleDraws = 1000;

// Positions are stored as floats, so they are compared as board indices.
bool sameCell(const Vec2& a, const Vec2& b) { return boardIndex(a.x) == boardIndex(b.x) && boardIndex(a.y) == boardIndex(b.y); }

bool containsCell(const std::vector<Vec2>& list, const Vec2& p) {
    return std::any_of(list.begin(), list.end(), [&](const Vec2& q) { return sameCell(p, q); });
}

// Expects exactly two lists, horizontal then vertical, as walkRuns leaves them. A list that is not
// empty holds at least three cells.
bool anyRun(const RunList& runs) { return !runs[0].empty() || !runs[1].empty(); }

// Prefers the horizontal run. The result refers to the caller's buffer and changes with the next
// search that fills it, so copy it to keep it.
const std::vector<Vec2>& firstRun(const RunList& runs) { return runs[0].empty() ? runs[1] : runs[0]; }

// A cover that still holds: present, not destroyed, not a dirt mark.
bool liveCover(const CellSprite* cover) {
    return cover && !cover->isDestroy() && cover->getID() != CellSprite::DIRT_ID;
}

// Walks the four directions from a pivot (left from the pivot, then right of it; up from the
// pivot, then below it) into `runs`, whose buffers are reused; `joins(column, row)` decides
// each position. Short runs are emptied.
template <typename Joins>
void walkRuns(RunList& runs, int column, int row, int columns, int rows, Joins joins) {
    runs.resize(2);
    runs[0].clear();
    runs[1].clear();
    // The pivot opens both lists, which getBestLevelInVector relies on for ties. With matching
    // fruits in columns 1 to 4 and the pivot in column 3, the order is 3, 2, 1, 4. If `joins`
    // rejects the pivot itself, the walks to the right and below still run.
    for (int c = column; c >= 0 && joins(c, row); --c) runs[0].emplace_back(c, row);
    for (int c = column + 1; c < columns && joins(c, row); ++c) runs[0].emplace_back(c, row);
    for (int r = row; r >= 0 && joins(column, r); --r) runs[1].emplace_back(column, r);
    for (int r = row + 1; r < rows && joins(column, r); ++r) runs[1].emplace_back(column, r);
    for (auto& run : runs) {
        if (run.size() < 3) run.clear();
    }
}

// Runs on the live board: fruits of the pivot's kind with its frame stamp (kind 8 also of its
// level); in strict mode a live cover ends a direction.
void liveRuns(const GameScene& scene, int column, int row, bool strict, RunList& runs) {
    const FruitSprite* pivot = scene.fruitAt(column, row);
    // Even without a pivot the result has two lists, since callers index both without looking at
    // the size.
    if (!pivot) {
        runs.resize(2);
        runs[0].clear();
        runs[1].clear();
        return;
    }
    const int kind = pivot->getID();
    const int level = pivot->getLevel();
    const unsigned char stamp = pivot->getIndexCheck();
    walkRuns(runs, column, row, scene.columns(), scene.rows(), [&](int c, int r) {
        const FruitSprite* f = scene.fruitAt(c, r);
        // A pivot of kind 9 is rejected by its own test, so it yields no run.
        if (!f || f->getID() == kNoRunKind || f->getID() != kind) return false;
        if (f->getIndexCheck() != stamp) return false;
        if (kind == kSameLevelKind && f->getLevel() != level) return false;
        return !(strict && liveCover(f->getEffect()));
    });
}

// Runs on a board copy: kinds alone (kind 8 with its level); stamps and covers play no part.
void copyRuns(const BoardCopy& board, int column, int row, RunList& runs) {
    const int columnCount = static_cast<int>(board.size());
    const int rowCount = columnCount > 0 ? static_cast<int>(board[0].size()) : 0;
    if (column < 0 || row < 0 || column >= columnCount || row >= rowCount) {
        runs.resize(2);
        runs[0].clear();
        runs[1].clear();
        return;
    }
    const Vec2 pivot = board[column][row];
    walkRuns(runs, column, row, columnCount, rowCount, [&](int c, int r) {
        const Vec2& e = board[c][r];
        // Kind 0 marks an empty place. Without this test three empty places in a row would count
        // as a match.
        if (e.x == 0 || e.x == kNoRunKind) return false;
        // An entry (8, 2) joins another (8, 2) but not (8, 1); for the other kinds the level in y
        // is ignored. Entries are whole numbers, so comparing them exactly works.
        if (pivot.x == kSameLevelKind) return e.x == pivot.x && e.y == pivot.y;
        return e.x == pivot.x;
    });
}

// An exchange of two entries of a board copy, undone when it goes out of scope.
class CopyExchange {
public:
    // Lets the move searches return from the middle of a loop with the copy restored. Do not call
    // getMapInfo while one is alive: it would rewrite the copy, and the destructor would then
    // exchange two fresh entries.
    CopyExchange(BoardCopy& copy, const Vec2& a, const Vec2& b) : copy_(copy), a_(a), b_(b) { swap(); }
    ~CopyExchange() { swap(); }
    CopyExchange(const CopyExchange&) = delete;
    CopyExchange& operator=(const CopyExchange&) = delete;

private:
    void swap() { std::swap(copy_[boardIndex(a_.x)][boardIndex(a_.y)], copy_[boardIndex(b_.x)][boardIndex(b_.y)]); }
    BoardCopy& copy_;
    Vec2 a_;
    Vec2 b_;
};

}  // namespace

// Returns lists of its own, so the result stays valid while searchRuns_ is reused. The loose form
// tells what a group destroys, the strict one what it is worth.
RunList GameScene::getRelative(int column, int row, bool strict) {
    RunList runs;
    liveRuns(*this, column, row, strict, runs);
    return runs;
}

// Writes the live board into one shared copy as (kind, level), with (0, 0) for an empty place; a
// kind 4 fruit of level 2 becomes (4, 2). Each call discards what a caller changed in the copy
// before, and earlier references see the new contents.
BoardCopy& GameScene::getMapInfo() {
    const int columnCount = columns();
    const int rowCount = rows();
    // Resized only when the board's size differs, so repeated searches reuse the memory.
    if (static_cast<int>(boardCopy_.size()) != columnCount) boardCopy_.resize(columnCount);
    for (int c = 0; c < columnCount; ++c) {
        auto& column = boardCopy_[c];
        if (static_cast<int>(column.size()) != rowCount) column.resize(rowCount);
        for (int r = 0; r < rowCount; ++r) {
            const FruitSprite* f = fruitAt(c, r);
            column[r] = f ? Vec2(f->getID(), f->getLevel()) : Vec2(0, 0);
        }
    }
    return boardCopy_;
}

RunList GameScene::getRelativeInMap(int column, int row, const BoardCopy& board) const {
    RunList runs;
    copyRuns(board, column, row, runs);
    return runs;
}

// Rates the shape: 5 for five in a row, 4 for a horizontal run crossing a vertical one, 3 for a
// vertical four, 2 for a horizontal four and 1 for a plain three. Two empty runs also give 1, so
// check for a run before trusting the result.
int GameScene::getLevel(const RunList& runs) const {
    const size_t h = runs.size() > 0 ? runs[0].size() : 0;
    const size_t v = runs.size() > 1 ? runs[1].size() : 0;
    if (h >= 5 || v >= 5) return 5;
    // The pivot counts in both runs, so the smallest cross has 3 + 3 = 6 here and passes on to the
    // next test.
    if (h + v < 4) return 1;
    if (h >= 1 && v >= 1) return 4;
    if (h >= 1) return 2;
    return 3;
}

int GameScene::getScore(const RunList& runs) const {
    // Ranking bonus by shape level 1 to 5.
    static const int kBonus[] = {0, 0, 20, 10, 30, 40};
    const size_t h = runs.size() > 0 ? runs[0].size() : 0;
    const size_t v = runs.size() > 1 ? runs[1].size() : 0;
    // A plain three scores 3, a vertical four 14, a horizontal four 24, the smallest cross 36 and
    // five in a row 45. The bonus keeps the shapes apart: the largest cross, 4 + 4 + 30 = 38,
    // stays below any five. No run gives 0, which checkAllMap reads as nothing to do.
    return static_cast<int>(h + v) + kBonus[getLevel(runs)];
}

// Merges the runs into one list without repeats. A single busy fruit drops its whole run, while
// the other run may still stand; a cross can therefore shrink to a straight group, or the list can
// come back empty although there were runs.
std::vector<Vec2> GameScene::getVecDestroy(const RunList& runs, bool acceptBusy) {
    std::vector<Vec2> result;
    std::vector<Vec2> members;
    for (const auto& run : runs) {
        members.clear();
        bool voided = false;
        for (const Vec2& p : run) {
            FruitSprite* f = fruitAt(boardIndex(p.x), boardIndex(p.y));
            if (!f) continue;
            FruitSprite* body = f->getBody();
            const bool busy = f->isMoving() || f->isDestroy() || (body && body->getDirtyMove());
            // With acceptBusy a busy fruit is let through unless it carries the effect flag;
            // without it, any busy fruit voids the run.
            if (busy && !(acceptBusy && !f->isEffect())) {
                voided = true;
                break;
            }
            members.push_back(p);
        }
        if (voided) continue;
        for (const Vec2& p : members) {
            // The pivot of a cross is in both runs, so 3 + 3 entries become five cells.
            if (!containsCell(result, p)) result.push_back(p);
        }
    }
    return result;
}

// Fruits under a live cover of type 2 do not compete. If no fruit qualifies the answer is (-1,
// -1), which checkAllMap passes on to fruitAt and expects to get null for.
Vec2 GameScene::getBestLevelInVector(const std::vector<Vec2>& positions) const {
    Vec2 best(-1, -1);
    int bestLevel = 0;
    for (const Vec2& p : positions) {
        const FruitSprite* f = fruitAt(boardIndex(p.x), boardIndex(p.y));
        if (!f) continue;
        const CellSprite* cover = f->getEffect();
        if (cover && !cover->isDestroy() && cover->getType() == 2) continue;
        // Strictly greater, so among equal levels the first in the list wins; that is the pivot
        // whenever it heads the list.
        if (f->getLevel() > bestLevel) {
            bestLevel = f->getLevel();
            best = p;
        }
    }
    return best;
}

// After a swap it resolves up to two groups, one for each swapped cell. Otherwise it scans the
// board and resolves the single best group, so a board with several groups needs several calls.
// The result is true once a group had something to destroy, whether it was queued here or went to
// mixFruit.
bool GameScene::checkAllMap() {
    bool found = false;

    // Queues the group through one pivot, or hands it to the merge.
    auto resolve = [&](const Vec2& pivot) {
        const RunList loose = getRelative(boardIndex(pivot.x), boardIndex(pivot.y), false);
        if (!anyRun(loose)) return;
        // Searched twice because covered fruits are destroyed with the group but do not add to its
        // worth. Four in a row with a covered fruit at the end is four cells loose and three
        // strict, so its shape is 1 and no upgrade follows.
        const RunList strict = getRelative(boardIndex(pivot.x), boardIndex(pivot.y), true);
        const std::vector<Vec2> destroy = getVecDestroy(loose, false);
        const std::vector<Vec2> kept = getVecDestroy(strict, false);
        if (!destroy.empty()) found = true;
        const Vec2 best = getBestLevelInVector(kept);
        FruitSprite* bestFruit = fruitAt(boardIndex(best.x), boardIndex(best.y));
        const int pivotLevel = bestFruit ? bestFruit->getLevel() : 1;
        const CellSprite* pivotCell = cellAt(boardIndex(pivot.x), boardIndex(pivot.y));
        const CellSprite* pivotOverlay = pivotCell ? pivotCell->getEffect() : nullptr;
        // A cover of type 2 on the pivot's cell forces shape 1, whatever the group looks like.
        const bool spreadingUnder = pivotOverlay && pivotOverlay->getType() == 2;
        int shape = spreadingUnder ? 1 : getLevel(strict);

        // These groups merge into their best fruit instead of being queued: kind 8 always, a
        // spinner from level 2 on when the pivot has no cover of type 2.
        if (bestFruit && (bestFruit->getID() == kSameLevelKind ||
                          (bestFruit->getID() == 2 && pivotLevel >= 2 && !spreadingUnder))) {
            mixFruit(best, kept, shape);
            return;
        }
        if (pivotLevel > 1 && bestFruit && bestFruit->getID() == 2 && spreadingUnder) {
            // This value stands, since the loop below skips spinners above level 1 before it would
            // set a direction.
            bestFruit->setDirection(Vec2(0, 0));
        }
        FruitSprite* pivotFruit = fruitAt(boardIndex(pivot.x), boardIndex(pivot.y));
        // Points across the run: (0, 1) for a horizontal group, (1, 0) for a vertical one, (1, 1)
        // for a cross.
        const Vec2 direction(loose[1].empty() ? 0 : 1, loose[0].empty() ? 0 : 1);
        for (const Vec2& p : destroy) {
            FruitSprite* f = fruitAt(boardIndex(p.x), boardIndex(p.y));
            if (!f) continue;
            // A spinner above level 1 fires on its own drag, never from a group.
            if (f->getID() == 2 && f->getLevel() != 1) continue;
            destroyQueue.push_back(f);
            f->setExploreAround(true);
            f->setUserObject(pivotFruit);
            // The pivot lowers shape below, but not to 1: 3 becomes 2, 4 becomes 3, 5 becomes 4
            // and 2 stays. The test therefore gives the same answer for the members visited
            // afterwards.
            if (shape > 1) {
                if (!sameCell(p, pivot)) {
                    // Only uncovered members that also belong to the strict group take the pivot
                    // as their boss.
                    if (!liveCover(f->getEffect()) && containsCell(kept, p)) f->setFruitBoss(pivotFruit);
                } else if (pivotFruit) {
                    // Both fours upgrade to 2, a cross to 3, five in a row to 4.
                    if (shape != 2) shape -= 1;
                    // Takes back the true set above for every member, because the pivot is the
                    // fruit that receives the new level.
                    pivotFruit->setExploreAround(false);
                    pivotFruit->setHeal(pivotFruit->getHeal() + 1);
                    pivotFruit->setTempleLevel(shape);
                }
            }
            // Gives each member the list of its whole group. This must follow the upgrade step:
            // when a member is dirty, the boss, level and extra heal just assigned are reset here,
            // and in the reverse order the upgrade would come back.
            if (f->isBound() == 0) {
                std::vector<FruitSprite*> bound;
                for (const Vec2& q : destroy) {
                    FruitSprite* member = fruitAt(boardIndex(q.x), boardIndex(q.y));
                    if (!member) continue;
                    bound.push_back(member);
                    if (!member->iisDirty()) continue;
                    // Dirt in the group voids the upgrade and spreads to the fruit.
                    if (!f->iisDirty()) {
                        playEffect(WSupport::formatText("snd_dirty_fruit%d.mp3", f->getID()));
                        addEffectForFruit(CellSprite::DIRT_ID, f);
                    }
                    f->setExploreAround(true);
                    // Both the dirty member and the current fruit are reset, so the pivot loses
                    // its upgrade even if it was handled in an earlier pass.
                    for (FruitSprite* g : {member, f}) {
                        g->setFruitBoss(nullptr);
                        g->setTempleLevel(1);
                        g->setLevel(1, false);
                        g->setHeal(1);
                    }
                }
                f->setListBound(bound);
            }
            if (f->getLevel() < 2 && !f->isEffect()) {
                // The flag stops a second flash and, through swapPosition, any swap of this fruit
                // until the flash ends.
                f->setEffect(true);
                // The callback may come after the board has let go of the fruit; the counted
                // reference keeps it alive until then.
                engine::RefPtr<FruitSprite> flashed(f);
                WSprite* flash = showEffect(
                    "ig_effect_focus_destroy%d.png", 1, 7, 0.05f, f->getPosition(),
                    [flashed]() { flashed->setEffect(false); }, nullptr, true, nullptr, false, 1);
                // Added here only if showEffect has not already given the sprite a parent, as a
                // node can have just one.
                if (flash && !flash->getParent()) boardNode->addChild(flash);
            }
            f->setDirection(direction);
        }
    };

    if (!swapCells.empty()) {
        // The cells of the last swap first: the better of the two, then the other one.
        for (int attempt = 0; attempt < 2 && !swapCells.empty(); ++attempt) {
            int bestScore = 0;
            size_t bestIndex = 0;
            for (size_t i = 0; i < swapCells.size(); ++i) {
                const Vec2& p = swapCells[i];
                FruitSprite* f = fruitAt(boardIndex(p.x), boardIndex(p.y));
                if (!f || f->isMoving()) continue;
                FruitSprite* body = f->getBody();
                if (!body || body->getDirtyMove()) continue;
                liveRuns(*this, boardIndex(p.x), boardIndex(p.y), false, searchRuns_);
                const int score = getScore(searchRuns_);
                // On equal scores the cell listed later wins.
                if (score > 0 && score >= bestScore) {
                    bestScore = score;
                    bestIndex = i;
                }
            }
            if (bestScore == 0) break;
            const Vec2 pivot = swapCells[bestIndex];
            // Removed so that the second attempt weighs only the other cell, with its runs
            // searched again after the first group was handled.
            swapCells.erase(swapCells.begin() + static_cast<std::ptrdiff_t>(bestIndex));
            resolve(pivot);
        }
        // Swapped cells get this one call; the next call scans the whole board.
        swapCells.clear();
        return found;
    }

    int bestScore = 0;
    Vec2 pivot(-1, -1);
    // Goes from the bottom row up and from right to left. Since equal scores replace the earlier
    // find, the top left cell of equals becomes the pivot: for a plain three in columns 2 to 4
    // that is column 2.
    for (int row = rows() - 1; row >= 0; --row) {
        for (int column = columns() - 1; column >= 0; --column) {
            FruitSprite* f = fruitAt(column, row);
            if (!f || f->isMoving()) continue;
            FruitSprite* body = f->getBody();
            if (body && body->getDirtyMove()) continue;
            liveRuns(*this, column, row, false, searchRuns_);
            const int score = getScore(searchRuns_);
            if (score > 0 && score >= bestScore) {
                bestScore = score;
                pivot = Vec2(column, row);
            }
        }
    }
    if (bestScore > 0) resolve(pivot);
    return found;
}

namespace {

// Both positions hold fruits in the copy and neither board cell is held.
bool exchangeable(const GameScene& scene, const BoardCopy& copy, int c, int r, int c2, int r2) {
    // Must come first, as the copy is indexed with the neighbour right after. The caller
    // guarantees that (c, r) itself is on the board.
    if (!scene.isOnBoard(c2, r2)) return false;
    if (copy[c][r].x == 0 || copy[c2][r2].x == 0) return false;
    const CellSprite* a = scene.cellAt(c, r);
    const CellSprite* b = scene.cellAt(c2, r2);
    return a && b && !a->isStack() && !b->isStack();
}

}  // namespace

// Returns 2 when a match already stands, 1 when there is none but some exchange would make one,
// and 0 when there is neither. It reads kinds and levels alone, not stamps or covers.
int GameScene::findGroupMap() {
    BoardCopy& copy = getMapInfo();
    const int columnCount = columns();
    const int rowCount = rows();
    // Pass 0 exchanges each position with itself (a match already there), pass 1 with the
    // neighbour below and then the one to the right.
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < columnCount; ++c) {
            for (int r = 0; r < rowCount; ++r) {
                for (int n = 0; n < 2; ++n) {
                    // In pass 1, (2, 3) is tried with (2, 4) and then (3, 3). The neighbours above
                    // and to the left need no turn, since those pairs were tried from their side.
                    const int c2 = pass == 0 ? c : c + n;
                    const int r2 = pass == 0 ? r : r + 1 - n;
                    if (!exchangeable(*this, copy, c, r, c2, r2)) continue;
                    // Lives until the end of this loop step, so each exchange is undone before the
                    // next one, and also on the returns below.
                    CopyExchange exchange(copy, Vec2(c, r), Vec2(c2, r2));
                    copyRuns(copy, c, r, searchRuns_);
                    if (anyRun(searchRuns_)) return pass == 0 ? 2 : 1;
                    copyRuns(copy, c2, r2, searchRuns_);
                    if (anyRun(searchRuns_)) return pass == 0 ? 2 : 1;
                }
            }
        }
    }
    return 0;
}

// Lists the cells of the runs through every position, so cells repeat: a lone three in a row is
// found from each of its three cells and gives nine entries. Callers that need each cell once must
// filter.
std::vector<Vec2> GameScene::getGroupMap() {
    std::vector<Vec2> result;
    const BoardCopy& copy = getMapInfo();
    for (int c = 0; c < columns(); ++c) {
        for (int r = 0; r < rows(); ++r) {
            copyRuns(copy, c, r, searchRuns_);
            const RunList& runs = searchRuns_;
            if (!anyRun(runs)) continue;
            const size_t longest = std::max(runs[0].size(), runs[1].size());
            // Takes the two runs in turn, one cell from each. Both start with the pivot, so a
            // cross opens with the same cell twice.
            for (size_t k = 0; k < longest; ++k) {
                if (k < runs[0].size()) result.push_back(runs[0][k]);
                if (k < runs[1].size()) result.push_back(runs[1][k]);
            }
        }
    }
    return result;
}

// Looks for an exchange that makes a run and picks among the finds at random. In the result `to`
// is the cell where the run closes and `from` the cell whose fruit has to move there; `run` holds
// the cells as they lie after the exchange.
HintMove GameScene::searchHint() {
    HintMove hint;
    BoardCopy& copy = getMapInfo();
    const int columnCount = columns();
    const int rowCount = rows();
    for (int c = 0; c < columnCount; ++c) {
        for (int r = 0; r < rowCount; ++r) {
            for (int n = 0; n < 2; ++n) {
                const int c2 = c + n;
                const int r2 = r + 1 - n;
                if (!exchangeable(*this, copy, c, r, c2, r2)) continue;
                CopyExchange exchange(copy, Vec2(c, r), Vec2(c2, r2));
                // The run the exchange makes: through (c, r) first, else through the neighbour.
                bool foundHere = false;
                copyRuns(copy, c, r, searchRuns_);
                if (anyRun(searchRuns_)) {
                    hint.to = Vec2(c, r);
                    hint.from = Vec2(c2, r2);
                    foundHere = true;
                } else {
                    copyRuns(copy, c2, r2, searchRuns_);
                    if (anyRun(searchRuns_)) {
                        hint.to = Vec2(c2, r2);
                        hint.from = Vec2(c, r);
                        foundHere = true;
                    }
                }
                if (foundHere) {
                    const std::vector<Vec2>& made = firstRun(searchRuns_);
                    // Copied out, because searchRuns_ is overwritten by the next position tried.
                    hint.run.assign(made.begin(), made.end());
                }
                if (!foundHere) continue;
                hint.found = true;
                // Only the copy is exchanged, so on the live board the fruit to move is still at
                // `from`.
                hint.fruit = fruitAt(boardIndex(hint.from.x), boardIndex(hint.from.y));
                // Earlier moves are likelier: each find stops the search one time in three.
                if (engine::Random::shared().uniformInt(0, 2) == 1) return hint;
            }
        }
    }
    return hint;
}

// Decides how play goes on once the board rests. A move opens the input again, and with showHint
// its fruits are marked; no move leads to the reshuffle. While something is busy a board without a
// move is left as it is, and a later call has to decide.
void GameScene::findWay(bool showHint) {
    const HintMove hint = searchHint();
    if (showHint && hint.found && !levelOver) {
        hintShown = true;
        for (const Vec2& p : hint.run) {
            // The run is described as after the exchange. With `to` (2, 3), `from` (2, 4) and the
            // run (2, 3), (3, 3), (4, 3), the fruits to mark now are at (2, 4), (3, 3) and (4, 3).
            const Vec2 shown = sameCell(p, hint.to) ? hint.from : p;
            if (FruitSprite* f = fruitAt(boardIndex(shown.x), boardIndex(shown.y))) f->suggest(true);
        }
    }
    if (!hint.found) {
        if (getBusyCount() == 0) changeMap();
        return;
    }
    // A board with a move ends the emergency, so the next one without a move gets its full set of
    // rounds and a new deal again.
    redealStarted_ = false;
    reshuffleGivenUp_ = false;
    inputReady = true;
    if (!showHint) refreshTomato();
}

// Exchanges bodies between random fruits until the board has a move. If all rounds fail, the board
// is dealt again once, and if that board cannot be helped either, reshuffling stops. The input
// stays closed until findWay finds a move.
void GameScene::changeMap() {
    inputReady = false;
    if (reshuffleGivenUp_) return;

    auto movable = [this](int c, int r) {
        const FruitSprite* f = fruitAt(c, r);
        return f && !f->isStack();
    };
    int movableCount = 0;
    for (int c = 0; c < columns(); ++c) {
        for (int r = 0; r < rows(); ++r) {
            if (movable(c, r)) ++movableCount;
        }
    }
    engine::Random& random = engine::Random::shared();
    // With fewer than two movable fruits there is nothing to exchange, and the new deal follows
    // directly.
    if (movableCount >= 2) {
        for (int round = 0; round < kReshuffleRounds; ++round) {
            for (int row = rows() - 1; row >= 0; --row) {
                for (int column = columns() - 1; column >= 0; --column) {
                    if (!movable(column, row)) continue;
                    int c2 = -1;
                    int r2 = -1;
                    for (int draw = 0; draw < kReshuffleDraws; ++draw) {
                        const int c = random.uniformInt(0, columns() - 1);
                        const int r = random.uniformInt(0, rows() - 1);
                        // A draw that hits the cell itself, an empty place or a stacked fruit is
                        // repeated; the cap keeps the loop finite on a nearly blocked board.
                        if ((c != column || r != row) && movable(c, r)) {
                            c2 = c;
                            r2 = r;
                            break;
                        }
                    }
                    if (c2 < 0) continue;
                    FruitSprite* a = fruitAt(column, row);
                    FruitSprite* b = fruitAt(c2, r2);
                    // Both bodies are read before either is set, so neither picture is lost in the
                    // exchange.
                    FruitSprite* bodyA = a->getBody();
                    FruitSprite* bodyB = b->getBody();
                    if (!bodyA || !bodyB) continue;
                    a->setBody(bodyB);
                    b->setBody(bodyA);
                    // Both placeholders keep their place; both pictures slide to them.
                    a->setDirtyMove(true);
                    b->setDirtyMove(true);
                }
            }
            // A result of 2 is refused as well: the reshuffled board must offer a move without
            // already containing a match.
            if (findGroupMap() == 1) {
                boardDirty = true;
                return;
            }
        }
    }
    // Still set from an earlier call means that the board was dealt again and findWay has found no
    // move since.
    if (redealStarted_) {
        engine::log("reshuffle: the re-dealt board has no move either; the board stays as it is");
        reshuffleGivenUp_ = true;
        return;
    }
    engine::log("reshuffle: no move after %d rounds; the board is dealt again", kReshuffleRounds);
    // Set before the curtain starts, so that a failure on the newly dealt board ends in the branch
    // above instead of dealing without end.
    redealStarted_ = true;
    holdBusy();
    if (boardClip) boardClip->setEnable(true);
    startCurtain();
}

// Restarts the idle time at 3 seconds and clears the mark on every fruit, not just those of the
// last hint, since no list of the marked ones is kept.
void GameScene::clearSuggest() {
    idleTimer = 3.0f;
    hintShown = false;
    for (const auto& column : fruitGrid) {
        for (FruitSprite* f : column) {
            if (f) f->suggest(false);
        }
    }
}
