// Effect sprites: frame families and their timing, positions to visit, and groups of child
// effects.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "gameplay/EffectSprite.h"
#include "gameplay/GameScene.h"
#include "support/gameplay/GameplayFixture.h"
#include "toolkit/WPoolManager.h"

// Measures EffectSprite against engine frames and checks the lists it carries. An effect is put
// under a parent node, given its level and step, started with showEffect and finally returned
// through WPoolManager, which also undoes its links to other effects. The remaining tests cover
// positions read outside the list and the way group members decide whether an effect is active.
class EffectSpriteTest : public GameplayFixture {};

namespace {

// Frames until `fired` turns true, counting the frame that makes it true; -1 past `limit`.
int framesUntil(const bool& fired, int limit) {
    // The flag comes in by reference, so a change made by the callback during a frame is seen
    // right after it. The result -1 can never match an expected count.
    for (int frame = 1; frame <= limit; ++frame) {
        engine::testing::runFrames(1);
        if (fired) return frame;
    }
    return -1;
}

// Frames the engine needs for `seconds` at 1/60 s: the last frame is the one whose
// accumulated time reaches the duration (within the engine's time tolerance).
int expectedFrames(float seconds) {
    // A float product can land a hair above a whole number, and rounding up would then add a
    // frame. Taking off 0.001 keeps 1.1 s at 66 frames, and 0 s still gives 0.
    return static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f));
}

}  // namespace

// The callback is due after the wait plus frames times seconds per frame. For family 3, level 1,
// step 2 that is 0.7 + 4 * 0.2 = 1.5 s, or 90 frames, and 91 with the starting frame. A plan
// without frames calls back in the first frame.
TEST_F(EffectSpriteTest, EachFrameFamilyCallsBackAfterItsWaitAndFrames) {
    struct Row {
        int id, level, step;
        int frames;
        float secondsPerFrame, wait;
    };
    const Row rows[] = {
        {1, 1, 1, 10, 0.1f, 0.0f}, {1, 1, 2, 2, 0.6f, 0.0f}, {1, 2, 2, 1, 0.1f, 0.0f}, {2, 3, 1, 6, 0.1f, 0.0f},
        {2, 1, 2, 2, 0.1f, 0.0f},  {3, 1, 2, 4, 0.2f, 0.7f}, {3, 1, 1, 11, 0.1f, 0.0f}, {3, 2, 2, 3, 0.1f, 0.0f},
        {5, 1, 1, 13, 0.1f, 0.0f}, {5, 2, 2, 2, 0.1f, 0.0f}, {5, 1, 3, 7, 0.1f, 0.0f},  {6, 1, 1, 17, 0.1f, 0.0f},
        {7, 1, 1, 0, 0.1f, 0.0f},  {3, 2, 1, 0, 0.1f, 0.0f},
    };
    for (const Row& row : rows) {
        EffectSprite* effect = EffectSprite::createEffect(row.id);
        ASSERT_NE(effect, nullptr);
        scene()->addChild(effect);
        // Level and step choose the frame plan, so both are set before the effect is shown.
        effect->setLevel(row.level);
        effect->setStep(row.step);
        const EffectSprite::FramePlan plan = EffectSprite::framePlan(row.id, row.level, row.step);
        EXPECT_EQ(plan.frames, row.frames) << row.id << "/" << row.level << "/" << row.step;
        bool fired = false;
        effect->showEffect([&fired] { fired = true; }, false);
        const float seconds = row.wait + static_cast<float>(row.frames) * row.secondsPerFrame;
        // The sequence takes its first step in the frame after it starts; the frame whose time
        // reaches the end then calls back.
        const int expected = 1 + expectedFrames(seconds);
        // The longest row, 17 frames of 0.1 s, needs 103, so the limit of 200 is reached only when
        // the callback fails to come.
        EXPECT_EQ(framesUntil(fired, 200), expected) << row.id << "/" << row.level << "/" << row.step;
        WPoolManager::getInstance()->privateCleanObject(effect);
    }
}

