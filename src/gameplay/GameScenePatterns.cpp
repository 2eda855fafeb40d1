// Cell patterns around a board position, the same-kind search along a line, the two sources of
// effect sprites and the frame-animation player that nearly every board animation uses.
#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/sprite/Animate.h"
#include "gameplay/BoardSupport.h"
#include "gameplay/GameScene.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSupport.h"

namespace {

// Marks the sprites that obtainEffectGame keeps in gameEffects. When showEffect finishes without
// an after-action, this tag decides between hiding the sprite for reuse and giving it to the pool.
constexpr int kGameEffectTag = 123;
// showEffect sets this depth on every sprite it returns, so a caller that wants another one sets
// it afterwards, as mixFruit does with its flash.
constexpr int kShowEffectZ = 1000;

// Rounds to the nearest integer, because a cast alone would cut 2.9999 down to 2 and name the
// neighbouring cell.
int whole(float value) { return static_cast<int>(std::lround(value)); }

bool contains(const std::vector<engine::Vec2>& list, engine::Vec2 p) {
    return std::find_if(list.begin(), list.end(), [p](const engine::Vec2& q) {
               return whole(q.x) == whole(p.x) && whole(q.y) == whole(p.y);
           }) != list.end();
}

// The positions at Chebyshev distance exactly r, in ring order.
std::vector<engine::Vec2> ringOf(int x, int y, int r) {
    // Each side stops one short of the corner where the next side starts, so no position appears
    // twice and the total is 8 * r. Around (4, 4) with r = 1 the order is (3,5), (4,5), (5,5),
    // (5,4), (5,3), (4,3), (3,3), (3,4). Positions off the board are included; callers filter
    // them.
    std::vector<engine::Vec2> ring;
    // Also keeps a negative radius away from the size_t cast below, which would turn it into a
    // huge reserve.
    if (r <= 0) return ring;
    ring.reserve(static_cast<size_t>(8 * r));
    auto add = [&ring](int c, int row) { ring.emplace_back(static_cast<float>(c), static_cast<float>(row)); };
    for (int c = x - r; c <= x + r - 1; ++c) add(c, y + r);
    for (int row = y + r; row >= y - r + 1; --row) add(x + r, row);
    for (int c = x + r; c >= x - r + 1; --c) add(c, y - r);
    for (int row = y - r; row <= y + r - 1; ++row) add(x - r, row);
    return ring;
}

}  // namespace

std::vector<engine::Vec2> GameScene::getCellAround(engine::Vec2 cell, int radius, bool fruitsOnly) const {
    std::vector<engine::Vec2> out;
    for (const engine::Vec2& p : ringOf(whole(cell.x), whole(cell.y), radius)) {
        const int c = whole(p.x);
        const int r = whole(p.y);
        if (!isOnBoard(c, r)) continue;
        if (fruitAt(c, r) != nullptr) {
            out.push_back(p);
        } else if (!fruitsOnly) {
            // A cell without a fruit still counts when it carries an effect, unless the caller
            // asked for fruits only.
            const CellSprite* board = cellAt(c, r);
            if (board != nullptr && board->getEffect() != nullptr) out.push_back(p);
        }
    }
    return out;
}

// Filters the ring by visible board cells and ignores fruits, so an empty visible cell is
// included. There is no isOnBoard test; the null check on cellAt stands in for it.
std::vector<engine::Vec2> GameScene::getVecCellAround(engine::Vec2 cell, int radius) const {
    std::vector<engine::Vec2> out;
    for (const engine::Vec2& p : ringOf(whole(cell.x), whole(cell.y), radius)) {
        const CellSprite* board = cellAt(whole(p.x), whole(p.y));
        if (board != nullptr && board->isVisible()) out.push_back(p);
    }
    return out;
}

// An axis is on only when its component rounds to 1. The quantity does not shorten a line or
// cross; it only limits the corner fill. With axes (1, 1), quantity 7 and all cells visible around
// (4, 4), the cross gives five cells, then the ring adds (3,5), skips (4,5), which is already
// taken, and adds (5,5) to reach seven.
std::vector<engine::Vec2> GameScene::getCellByQuantity(engine::Vec2 cell, engine::Vec2 axes, int quantity) const {
    const int x = whole(cell.x);
    const int y = whole(cell.y);
    // A quantity of 1 returns the cell itself before the axes or its visibility are looked at.
    if (quantity == 1) return {engine::Vec2(static_cast<float>(x), static_cast<float>(y))};
    const bool across = whole(axes.x) == 1;
    const bool down = whole(axes.y) == 1;
    std::vector<engine::Vec2> taken;
    if (!across && !down) return taken;
    auto visibleAt = [this](int c, int r) {
        const CellSprite* board = cellAt(c, r);
        return board != nullptr && board->isVisible();
    };
    // The duplicate test matters when both axes are on, because the centre is offered by each of
    // them.
    auto take = [&](int c, int r) {
        const engine::Vec2 p(static_cast<float>(c), static_cast<float>(r));
        if (visibleAt(c, r) && !contains(taken, p)) taken.push_back(p);
    };
    if (across) {
        take(x - 1, y);
        take(x, y);
        take(x + 1, y);
    }
    if (down) {
        take(x, y - 1);
        take(x, y);
        take(x, y + 1);
    }
    if (across && down) {
        for (const engine::Vec2& p : getVecCellAround(cell, 1)) {
            if (static_cast<int>(taken.size()) >= quantity) break;
            if (!contains(taken, p)) taken.push_back(p);
        }
    }
    return taken;
}

