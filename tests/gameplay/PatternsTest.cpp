// Cell patterns, the same-kind search along a line, the two sources of effect sprites and the
// frame-animation player.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "support/gameplay/GameplayFixture.h"
#include "toolkit/WPoolManager.h"

namespace {

using Cells = std::vector<engine::Vec2>;

// A full board without holes. The kind at (x, y) is (x + y) % 5 + 1, so (2, 2) holds 5 and no two
// side-by-side cells match.
const char* const kFull5 =
    "1 2 3 4 5\n"
    "2 3 4 5 1\n"
    "3 4 5 1 2\n"
    "4 5 1 2 3\n"
    "5 1 2 3 4\n";

}  // namespace

// Holds the scene that build makes, so each test can query it directly. Coordinates are (column,
// row) with row 0 at the top of the text grid, so a larger y lies further down.
class PatternsTest : public GameplayFixture {
protected:
    GameScene* level = nullptr;
    // Stores the scene in a member instead of returning it, because ASSERT_NE can only be used in
    // a function that returns void.
    void build(const char* grid, bool attach = false) {
        level = buildLevel(leveldriver::TextGridLevel(grid), attach);
        ASSERT_NE(level, nullptr);
    }
};

TEST_F(PatternsTest, RingsRunInTheirFixedOrderAndKeepToTheBoard) {
    build(kFull5);
    // The ring starts at the lower left corner, runs right, then up, then left, and comes back
    // down. Callers that take only the first few cells depend on this order.
    EXPECT_EQ(level->getCellAround(engine::Vec2(2, 2), 1, true),
              (Cells{{1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}, {2, 1}, {1, 1}, {1, 2}}));
    // A ring at distance 2 has 8 * 2 = 16 cells and just fits the 5 by 5 board around its centre.
    // Distances of 0 and below give an empty list.
    EXPECT_EQ(level->getCellAround(engine::Vec2(2, 2), 2, true).size(), 16u);
    EXPECT_TRUE(level->getCellAround(engine::Vec2(2, 2), 0, true).empty());
    EXPECT_TRUE(level->getCellAround(engine::Vec2(2, 2), -1, false).empty());
    // Cells off the board are skipped without changing the order of the rest, which leaves three
    // at a corner.
    EXPECT_EQ(level->getCellAround(engine::Vec2(0, 0), 1, true), (Cells{{0, 1}, {1, 1}, {1, 0}}));
}

TEST_F(PatternsTest, ACellWithOnlyACoverCountsUnlessFruitsAreAsked) {
    build("1 2 3\n4 .h1 5\n_ 1 2\n");
    const Cells all = level->getCellAround(engine::Vec2(1, 0), 1, false);
    const Cells fruits = level->getCellAround(engine::Vec2(1, 0), 1, true);
    // The two lists differ only in (1, 1), which has a cover but no fruit; the last argument
    // decides whether such a cell counts.
    EXPECT_EQ(all, (Cells{{0, 1}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}));
    EXPECT_EQ(fruits, (Cells{{0, 1}, {2, 1}, {2, 0}, {0, 0}}));
    // Hidden positions are not part of the visible ring.
    EXPECT_EQ(level->getVecCellAround(engine::Vec2(1, 1), 1),
              (Cells{{1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}, {0, 1}}));
}

TEST_F(PatternsTest, AQuantityPatternFillsAMissingArmFromTheRing) {
    build("1 2 3 4 5\n2 3 4 5 1\n3 4 5 _ 2\n4 5 1 2 3\n5 1 2 3 4\n");
    const engine::Vec2 centre(2, 2);
    // The cross around (2, 2) lacks its right arm at (3, 2), so it gives four cells. The fifth is
    // (1, 3), the first cell of the ring around the centre.
    EXPECT_EQ(level->getCellByQuantity(centre, engine::Vec2(1, 1), 5), (Cells{{1, 2}, {2, 2}, {2, 1}, {2, 3}, {1, 3}}));
    EXPECT_EQ(level->getCellByQuantity(centre, engine::Vec2(1, 1), 3), (Cells{{1, 2}, {2, 2}, {2, 1}, {2, 3}}))
        << "the arms come whole";
    // A single axis is not topped up: asked for 5, the row gives 2 cells and the column 3.
    EXPECT_EQ(level->getCellByQuantity(centre, engine::Vec2(1, 0), 5), (Cells{{1, 2}, {2, 2}}));
    EXPECT_EQ(level->getCellByQuantity(centre, engine::Vec2(0, 1), 5), (Cells{{2, 1}, {2, 2}, {2, 3}}));
    // A quantity of 1 gives the centre alone, whatever the direction. A direction of (0, 0) or (2,
    // 2) gives nothing.
    EXPECT_EQ(level->getCellByQuantity(centre, engine::Vec2(1, 1), 1), (Cells{{2, 2}}));
    EXPECT_TRUE(level->getCellByQuantity(centre, engine::Vec2(0, 0), 5).empty());
    EXPECT_TRUE(level->getCellByQuantity(centre, engine::Vec2(2, 2), 5).empty());
}

