// The fruit piece: the placeholder and its bodies, the level animation, the quantity box, reuse
// and what a fruit gives back to its pool.
#include <gtest/gtest.h>

#include <string>

#include "engine/label/Label.h"
#include "gameplay/FruitSprite.h"
#include "gameplay/GameScene.h"
#include "support/gameplay/GameplayFixture.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSkeleton.h"

class FruitSpriteTest : public GameplayFixture {
protected:
    // A body on the running scene showing `kind` at `level`.
    FruitSprite* body(int kind, int level = 1) {
        FruitSprite* made = FruitSprite::createFruitBody("fruit%d");
        scene()->addChild(made);
        made->setID(kind, true);
        made->setLevel(level, false);
        return made;
    }
    std::string label(FruitSprite* fruit) {
        // The cast gives null both when no child has tag 1 and when that child is not a label, so
        // one test covers both.
        auto* text = dynamic_cast<engine::Label*>(fruit->getQuantityBox()->getChildByTag(1));
        return text != nullptr ? text->getString() : "<none>";
    }
    std::string animation(FruitSprite* fruit) {
        return fruit->getSkeleton() != nullptr ? fruit->getSkeleton()->getAnimationName() : "<none>";
    }
};

TEST_F(FruitSpriteTest, AFakeBodyStandsInUntilTheOldBodyIsDestroyedThenBecomesTheBody) {
    FruitSprite* placeholder = FruitSprite::createFruit();
    scene()->addChild(placeholder);
    // The two bodies differ in kind, 1 and 2, so the final ID check can tell which of them the
    // placeholder forwards to.
    FruitSprite* oldBody = body(1);
    FruitSprite* fake = body(2);
    placeholder->setBody(oldBody);
    EXPECT_EQ(placeholder->getBody(), oldBody);
    placeholder->setFakeBody(fake);
    EXPECT_TRUE(placeholder->getDirtyMove()) << "the picture has to travel";
    EXPECT_EQ(placeholder->getBody(), fake);
    EXPECT_EQ(placeholder->getBodyLink(), oldBody) << "while the old body finishes";
    // Destroying the old body is what promotes the fake one: the link moves over to it and the
    // fake slot empties. Until then getBody and getBodyLink name different nodes.
    oldBody->destroySprite(true);
    EXPECT_EQ(placeholder->getBody(), fake);
    EXPECT_EQ(placeholder->getBodyLink(), fake);
    EXPECT_EQ(placeholder->getFakeBody(), nullptr);
    EXPECT_EQ(placeholder->getID(), 2) << "forwarded to the new body";
}

TEST_F(FruitSpriteTest, TheLevelAnimationHandsOverOnceOneStepAfterItEnds) {
    FruitSprite* fruit = body(1, 2);
    const engine::SkeletonAnimation* up = fruit->getSkeleton()->getData()->findAnimation("up1-2");
    ASSERT_NE(up, nullptr) << "the demo fruit has its level-up animation";
    int calls = 0;
    long doneFrame = -1;
    long endFrame = -1;
    long frame = 0;
    // By the time the completion runs, the emote flag is already down and the resting animation
    // plays, so a caller may start the next step from inside it.
    fruit->activeEffectLevel([&] {
        ++calls;
        doneFrame = frame;
        EXPECT_FALSE(fruit->isEmo());
        EXPECT_EQ(animation(fruit), "level2");
    }, nullptr);
    EXPECT_TRUE(fruit->isEmo());
    EXPECT_EQ(animation(fruit), "up1-2");
    // The counter names the frame being run, so both marks use the same scale: if the name changes
    // during frame 30, endFrame is 30 and the completion must come in frame 31. The limit of 600
    // keeps a completion that never comes from hanging the test.
    for (frame = 1; frame < 600 && doneFrame < 0; ++frame) {
        engine::testing::runFrames(1);
        if (endFrame < 0 && animation(fruit) != "up1-2") endFrame = frame;
    }
    // Two further seconds give a second completion time to show up before the calls are counted.
    engine::testing::runFor(2.0);
    EXPECT_EQ(calls, 1);
    ASSERT_GT(endFrame, 0);
    EXPECT_EQ(doneFrame, endFrame + 1) << "one action step after the end";
}

TEST_F(FruitSpriteTest, AMissingLevelAnimationStillHandsOverExactlyOnce) {
    // The demo's eighth fruit has neither "up3-4" nor "level4".
    FruitSprite* fruit = body(8, 4);
    int calls = 0;
    fruit->activeEffectLevel([&calls] { ++calls; }, nullptr);
    engine::testing::runFor(3.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fruit->isEmo());
}

TEST_F(FruitSpriteTest, WithoutACompletionTheLevelAnimationLeavesTheEmoteFlagSet) {
    FruitSprite* fruit = body(3, 2);
    // The flag is still up three seconds later, so a caller that passes no completion has to lower
    // it by itself.
    fruit->activeEffectLevel(nullptr, nullptr);
    engine::testing::runFrames(2);
    EXPECT_EQ(animation(fruit), "level2") << "played on the next action step";
    engine::testing::runFor(3.0);
    EXPECT_TRUE(fruit->isEmo());
}

