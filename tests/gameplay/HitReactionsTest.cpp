// How overlays on cells and covers on fruits answer hits.
#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "support/gameplay/GameplayFixture.h"
#include "toolkit/WPoolManager.h"

namespace {

// Runs the newest hit reaction of `piece` as its callers do: on a copy.
void hit(CellSprite* piece, int kind = 1) {
    // A reaction can take itself off the piece while it runs, as the last cover of a fruit does;
    // the copy keeps the callable alive until it returns.
    const CellSprite::DestroyCallback reaction = piece->getLastFuncDestroyEffect();
    // A failed assertion leaves only this helper, so the calling test still goes on to its own
    // expectations.
    ASSERT_TRUE(reaction);
    reaction(kind);
}

size_t actionsOn(engine::Node* node) {
    return engine::Director::getInstance()->getActionManager()->runningActionCount(node);
}

}  // namespace

class HitReactionsTest : public GameplayFixture {};

TEST_F(HitReactionsTest, ACoverWithTwoHitPointsWeakensThenLeavesTheCell) {
    GameScene* level = buildLevel(leveldriver::TextGridLevel(".h2 1 2\n3 4 5\n"));
    ASSERT_NE(level, nullptr);
    CellSprite* cell = level->cellAt(0, 0);
    CellSprite* cover = cell->getEffect();
    ASSERT_EQ(cover->getID(), 3);
    // Zeroed so that the 0.6 read below is the wait added by this hit and nothing left from
    // building the level.
    level->delayTime = 0.0f;

    // The hit points and the ID change inside the call, 2 to 1 and 3 to 4, while the picture
    // follows only after the destroy frames.
    hit(cover);
    EXPECT_EQ(cover->getHeal(), 1);
    EXPECT_EQ(cover->getID(), 4);
    EXPECT_EQ(cover->getimageNameNow(), "ig_effect_map3.png") << "the new picture waits for the frames";
    EXPECT_GT(actionsOn(cover), 0u) << "destroy frames";
    EXPECT_FLOAT_EQ(level->getDelayTime(), 0.6f);
    EXPECT_TRUE(cell->isStack());
    engine::testing::runFor(0.5);
    EXPECT_EQ(cover->getimageNameNow(), "ig_effect_map4.png");

    const int parked = WPoolManager::getInstance()->getPoolSize(WPoolManager::CELL_SPRITE);
    // The last hit point goes here, and no frames are run before the checks: the cell is free and
    // the cover is in its pool as soon as the reaction returns.
    hit(cover);
    EXPECT_EQ(cell->getEffect(), nullptr);
    EXPECT_FALSE(cell->isStack());
    EXPECT_TRUE(WPoolManager::getInstance()->isParked(cover));
    EXPECT_EQ(WPoolManager::getInstance()->getPoolSize(WPoolManager::CELL_SPRITE), parked + 1);
    EXPECT_EQ(board(), "3x2\n. 1 2\n3 4 5\n");
}

