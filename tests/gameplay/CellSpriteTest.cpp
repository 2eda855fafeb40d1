// Cells and overlays: the overlay stack, the destroy timers, the held rule and what a cell
// gives back to its pools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/CellSprite.h"
#include "gameplay/FruitSprite.h"
#include "support/gameplay/GameplayFixture.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WProgressTimer.h"

// Checks a CellSprite by driving its public calls and reading back what they leave behind: the
// overlay stack, the destroy timers, the held answer and the state after a return to WPoolManager.
// Sprites that are not put under the scene go into held_, which keeps them for the length of a
// test. Tests of the return path place the cell under scene() and hand it to privateCleanObject,
// then read the same pointer again, because a returned cell is parked for reuse and not freed.
class CellSpriteTest : public GameplayFixture {
protected:
    CellSprite* overlay(int id) {
        CellSprite* made = CellSprite::createCell("ig_effect_map%d.png");
        made->setID(id, false);
        held_.push_back(made);
        return made;
    }
    engine::RefVector<CellSprite> held_;
};

// Passing null to addEffect takes off the topmost overlay that is not a dirt mark. With the stack
// 2, dirt, 3 the tops read 3, then 2 because the mark between them is passed over, then none, and
// the mark is what remains.
TEST_F(CellSpriteTest, TheOverlayStackSkipsDirtMarks) {
    struct Case {
        std::vector<int> stack;           // ids, bottom first
        std::vector<int> topsAfterRemoves;  // getEffect() id before each addEffect(null); 0 = none
        size_t leftAtEnd;
    };
    const Case cases[] = {
        {{2, CellSprite::DIRT_ID, 3}, {3, 2, 0}, 1},
        {{CellSprite::DIRT_ID}, {0, 0}, 1},
        {{}, {0}, 0},
    };
    for (const Case& c : cases) {
        CellSprite* cell = CellSprite::createCell("ig_bg_cell%d_1.png");
        held_.push_back(cell);
        for (int id : c.stack) cell->addEffect(overlay(id));
        std::vector<int> tops;
        // Each case has more reads than removable overlays, so the last null call meets a stack
        // with nothing to take off and must leave it unchanged.
        for (size_t i = 0; i < c.topsAfterRemoves.size(); ++i) {
            tops.push_back(cell->getEffect() != nullptr ? cell->getEffect()->getID() : 0);
            cell->addEffect(nullptr);
        }
        EXPECT_EQ(tops, c.topsAfterRemoves) << "stack of " << c.stack.size();
        EXPECT_EQ(cell->getOverlays().size(), c.leftAtEnd);
        if (c.leftAtEnd == 1) {
            EXPECT_EQ(cell->getOverlays().at(0)->getID(), CellSprite::DIRT_ID);
        }
    }
}

// setTimeDestroy adds its argument to an accumulator and hands back the entries whose time has
// been reached, taking them off the list.
TEST_F(CellSpriteTest, DestroyTimersComeDueNewestFirstAsTimeAccumulates) {
    CellSprite* cell = CellSprite::createCell("x%d");
    held_.push_back(cell);
    EXPECT_TRUE(cell->setTimeDestroy(0.2f).empty());
    EXPECT_FLOAT_EQ(cell->getTimeDestroy(), 0.2f) << "an empty list restarts the accumulator at dt";
    // The list is still empty, so this call puts the accumulator back to 0 and the timers below
    // are measured from there.
    cell->setTimeDestroy(0.0f);
    cell->addDestroyTimer(0.3f, 7);
    cell->addDestroyTimer(0.5f, 9);
    std::vector<std::vector<float>> due;
    // The accumulator goes 0.2, 0.4, 0.6: nothing is due at first, then the 0.3 entry, then the
    // 0.5 entry. The 0.3 entry not coming back in the third step shows that a due entry is handed
    // out once.
    for (int i = 0; i < 3; ++i) {
        std::vector<float> times;
        for (const auto& entry : cell->setTimeDestroy(0.2f)) times.push_back(entry.first);
        due.push_back(times);
    }
    EXPECT_EQ(due, (std::vector<std::vector<float>>{{}, {0.3f}, {0.5f}}));

    cell->addDestroyTimer(0.1f, 1);
    cell->addDestroyTimer(0.2f, 2);
    // One large step passes both deadlines, so a single call returns both entries, and the one
    // added last comes first.
    const auto both = cell->setTimeDestroy(5.0f);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_FLOAT_EQ(both[0].second, 2.0f) << "newest first";
    EXPECT_FLOAT_EQ(both[1].second, 1.0f);
}