// Gives the four side neighbours without diagonals, leaving out those off the board. Being on the
// board does not promise a fruit or cell there, so mixFruit checks each lookup for null.
std::vector<engine::Vec2> GameScene::getVecNearBy(engine::Vec2 cell) const {
    const int x = whole(cell.x);
    const int y = whole(cell.y);
    std::vector<engine::Vec2> out;
    const int steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (const auto& step : steps) {
        if (isOnBoard(x + step[0], y + step[1])) {
            out.emplace_back(static_cast<float>(x + step[0]), static_cast<float>(y + step[1]));
        }
    }
    return out;
}

// Walks from the cell after the start to the board's edge and returns the first match. Gaps and
// other fruits are passed over and do not end the search. From (2, 3) with step (1, 0) it tries
// (3, 3), (4, 3) and so on.
FruitSprite* GameScene::checkMoveSmart(engine::Vec2 from, engine::Vec2 step, int kind, bool mark, int level) {
    const int dx = whole(step.x);
    const int dy = whole(step.y);
    // A zero step never leaves the board.
    if (dx == 0 && dy == 0) return nullptr;
    int c = whole(from.x) + dx;
    int r = whole(from.y) + dy;
    for (; isOnBoard(c, r); c += dx, r += dy) {
        FruitSprite* fruit = fruitAt(c, r);
        // Kind 9 is rejected at every cell, so searching for it always ends in null.
        if (fruit == nullptr || kind == 9 || fruit->iisDirty() || fruit->getID() != kind) continue;
        // The level argument counts only for kind 8; other kinds match at any level.
        if (kind == 8 && fruit->getLevel() != level) continue;
        if (fruit->isBound() != 0) continue;
        if (mark) fruit->setEffect(true);
        return fruit;
    }
    return nullptr;
}

// Makes a new sprite on each call and records it in effectsToFree; a failed creation is not
// recorded.
EffectSprite* GameScene::obtainEffect(int kind) {
    EffectSprite* effect = EffectSprite::createEffect(kind);
    if (effect != nullptr) effectsToFree.push_back(effect);
    return effect;
}

// Visibility is the in-use mark: a hidden sprite of the same type is taken again, and showing it
// claims it. Opacity and scale are reset because the previous use may have changed them. A reused
// sprite can still have its parent, so callers check before adding it.
WSprite* GameScene::obtainEffectGame(int type) {
    for (WSprite* sprite : gameEffects) {
        if (sprite->isVisible()) continue;
        const auto* boxed = dynamic_cast<const engine::BoxedInt*>(sprite->getUserObject());
        if (boxed == nullptr || boxed->value() != type) continue;
        sprite->setOpacity(255);
        sprite->setScale(1.0f);
        sprite->setVisible(true);
        return sprite;
    }
    WSprite* sprite = WSprite::create("");
    if (sprite == nullptr) return nullptr;
    sprite->setTag(kGameEffectTag);
    sprite->setUserObject(engine::BoxedInt::create(type));
    gameEffects.push_back(sprite);
    return sprite;
}

WSprite* GameScene::showEffect(std::string frameFormat, int firstFrame, int lastFrame, float frameDelay,
                               engine::Vec2 position, std::function<void()> onEnd, engine::Action* after,
                               bool release, WSprite* sprite, bool loop, int repeat) {
    if (sprite == nullptr) {
        sprite = WSprite::create("");
        if (sprite == nullptr) return nullptr;
    }
    engine::Animate* animation = WSupport::createAnimateFrom(frameFormat, firstFrame, lastFrame, frameDelay, true);
    // The after-action is held from here until it has run, or until the sprite's actions end
    // and drop this callback with it.
    const engine::RefPtr<engine::Action> held(after);
    auto finish = [sprite, onEnd, held, release] {
        // Runs while the sprite is still visible, so an effect requested inside the callback
        // cannot be handed this same sprite.
        if (onEnd) onEnd();
        if (held) {
            std::vector<engine::Action*> steps{held.get()};
            if (release) {
                steps.push_back(engine::CallFunc::create([sprite] { giveBackToPool(sprite); }));
            }
            sprite->runAction(engine::Sequence::create(steps));
            return;
        }
        if (!release) return;
        // A tagged sprite stays listed in gameEffects, so hiding it is enough to make it available
        // again.
        if (sprite->getTag() == kGameEffectTag) {
            sprite->setVisible(false);
        } else {
            giveBackToPool(sprite);
        }
    };
    if (animation != nullptr) {
        // A sprite without a parent gets its action through the manager directly, which lets the
        // caller attach it after this returns. This path plays once; loop and repeat are not read.
        if (sprite->getParent() == nullptr) {
            engine::Director::getInstance()->getActionManager()->addAction(
                engine::Sequence::create(animation, engine::CallFunc::create(finish)), sprite, false);
        } else if (loop) {
            // A loop without a frame has no length and would spin within one step.
            if (animation->getDuration() > 0.0f) sprite->runAction(engine::RepeatForever::create(animation));
        } else {
            // Clamping comes before the unsigned cast: 0 or -2 becomes 1, where a bare cast would
            // make -2 an enormous count.
            engine::Action* repeated = engine::Repeat::create(animation, static_cast<unsigned int>(std::max(1, repeat)));
            sprite->runAction(engine::Sequence::create(repeated != nullptr ? repeated : animation,
                                                       engine::CallFunc::create(finish)));
        }
    }
    sprite->setLocalZOrder(kShowEffectZ);
    sprite->WSprite::setPosition(position);
    return sprite;
}