TEST_F(PatternsTest, NeighboursComeBelowAboveRightLeft) {
    build(kFull5);
    EXPECT_EQ(level->getVecNearBy(engine::Vec2(2, 2)), (Cells{{2, 3}, {2, 1}, {3, 2}, {1, 2}}));
    // At a corner the missing neighbours drop out and the order holds: below then right here,
    // above then left at (4, 4).
    EXPECT_EQ(level->getVecNearBy(engine::Vec2(0, 0)), (Cells{{0, 1}, {1, 0}}));
    EXPECT_EQ(level->getVecNearBy(engine::Vec2(4, 4)), (Cells{{4, 3}, {3, 4}}));
}

TEST_F(PatternsTest, TheSameKindSearchFindsTheFirstFreeFruitAlongTheLine) {
    build("1 2 1d 1 1\n8 8/2 8/3 9 9\n3 3 3 3 3\n");
    // The fruit at (3, 2) is bound to a fruit taken by an effect.
    level->fruitAt(4, 2)->setEffect(true);
    // (3, 2) is not marked itself, but is refused because a fruit in its bound list is. That
    // leaves nothing to find to the right of (2, 2).
    level->fruitAt(3, 2)->setListBound({level->fruitAt(4, 2)});
    struct Case {
        engine::Vec2 from, step;
        int kind, level;
        bool found;
        engine::Vec2 at;
    };
    // For kind 8 the level must match: from (0, 1), level 3 passes over the 8/2 at (1, 1) and
    // stops at (2, 1), while level 4 finds nothing. Kind 9 is refused although two of them lie on
    // that line.
    const Case cases[] = {
        {{0, 0}, {1, 0}, 1, 1, true, {3, 0}},   // past a fruit of another kind and a dirty one
        {{4, 0}, {-1, 0}, 1, 1, true, {3, 0}},  // the start is never tested
        {{0, 1}, {1, 0}, 8, 3, true, {2, 1}},   // kind 8 by level
        {{0, 1}, {1, 0}, 8, 4, false, {}},
        {{0, 1}, {1, 0}, 9, 1, false, {}},      // kind 9 never
        {{0, 2}, {1, 0}, 3, 1, true, {1, 2}},
        {{2, 2}, {1, 0}, 3, 1, false, {}},      // bound, then taken by an effect
        {{0, 0}, {0, 1}, 3, 1, true, {0, 2}},   // down the column
        {{0, 2}, {0, -1}, 3, 1, false, {}},
    };
    for (const Case& c : cases) {
        // Passing false leaves the found fruit unmarked; otherwise one row could take a fruit that
        // a later row expects to find.
        FruitSprite* found = level->checkMoveSmart(c.from, c.step, c.kind, false, c.level);
        EXPECT_EQ(found != nullptr, c.found) << c.from.x << "," << c.from.y << " kind " << c.kind;
        if (found != nullptr && c.found) {
            EXPECT_EQ(found, level->fruitAt(static_cast<int>(c.at.x), static_cast<int>(c.at.y)));
            EXPECT_FALSE(found->isEffect()) << "not marked";
        }
    }
    // With true, the search also marks its result as taken by an effect, which keeps later
    // searches from choosing it.
    FruitSprite* marked = level->checkMoveSmart(engine::Vec2(0, 2), engine::Vec2(1, 0), 3, true, 1);
    ASSERT_NE(marked, nullptr);
    EXPECT_TRUE(marked->isEffect());
    // A spinner fired along both axes turns with a zero step: the search stops at once.
    EXPECT_EQ(level->checkMoveSmart(engine::Vec2(0, 0), engine::Vec2(0, 0), 1, true, 1), nullptr);
}