// A cell counts as held when its id is 0, when its own flag is set, or when the object it links to
// is held and not destroyed. Each rule is switched on alone and off again before the next one.
TEST_F(CellSpriteTest, HeldCellsFollowTheirIdTheirFlagAndTheirLinkedObject) {
    CellSprite* cell = CellSprite::createCell("x%d");
    CellSprite* other = CellSprite::createCell("x%d");
    held_.push_back(cell);
    held_.push_back(other);
    EXPECT_FALSE(cell->isStack());
    cell->setID(0, false);
    EXPECT_TRUE(cell->isStack()) << "no cell at the position";
    cell->setID(1, false);

    cell->addObject(other);
    other->setStack(true);
    EXPECT_TRUE(cell->isStack()) << "its linked object is held";
    other->destroySprite(true);
    EXPECT_FALSE(cell->isStack()) << "a destroyed object holds nothing";
    // The object is made live again before its flag is cleared, so the false below comes from the
    // flag and not from the destroyed state.
    other->destroySprite(false);
    other->setStack(false);
    EXPECT_FALSE(cell->isStack());

    // Two hole ends link each other: the walk comes back to where it started and stops.
    other->addObject(cell);
    EXPECT_FALSE(cell->isStack());
    EXPECT_FALSE(other->isStack());
    // One flag is enough for the whole ring: this object answers by its own flag and the other
    // cell by following its link.
    other->setStack(true);
    EXPECT_TRUE(cell->isStack());
    EXPECT_TRUE(other->isStack());
}

TEST_F(CellSpriteTest, AReturnedCellGivesBackItsOverlaysAndWallsAndStartsAfresh) {
    WPoolManager* pools = WPoolManager::getInstance();
    CellSprite* cell = CellSprite::createCell("ig_bg_cell%d_1.png");
    scene()->addChild(cell);
    cell->addEffect(overlay(2));
    cell->addEffect(overlay(3));
    // Drops the fixture's own hold on the overlays, so they stay with the cell alone when it is
    // returned.
    held_.clear();
    cell->addWall(WProgressTimer::create("ig_wall1_0.png"));
    cell->addWall(nullptr);
    // The sizes are read once every sprite has been made, so that creating them cannot shift the
    // differences checked below. The null wall added above must not count as a second timer.
    const int cellsBefore = pools->getPoolSize(WPoolManager::CELL_SPRITE);
    const int timersBefore = pools->getPoolSize(WPoolManager::PROGRESS_TIMER);
    // These calls move the state away from its fresh values, so a field missed by the reset shows
    // up: id 0 must read 1 again, heal 3 and round 4 must read 0, and position (3, 4) must read
    // (0, 0).
    cell->setID(0, true);
    cell->setStack(true);
    cell->setHeal(3);
    cell->setHole(true);
    cell->setCurrentRound(4);
    cell->addDestroyTimer(1.0f, 1);
    cell->addFuncDestroyEffect([](int) {});
    cell->setPostionCell(engine::Vec2(3, 4));

    pools->privateCleanObject(cell);

    EXPECT_EQ(pools->getPoolSize(WPoolManager::CELL_SPRITE), cellsBefore + 3) << "the cell and its two overlays";
    EXPECT_EQ(pools->getPoolSize(WPoolManager::PROGRESS_TIMER), timersBefore + 1) << "its one wall";
    EXPECT_TRUE(cell->getOverlays().empty());
    EXPECT_TRUE(cell->getListWall().empty());
    EXPECT_EQ(cell->getID(), 1);
    EXPECT_FALSE(cell->getStack());
    EXPECT_TRUE(cell->getSlot());
    EXPECT_FALSE(cell->isHole());
    EXPECT_EQ(cell->getHeal(), 0);
    EXPECT_EQ(cell->getCurrentRound(), 0);
    EXPECT_EQ(cell->getObject(), nullptr);
    EXPECT_EQ(cell->countFuncDestroyEffect(), 0u);
    EXPECT_TRUE(cell->setTimeDestroy(0.1f).empty());
    EXPECT_EQ(cell->getPostionCell(), engine::Vec2(0, 0));
}

// A cell takes its linked creature back with it only while the creature is still its child. The
// link alone is not proof of ownership, since a pooled node can have been handed to someone else.
TEST_F(CellSpriteTest, ACreatureNodeThatMovedOnIsNotTakenBackWithTheCell) {
    WPoolManager* pools = WPoolManager::getInstance();
    CellSprite* cover = CellSprite::createCell("x%d");
    CellSprite* bee = CellSprite::createCell("ig_bee%d.png");
    CellSprite* newOwner = CellSprite::createCell("x%d");
    scene()->addChild(cover);
    scene()->addChild(newOwner);
    cover->setEffectOnthis(bee);
    // The bee now has another parent while the cover's link still points at it.
    newOwner->addChild(bee);  // handed out again elsewhere

    pools->privateCleanObject(cover);

    EXPECT_EQ(bee->getParent(), newOwner) << "the stale link must not park another owner's node";
    EXPECT_EQ(cover->getEffectOnthis(), nullptr);
    pools->privateCleanObject(newOwner);
}