TEST_F(FruitSpriteTest, TheQuantityBoxShowsTheCountWhereTheRulesAllowIt) {
    struct Row {
        int quantity, rate, kind;
        bool dirty, show;
        bool visible;
        const char* text;  // nullptr: not looked at
        int reported;
    };
    // The first row caps 12 at 9, in the text as well as in the reported count. Kind 9 reports 1
    // although 5 was set. Kind 8, a dirty fruit and a call without show hide the box yet keep the
    // 5, and a single fruit needs no box.
    const Row rows[] = {
        {12, 1, 1, false, true, true, "9", 9}, {1, 0, 1, false, true, false, nullptr, 1},
        {5, 0, 8, false, true, false, nullptr, 5}, {5, 0, 9, false, true, false, nullptr, 1},
        {5, 0, 2, true, true, false, nullptr, 5}, {5, 0, 2, false, false, false, nullptr, 5},
        {3, 0, 4, false, true, true, "3", 3},
    };
    for (const Row& row : rows) {
        FruitSprite* fruit = body(row.kind);
        if (row.dirty) fruit->setDirtyy(true);
        if (row.rate != 0) fruit->setRate(row.rate);
        // Setting a rate of 1 shows the box by itself, so it is hidden again here; what is visible
        // afterwards comes from setQuantity alone.
        fruit->getQuantityBox()->setVisible(false);
        fruit->setQuantity(row.quantity, row.show);
        const std::string where = std::to_string(row.quantity) + "/" + std::to_string(row.kind);
        EXPECT_EQ(fruit->getQuantityBox()->isVisible(), row.visible) << where;
        if (row.text != nullptr) {
            EXPECT_EQ(label(fruit), row.text) << where;
        }
        EXPECT_EQ(fruit->getQuantity(), row.reported) << where;
        WPoolManager::getInstance()->privateCleanObject(fruit);
    }
}

TEST_F(FruitSpriteTest, OnlyARateOfOneRedrawsTheBoxAndSparkles) {
    FruitSprite* fruit = body(2);
    fruit->setQuantity(3, false);
    const size_t children = fruit->getChildren().size();
    fruit->setRate(1);
    EXPECT_TRUE(fruit->getQuantityBox()->isVisible());
    EXPECT_EQ(label(fruit), "4");
    EXPECT_EQ(fruit->getChildren().size(), children + 1) << "one sparkle";
    // The stored count now differs from the text on the box, so a redraw by the next two rates
    // would change the "4", which came from 3 plus the rate of 1.
    fruit->setQuantity(5, false);
    fruit->setRate(2);
    EXPECT_EQ(fruit->getRate(), 2);
    EXPECT_EQ(label(fruit), "4") << "stored only";
    fruit->setRate(0);
    EXPECT_EQ(fruit->getRate(), 0);
    EXPECT_EQ(label(fruit), "4") << "stored only";
    engine::testing::runFor(1.0);
    EXPECT_EQ(fruit->getChildren().size(), children) << "the sparkle went back to its pool";
}

TEST_F(FruitSpriteTest, AReusedFruitStartsCleanAndGivesItsCoversBack) {
    GameScene* level = buildLevel(leveldriver::TextGridLevel("3/2c3c3d 1 2\n"));
    ASSERT_NE(level, nullptr);
    FruitSprite* fruit = level->fruitAt(0, 0);
    ASSERT_NE(fruit, nullptr);
    ASSERT_EQ(fruit->getCovers().size(), 2u);
    ASSERT_TRUE(fruit->iisDirty());
    WPoolManager* pools = WPoolManager::getInstance();
    // Taken after the level is built, so the growth by two can only be the two covers given back
    // by the reset.
    const int coversBefore = pools->getPoolSize(WPoolManager::CELL_SPRITE);
    fruit->resetFruit();
    EXPECT_EQ(fruit->getID(), 1);
    EXPECT_EQ(fruit->getLevel(), 1);
    EXPECT_FALSE(fruit->iisDirty());
    EXPECT_FALSE(fruit->isStack());
    EXPECT_TRUE(fruit->getCovers().empty());
    EXPECT_EQ(fruit->lastBody()->countFuncDestroyEffect(), 0u) << "the covers' reactions went with them";
    EXPECT_EQ(pools->getPoolSize(WPoolManager::CELL_SPRITE), coversBefore + 2);
}

TEST_F(FruitSpriteTest, GivingBackOneFruitOfAMergeGroupLeavesTheOthersOnTheBoard) {
    GameScene* level = buildLevel(leveldriver::TextGridLevel("1 1 1\n2 3 4\n"));
    ASSERT_NE(level, nullptr);
    FruitSprite* a = level->fruitAt(0, 0);
    FruitSprite* boss = level->fruitAt(1, 0);
    FruitSprite* other = level->fruitAt(2, 0);
    a->setFruitBoss(boss);
    a->setListBound({boss, other});
    a->setTempleBody(other->getBodyLink());
    a->setFakeBody(boss->getBodyLink());  // as after an invalid swap

    // The grid slot is emptied first, so the board does not go on naming a piece that lies in the
    // pool.
    level->fruitGrid[0][0] = nullptr;
    WPoolManager::getInstance()->privateCleanObject(a);

    WPoolManager* pools = WPoolManager::getInstance();
    // Both the pieces and their bodies are checked, because the returned fruit held links to both
    // sorts: boss and bound list to pieces, temple and fake body to bodies. Giving it back must
    // drop those links without parking their targets.
    for (FruitSprite* kept : {boss, other, boss->getBodyLink(), other->getBodyLink()}) {
        EXPECT_FALSE(pools->isParked(kept));
        EXPECT_EQ(kept->getParent(), level->boardNode);
    }
    EXPECT_EQ(level->fruitAt(1, 0), boss);
    EXPECT_EQ(level->fruitAt(2, 0), other);
    EXPECT_EQ(boss->getID(), 1);
}