TEST_F(HitReactionsTest, AWaterTapSpraysAndComesBackWhole) {
    GameScene* level = buildLevel(leveldriver::TextGridLevel(".t 1 2\n3 4 5\n"));
    ASSERT_NE(level, nullptr);
    CellSprite* tap = level->cellAt(0, 0)->getEffect();
    const int busy = level->getBusyCount();
    hit(tap);
    EXPECT_TRUE(tap->getEffectRunning());
    EXPECT_EQ(tap->getHeal(), 0);
    EXPECT_EQ(level->getBusyCount(), busy + 1) << "the spray holds the board until the dirt is cleared";
    // One hit arrives at once and one 0.3 seconds into the spray. Neither may push the hit points
    // below 0 or take a second hold, which would need a second release.
    hit(tap);
    engine::testing::runFor(0.3);
    hit(tap);
    EXPECT_EQ(tap->getHeal(), 0) << "hits while it runs change nothing";
    EXPECT_EQ(level->getBusyCount(), busy + 1);
    // Four seconds outlast the spray. Unlike a cover, the tap stays on its cell and gets its hit
    // point back, so its picture, child and scale must be as before the hit.
    engine::testing::runFor(4.0);
    EXPECT_FALSE(tap->getEffectRunning());
    EXPECT_EQ(tap->getHeal(), 1);
    EXPECT_EQ(tap->getimageNameNow(), "ig_effect_map7.png");
    EXPECT_FALSE(tap->getChildByTag(2)->isVisible());
    EXPECT_FLOAT_EQ(tap->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(tap->getScaleY(), 1.0f);
}

TEST_F(HitReactionsTest, ACoverUnderTheBeeCatchesItAndForgetsIt) {
    GameScene* level = buildLevel(leveldriver::TextGridLevel(".h1 1 2\n3 4 5\n"));
    ASSERT_NE(level, nullptr);
    CellSprite* cell = level->cellAt(0, 0);
    CellSprite* cover = cell->getEffect();
    // The bee is put in place by hand. Both the cover and the level point to it, and both pointers
    // have to be cleared when it is caught.
    CellSprite* bee = CellSprite::createCell("ig_bee%d.png");
    level->boardNode->addChild(bee);
    bee->setPostionCell(cell->getPostionCell());
    bee->setUserObject(cell);
    cover->setEffectOnthis(bee);
    level->bee = bee;

    hit(cover);

    EXPECT_EQ(level->bee, nullptr);
    EXPECT_TRUE(WPoolManager::getInstance()->isParked(bee));
    EXPECT_EQ(cover->getEffectOnthis(), nullptr) << "no link to a node that went back";
    EXPECT_EQ(cover->getHeal(), 1) << "the cover is not damaged";
    EXPECT_EQ(cover->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(cover->getPosition(), cell->getPosition());
    // Handed out again, the node is not taken from its new owner when the cover goes.
    CellSprite* reused = CellSprite::createCell("x%d");
    level->boardNode->addChild(reused);
    // The bee absorbed the first hit, so the cover still has its one hit point and it is this hit
    // that removes it.
    hit(cover);
    EXPECT_EQ(reused->getParent(), level->boardNode);
}

TEST_F(HitReactionsTest, AFruitStaysHeldWhileAnyHoldingCoverIsLeft) {
    struct Case {
        const char* grid;
        int hitsToFirstOff;
        int covers;
    };
    // Cover 3 has two hit points; gid 76 lists it twice.
    const Case cases[] = {{"1C76 2 3\n", 2, 2}, {"1c3 2 3\n", 2, 1}, {"1c1c3 2 3\n", 2, 2}};
    for (const Case& c : cases) {
        GameScene* level = buildLevel(leveldriver::TextGridLevel(c.grid), false);
        ASSERT_NE(level, nullptr);
        FruitSprite* fruit = level->fruitAt(0, 0);
        // Hits do not reach a moving fruit, so the flag is lowered by hand before the first one.
        fruit->setMoving(false);
        ASSERT_EQ(fruit->getCovers().size(), static_cast<size_t>(c.covers)) << c.grid;
        ASSERT_TRUE(fruit->isStack());
        for (int left = c.covers; left > 0; --left) {
            CellSprite* top = fruit->getEffect();
            // Read once before the loop, because each hit lowers it. With getHeal as the loop's
            // limit, a cover of 2 would get one hit: after it the value is 1, and the index is 1
            // too.
            const int hitPoints = top->getHeal();
            // The covers' reactions sit on the fruit's last body, not on the covers, so that is
            // where the hits go.
            for (int i = 0; i < hitPoints; ++i) hit(fruit->lastBody());
            EXPECT_EQ(fruit->getCovers().size(), static_cast<size_t>(left - 1)) << c.grid;
            // Removing one cover must not free the fruit while another remains: with two covers it
            // is still held after the first round and free after the second. The cell below
            // follows the same rule.
            EXPECT_EQ(fruit->isStack(), left > 1) << c.grid << " with " << left - 1 << " covers left";
            EXPECT_EQ(level->cellAt(0, 0)->isStack(), left > 1) << c.grid;
        }
        EXPECT_EQ(fruit->lastBody()->countFuncDestroyEffect(), 0u);
    }
}

TEST_F(HitReactionsTest, ACoverWeakensItsPictureButKeepsItsId) {
    GameScene* level = buildLevel(leveldriver::TextGridLevel("1c3 2 3\n"), false);
    FruitSprite* fruit = level->fruitAt(0, 0);
    fruit->setMoving(false);
    CellSprite* cover = fruit->getEffect();
    // An overlay on a cell takes a new ID when it weakens; a cover on a fruit keeps 3 and changes
    // only its picture.
    hit(fruit->lastBody());
    EXPECT_EQ(cover->getHeal(), 1);
    EXPECT_EQ(cover->getID(), 3);
    EXPECT_EQ(cover->getimageNameNow(), "ig_effect_fruit2.png");
    // Kind 0 stands for a match beside the fruit, as opposed to the default of 1 used by the other
    // hits.
    hit(fruit->lastBody(), 0);
    EXPECT_EQ(cover->getHeal(), 1) << "a match beside does not reach a plain cover";
    fruit->setMoving(true);
    hit(fruit->lastBody());
    EXPECT_EQ(cover->getHeal(), 1) << "nor does anything reach a moving fruit";
}

TEST_F(HitReactionsTest, IdsOutsideTheFrameTablesFinishAtOnce) {
    // Overlay picture 30 and cover 30 are beyond both destroy-frame tables.
    GameScene* level = buildLevel(leveldriver::TextGridLevel(".O68 1C100 2\n")
                                      .tileProperty(68, "type", "0")
                                      .tileProperty(68, "level", "2")
                                      .tileProperty(100, "type", "2")
                                      .tileProperty(100, "level", "1"),
                                  false);
    ASSERT_NE(level, nullptr);
    CellSprite* overlay = level->cellAt(0, 0)->getEffect();
    ASSERT_EQ(overlay->getID(), 30);
    // Level 2 leaves the overlay one hit point after this, so it weakens from 30 to 31 instead of
    // leaving, and its picture changes within the call.
    hit(overlay);
    EXPECT_EQ(overlay->getID(), 31);
    EXPECT_EQ(overlay->getimageNameNow(), "ig_effect_map31.png") << "no frames to wait for";

    FruitSprite* fruit = level->fruitAt(1, 0);
    fruit->setMoving(false);
    CellSprite* cover = fruit->getEffect();
    ASSERT_NE(cover, nullptr);
    const int busy = level->getBusyCount();
    // With no frames to play, nothing would later release a hold or lower the count of running
    // cover effects. Both must therefore be unchanged right after the hit, with the cover already
    // marked destroyed and the board marked for another look.
    hit(fruit->lastBody());
    EXPECT_EQ(level->getBusyCount(), busy);
    EXPECT_FLOAT_EQ(level->coverEffectsRunning, 0.0f);
    EXPECT_TRUE(cover->isDestroy());
    EXPECT_TRUE(level->boardDirty);
}