TEST_F(PatternsTest, EffectSourcesHandOutOnlyWhatIsFree) {
    build(kFull5);
    EffectSprite* effect = level->obtainEffect(3);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(level->effectsToFree.contains(effect));
    EXPECT_EQ(effect->getID(), 3);

    WSprite* first = level->obtainEffectGame(7);
    level->boardNode->addChild(first);
    // The first sprite is still visible, so a second request for the same type has to give another
    // one.
    WSprite* second = level->obtainEffectGame(7);
    level->boardNode->addChild(second);
    EXPECT_NE(first, second) << "a visible sprite is never handed out";
    // Hiding the sprite is what frees it. The odd opacity and scale are there to show that both
    // are reset before it is handed out again.
    first->setVisible(false);
    first->setOpacity(10);
    first->setScale(3.0f);
    EXPECT_NE(level->obtainEffectGame(8), first) << "another type";
    WSprite* again = level->obtainEffectGame(7);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->getOpacity(), 255);
    EXPECT_FLOAT_EQ(again->getScale(), 1.0f);
    EXPECT_EQ(again->getTag(), 123);

    // A sprite whose user object is no longer its type (it went back to a pool and was reused).
    second->setVisible(false);
    // The user object records which type a sprite belongs to. A boxed string does not match even
    // though it reads 7, and neither does a null one, so the hidden sprite is passed over both
    // times.
    second->setUserObject(engine::BoxedString::create("7"));
    WSprite* fresh = level->obtainEffectGame(7);
    EXPECT_NE(fresh, second);
    second->setUserObject(nullptr);
    EXPECT_NE(level->obtainEffectGame(7), second);
}

class ShowEffectTest : public PatternsTest {
protected:
    // Frames until `count` changes from its value now, counting the frame that changes it.
    int framesUntilChange(const int& count, int limit = 400) {
        // Works by reference: the callback raises the counter while frames run here, and the loop
        // compares it with its starting value.
        const int start = count;
        for (int frame = 1; frame <= limit; ++frame) {
            testsupport::runFrames(1);
            if (count != start) return frame;
        }
        // No expected frame count is negative, so a callback that never comes within the limit
        // fails the comparison.
        return -1;
    }
};

TEST_F(ShowEffectTest, ThePlayerCallsBackOnceAfterItsFramesWithOrWithoutAParent) {
    build(kFull5, true);
    for (bool withParent : {true, false}) {
        int ends = 0;
        WSprite* sprite = WSprite::create("");
        if (withParent) level->boardNode->addChild(sprite);
        WSprite* played = level->showEffect("ig_hole%d.png", 1, 4, 0.1f, engine::Vec2(5, 6), [&ends] { ++ends; },
                                            nullptr, false, sprite, false, 1);
        EXPECT_EQ(played, sprite);
        EXPECT_EQ(sprite->getLocalZOrder(), 1000);
        EXPECT_EQ(sprite->getPosition(), engine::Vec2(5, 6));
        // Four pictures of 0.1 take 24 frames, and the callback comes one frame later, hence 25.
        EXPECT_EQ(framesUntilChange(ends), 25) << (withParent ? "with" : "without") << " a parent";
        testsupport::runFor(1.0);
        // The extra time would reveal a second call.
        EXPECT_EQ(ends, 1);
        // The sprite played without a parent is attached now, so both rounds hand the pool a
        // sprite that sits on the board.
        if (!withParent) level->boardNode->addChild(sprite);
        WPoolManager::getInstance()->privateCleanObject(sprite);
    }
}

TEST_F(ShowEffectTest, ARepeatCountPlaysTheFramesThatManyTimes) {
    build(kFull5, true);
    int ends = 0;
    WSprite* sprite = WSprite::create("");
    level->boardNode->addChild(sprite);
    level->showEffect("ig_hole%d.png", 1, 4, 0.1f, engine::Vec2(), [&ends] { ++ends; }, nullptr, false, sprite, false, 3);
    // Three plays of 24 frames plus the one closing frame make 73, so the extra frame is paid once
    // and not per repeat.
    EXPECT_EQ(framesUntilChange(ends), 73);
}