TEST_F(EffectSpriteTest, FamilyFourAndLoopedEffectsNeverCallBack) {
    for (int id : {4, 1}) {
        EffectSprite* effect = EffectSprite::createEffect(id);
        scene()->addChild(effect);
        bool fired = false;
        // Family 4 is started without the loop flag and must stay silent all the same; family 1 is
        // silent because it loops.
        effect->showEffect([&fired] { fired = true; }, id != 4);
        engine::testing::runFor(5.0);
        EXPECT_FALSE(fired) << "family " << id;
        // An action still running shows that the effect is playing on and has not simply stopped
        // without calling back.
        EXPECT_GT(engine::Director::getInstance()->getActionManager()->runningActionCount(effect), 0u);
        WPoolManager::getInstance()->privateCleanObject(effect);
    }
}

TEST_F(EffectSpriteTest, PositionsOutsideTheListReadAsMinusOne) {
    EffectSprite* effect = EffectSprite::createEffect(1);
    const engine::Vec2 none(-1.0f, -1.0f);
    EXPECT_EQ(effect->getObjectPos(0), none);
    effect->addObjectEffect(engine::Vec2(2, 3));
    EXPECT_EQ(effect->getObjectPos(0), engine::Vec2(2, 3));
    // With one position stored, index 1 is the first past the end; negative and far indexes get
    // the same answer and not a neighbouring entry.
    for (int i : {1, 2, -1, 1000}) EXPECT_EQ(effect->getObjectPos(i), none) << i;
    // A delete outside the list reports false and leaves the stored position for the next call to
    // remove.
    EXPECT_FALSE(effect->deleteObjectEffect(5));
    EXPECT_TRUE(effect->deleteObjectEffect(0));
    EXPECT_EQ(effect->countObjectEffectPost(), 0);
}

// Returning a child must undo the link on both sides without taking the parent along.
TEST_F(EffectSpriteTest, AFinishedChildLeavesItsParentOnTheBoardAndActive) {
    GameScene* level = buildLevel(leveldriver::TextGridLevel("1 2 3\n4 5 1\n"));
    ASSERT_NE(level, nullptr);
    EffectSprite* parent = level->obtainEffect(2);
    EffectSprite* child = level->obtainEffect(2);
    level->boardNode->addChild(parent);
    level->boardNode->addChild(child);
    // The parent is set up like an effect at work, on the board, in the active list and with a
    // busy count held, so that the checks below would notice if it were returned too.
    level->activeEffects.push_back(parent);
    level->holdBusy();
    child->setEffectParent(parent);
    parent->addGroupEffect(child);
    EXPECT_FALSE(parent->isActive()) << "a visible member is still working";

    // The frame loop gives a finished child back on its own.
    level->effectsToFree.eraseObject(child);
    WPoolManager::getInstance()->privateCleanObject(child);

    EXPECT_FALSE(WPoolManager::getInstance()->isParked(parent));
    EXPECT_EQ(parent->getParent(), level->boardNode);
    EXPECT_TRUE(level->activeEffects.contains(parent));
    EXPECT_EQ(level->getBusyCount(), 1);
    EXPECT_TRUE(parent->getGroupEffects().empty());
    EXPECT_TRUE(parent->isActive()) << "a parent whose members have all gone is active";
    EXPECT_EQ(child->getEffectParent(), nullptr);
    // Gives back the hold taken above, which the child's return must have left alone.
    level->releaseBusy();
}

// Activity is asked of the whole tree: an effect is active when no member at any depth is visible.
// At the end b shows while a is hidden, so the walk must go on below a hidden member.
TEST_F(EffectSpriteTest, AnEffectWithHiddenActiveMembersIsActive) {
    EffectSprite* parent = EffectSprite::createEffect(5);
    EffectSprite* a = EffectSprite::createEffect(5);
    EffectSprite* b = EffectSprite::createEffect(5);
    scene()->addChild(parent);
    scene()->addChild(a);
    scene()->addChild(b);
    EXPECT_TRUE(parent->isActive()) << "no members";
    parent->addGroupEffect(a);
    a->addGroupEffect(b);
    b->setVisible(false);
    EXPECT_FALSE(parent->isActive()) << "a is still visible";
    a->setVisible(false);
    EXPECT_TRUE(parent->isActive());
    b->setVisible(true);
    EXPECT_FALSE(parent->isActive()) << "a grandchild still shows";
    // The innermost goes first, so each effect has already lost its members when its own turn
    // comes.
    for (EffectSprite* e : {b, a, parent}) WPoolManager::getInstance()->privateCleanObject(e);
}