TEST_F(ShowEffectTest, ReleasingHidesReusableSpritesAndGivesOthersBack) {
    build(kFull5, true);
    // Three origins are compared under the same release flag: a sprite from obtainEffectGame, one
    // made by the caller, and one that showEffect makes itself when given null.
    WSprite* reusable = level->obtainEffectGame(4);
    level->boardNode->addChild(reusable);
    level->showEffect("ig_hole%d.png", 1, 2, 0.1f, engine::Vec2(), nullptr, nullptr, true, reusable, false, 1);
    WSprite* plain = WSprite::create("");
    level->boardNode->addChild(plain);
    level->showEffect("ig_hole%d.png", 1, 2, 0.1f, engine::Vec2(), nullptr, nullptr, true, plain, false, 1);
    WSprite* made = level->showEffect("ig_hole%d.png", 1, 2, 0.1f, engine::Vec2(), nullptr, nullptr, true, nullptr, false, 1);
    ASSERT_NE(made, nullptr);
    // showEffect returns its own sprite without placing it, so the caller has to attach it.
    level->boardNode->addChild(made);
    testsupport::runFor(0.5);
    EXPECT_FALSE(reusable->isVisible());
    // A reusable sprite must not go to the pool as well, or two sources could hand it out at once.
    EXPECT_FALSE(WPoolManager::getInstance()->isParked(reusable));
    EXPECT_TRUE(WPoolManager::getInstance()->isParked(plain));
    EXPECT_TRUE(WPoolManager::getInstance()->isParked(made));
}

TEST_F(ShowEffectTest, TheAfterActionRunsOnceAndLivesUntilItRuns) {
    build(kFull5, true);
    int afters = 0;
    int ends = 0;
    WSprite* sprite = WSprite::create("");
    level->boardNode->addChild(sprite);
    // Made by create(): the frame's autorelease drain would free it long before the end.
    engine::Action* after = engine::CallFunc::create([&afters] { ++afters; });
    // At the end the callback and the after-action each run once, and only then is the sprite
    // parked.
    level->showEffect("ig_hole%d.png", 1, 4, 0.1f, engine::Vec2(), [&ends] { ++ends; }, after, true, sprite, false, 1);
    testsupport::runFor(1.5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(afters, 1);
    EXPECT_TRUE(WPoolManager::getInstance()->isParked(sprite)) << "released after the after-action";

    // Looping never calls back: the after-action is dropped, neither run nor kept.
    WSprite* looping = WSprite::create("");
    level->boardNode->addChild(looping);
    level->showEffect("ig_hole%d.png", 1, 4, 0.1f, engine::Vec2(), [&ends] { ++ends; },
                      engine::CallFunc::create([&afters] { ++afters; }), true, looping, true, 1);
    // Long enough for several passes of the four pictures. Both counters still hold the 1 from the
    // first half.
    testsupport::runFor(2.0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(afters, 1);
    // A looping effect has no end that would release its sprite, so it is given back by hand.
    WPoolManager::getInstance()->privateCleanObject(looping);
}

// A picture family missing from the data set plays nothing, yet whoever waits on its end (a
// busy count, a repair) still hears it, once and one step later, with or without a parent.
TEST_F(ShowEffectTest, AFamilyWithoutFramesStillCallsBackOnceOnTheNextStep) {
    build(kFull5, true);
    for (bool withParent : {true, false}) {
        int ends = 0;
        WSprite* sprite = WSprite::create("");
        // Holds a reference of its own, so the sprite lives through the whole round even when no
        // parent keeps it.
        engine::RefPtr<WSprite> keep(sprite);
        if (withParent) level->boardNode->addChild(sprite);
        level->showEffect("no_such_family_%d.png", 1, 4, 0.1f, engine::Vec2(), [&ends] { ++ends; }, nullptr, false,
                          sprite, false, 1);
        // Checked before any frame runs: a callback from inside the call could reach the caller
        // before it has finished its own setup.
        EXPECT_EQ(ends, 0) << "not from inside the call";
        EXPECT_EQ(framesUntilChange(ends), 1) << (withParent ? "with" : "without") << " a parent";
        testsupport::runFor(0.5);
        EXPECT_EQ(ends, 1);
        if (withParent) sprite->removeFromParent();
    }
}
