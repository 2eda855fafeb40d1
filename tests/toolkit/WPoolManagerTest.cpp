// The pools: order of hand-out, placement of recycled and new nodes, returning subtrees,
// the reset every node goes through, and the nodes' lifetime.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ToolkitNodeFixture.h"
#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WProgressTimer.h"
#include "toolkit/WSkeleton.h"
#include "toolkit/WSprite.h"

using engine::Node;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;
using ::testing::ElementsAre;

namespace testsupport {
namespace {

// Checks the pools through the singleton manager. Idle nodes usually hang under `parking`, but a
// parked node can also have no parent at all, as the returned panel shows, so isParked() is the
// test for idleness and the parent is not.
class PoolTest : public ToolkitNodeFixture {
protected:
    WPoolManager* pools = WPoolManager::getInstance();

    // A plain node of 200 x 100 in the running scene.
    Node* holder() {
        Node* node = Node::create();
        // The size puts the centre at 100,50, which cannot be mistaken for the origin.
        node->setContentSize(Size(200.0f, 100.0f));
        scene()->addChild(node);
        return node;
    }

    std::vector<Node*> parkedNodes() const {
        const auto& children = parking->getChildren();
        // Returns a copy, because handing nodes out changes the list of children while a test
        // still walks the expected order.
        return std::vector<Node*>(children.begin(), children.end());
    }
};

TEST_F(PoolTest, PrefilledSpritesComeOutFirstInFirstOutThenANewOneAtTheOrigin) {
    pools->preload(WPoolManager::SPRITE, 3);
    ASSERT_EQ(pools->getPoolSize(WPoolManager::SPRITE), 3);
    const std::vector<Node*> parked = parkedNodes();
    ASSERT_EQ(parked.size(), 3u);

    Node* parent = holder();
    for (Node* expected : parked) {
        WSprite* sprite = WSprite::create("");
        ASSERT_EQ(sprite, expected);
        // The position is read only after the node is attached, since the centre depends on the
        // parent's size.
        parent->addChild(sprite);
        EXPECT_EQ(sprite->getPosition(), Vec2(100.0f, 50.0f)) << "a recycled node sits at its parent's centre";
        EXPECT_EQ(sprite->getName(), "sprite");
        EXPECT_EQ(sprite->getUserData(), WPoolManager::markerFor(WPoolManager::SPRITE));
    }
    EXPECT_EQ(pools->getPoolSize(WPoolManager::SPRITE), 0);

    // The three prefilled nodes are used up, so this call has to construct one. The search through
    // the earlier snapshot proves that it is none of them.
    WSprite* fresh = WSprite::create("");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(std::find(parked.begin(), parked.end(), fresh), parked.end());
    parent->addChild(fresh);
    EXPECT_EQ(fresh->getPosition(), Vec2(0.0f, 0.0f)) << "a node made on demand starts at the origin";
    EXPECT_EQ(fresh->getName(), "sprite");
    EXPECT_EQ(fresh->getUserData(), WPoolManager::markerFor(WPoolManager::SPRITE));
}

TEST_F(PoolTest, EveryCreatorHandsOutNodesNamedAndMarkedAfterTheirPool) {
    // Pairs a pool name with the creator that should draw from it, so one loop can put each kind
    // through the same round trip.
    struct Case {
        const char* pool;
        std::function<Node*()> create;
    };
    const std::string font = fontPath();
    const Case cases[] = {
        {WPoolManager::SPRITE, [] { return WSprite::create(kNormal); }},
        {WPoolManager::BUTTON, [] { return WButtonSprite::create(kNormal, kPressed); }},
        {WPoolManager::LABEL, [font] { return WLabel::createWithTTF("abc", font, 20.0f); }},
        {WPoolManager::PROGRESS_TIMER, [] { return WProgressTimer::create(kNormal); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        Node* made = c.create();  // made on demand
        ASSERT_NE(made, nullptr);
        // The changed name makes the later check meaningful: without it, the right name could
        // simply be left over from the first creation.
        made->setName("renamed by the game");
        scene()->addChild(made);
        pools->privateCleanObject(made);
        ASSERT_TRUE(pools->isParked(made));

        Node* recycled = c.create();
        // The same pointer proves that the creator took the parked node and did not construct
        // another.
        EXPECT_EQ(recycled, made);
        EXPECT_EQ(recycled->getName(), c.pool);
        EXPECT_EQ(recycled->getUserData(), WPoolManager::markerFor(c.pool));
        EXPECT_TRUE(recycled->isVisible());
    }
}

TEST_F(PoolTest, UnknownPoolNamesGiveNothingAndCreateNoPool) {
    EXPECT_EQ(pools->getObject("sprites"), nullptr);
    EXPECT_FALSE(pools->hasPool("sprites"));

    RefPtr<Node> plain(Node::create());
    // The address of a local variable stands for user data that belongs to somebody else; a
    // refused addObject() must not overwrite it with a pool marker.
    int foreign = 0;
    plain->setUserData(&foreign);
    // Pool names match exactly: the real pool is called "sprite", so a capital letter is enough
    // for a refusal.
    EXPECT_FALSE(pools->addObject(plain.get(), "Sprite"));
    EXPECT_EQ(plain->getUserData(), &foreign) << "a refused node keeps its user data";
    EXPECT_FALSE(pools->addObject(plain.get(), "")) << "a pointer that is no pool marker";
    EXPECT_FALSE(pools->addObject(nullptr, WPoolManager::SPRITE));
    EXPECT_FALSE(pools->hasPool("Sprite"));
    pools->preload("sprites", 2);
    EXPECT_FALSE(pools->hasPool("sprites"));
    EXPECT_EQ(parking->getChildrenCount(), 0u);
}

// A board object: holds a pooled member that its reset gives back.
class HolderSprite : public WSprite {
public:
    // A second owner besides the scene tree: the member is also added as a child, so a return can
    // reach it both through this pointer and through the children.
    RefPtr<WSprite> member;
    int resets = 0;
    void resetContent() override {
        ++resets;
        // Clearing the pointer after the return lets resetContent() run again without giving the
        // same member back twice. The base reset follows in either case.
        if (member) {
            WPoolManager::getInstance()->privateCleanObject(member.get());
            member.reset();
        }
        WSprite::resetContent();
    }
};

TEST_F(PoolTest, BoardPoolsConstructOnlyOnceTheirOwnerRegisteredAConstructor) {
    engine::testing::LogCapture log;
    EXPECT_EQ(pools->getObject(WPoolManager::CELL_SPRITE), nullptr);
    pools->preload(WPoolManager::CELL_SPRITE, 2);
    EXPECT_EQ(pools->getPoolSize(WPoolManager::CELL_SPRITE), 0);
    // The failed getObject() and the preload of two nodes together leave one message, so a pool
    // without a constructor does not fill the log.
    EXPECT_EQ(log.count("pool cellsprite has no constructor"), 1);

    // adopt() takes over the reference that `new` created; adding another one would leave the
    // count too high and the node could never be freed.
    const auto makeHolder = [] { return RefPtr<Node>::adopt(new HolderSprite()); };
    // Registering does not create new pool names, so "tile" is refused even with a usable
    // constructor.
    EXPECT_FALSE(pools->registerConstructor("tile", makeHolder));
    ASSERT_TRUE(pools->registerConstructor(WPoolManager::CELL_SPRITE, makeHolder));
    pools->preload(WPoolManager::CELL_SPRITE, 1);
    ASSERT_EQ(pools->getPoolSize(WPoolManager::CELL_SPRITE), 1);

    // The reset of a board object gives its members back while the pools are being changed.
    auto* cell = dynamic_cast<HolderSprite*>(pools->getObject(WPoolManager::CELL_SPRITE));
    ASSERT_NE(cell, nullptr);
    // getObject() hands its caller a reference. autorelease() gives it up at the end of the frame,
    // and the scene keeps the node alive from then on.
    cell->autorelease();
    scene()->addChild(cell);
    cell->member = WSprite::create(kBig);
    cell->addChild(cell->member.get());
    // Counted after the member has left its pool, so the increase by one below is the member
    // coming back.
    const int idleSprites = pools->getPoolSize(WPoolManager::SPRITE);

    // The reset of the cell calls privateCleanObject() for the member while this outer call is
    // still at work, so the manager has to bear being entered again.
    pools->privateCleanObject(cell);
    EXPECT_EQ(pools->getPoolSize(WPoolManager::SPRITE), idleSprites + 1);
    EXPECT_EQ(pools->getPoolSize(WPoolManager::CELL_SPRITE), 1);
    EXPECT_EQ(pools->getObject(WPoolManager::CELL_SPRITE), cell);
    cell->autorelease();
    EXPECT_EQ(pools->getPoolSize(WPoolManager::CELL_SPRITE), 0);
    EXPECT_EQ(pools->getPoolSize(WPoolManager::SPRITE), idleSprites + 1) << "the member is parked once";
    // A node is reset more than once on its way through the pool, so a resetContent() override
    // must tolerate repeated calls.
    EXPECT_GE(cell->resets, 3);
    // The manager is a singleton, so the constructor made for this test is taken out again and
    // does not reach later tests.
    pools->registerConstructor(WPoolManager::CELL_SPRITE, nullptr);
}

TEST_F(PoolTest, ReturningAPanelParksEveryPooledNodeUnderItOnce) {
    std::vector<std::vector<Node*>> hookCalls;
    pools->funcOnCleanObject = [&hookCalls](const engine::RefVector<Node>& nodes) {
        // Each call adds its own list, so the test can check both how often the hook fires and in
        // which order it gets the nodes.
        hookCalls.emplace_back(nodes.begin(), nodes.end());
    };

    WSprite* panel = WSprite::create(kBig);
    WSprite* picture = WSprite::create(kSmall);
    WButtonSprite* button = WButtonSprite::create(kNormal, kPressed);
    WLabel* label = WLabel::createWithTTF("Play", fontPath(), 30.0f);
    // Held by the test because the plain node belongs to no pool and would otherwise be gone
    // before its parent and reference count are read.
    RefPtr<Node> plain(Node::create());
    scene()->addChild(panel);
    panel->addChild(picture);
    panel->addChild(plain.get());
    picture->addChild(button);
    button->addChild(label);
    std::vector<Node*> letters;
    for (int i = 0; i < 4; ++i) {
        // The letters are children of the label too, which makes them a trap for a walk that parks
        // everything below the panel.
        letters.push_back(label->letterSprite(i));
        ASSERT_NE(letters.back(), nullptr);
    }
    frames(1);

    pools->privateCleanObject(panel);

    // The two are the panel and the picture; the letters must not be counted among the idle
    // sprites.
    EXPECT_EQ(pools->getPoolSize(WPoolManager::SPRITE), 2);
    EXPECT_EQ(pools->getPoolSize(WPoolManager::BUTTON), 1);
    EXPECT_EQ(pools->getPoolSize(WPoolManager::LABEL), 1);
    EXPECT_EQ(label->getChildrenCount(), letters.size()) << "a label's letters stay with it";
    for (Node* letter : letters) {
        EXPECT_EQ(letter->getParent(), label);
    }
    EXPECT_EQ(plain->getParent(), nullptr);
    EXPECT_EQ(plain->referenceCount(), 1u) << "only this test still holds the plain node";
    ASSERT_EQ(hookCalls.size(), 1u);
    // Parents come before their children. The plain node and the letters are missing because
    // neither is returned to a pool.
    EXPECT_THAT(hookCalls[0], ElementsAre(panel, picture, button, label));
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_TRUE(pools->isParked(panel));
    EXPECT_EQ(picture->getParent(), parking);
    EXPECT_EQ(button->getParent(), parking);
    EXPECT_EQ(label->getParent(), parking);
    // Four nodes were parked but only three hang here: the returned root has no parent, while its
    // pooled descendants were moved under `parking`.
    EXPECT_EQ(parking->getChildrenCount(), 3u);

    // Returning a parked node again must change nothing; a second entry would let one node be
    // handed to two owners.
    pools->privateCleanObject(panel);
    EXPECT_EQ(pools->getPoolSize(WPoolManager::SPRITE), 2);
    EXPECT_EQ(pools->getPoolSize(WPoolManager::BUTTON), 1);
    EXPECT_EQ(pools->getPoolSize(WPoolManager::LABEL), 1);
    EXPECT_EQ(parking->getChildrenCount(), 3u);
    frames(2);
    EXPECT_TRUE(pools->isParked(panel)) << "the pool keeps the returned panel alive";
}

TEST_F(PoolTest, ReturningOnlyTheChildrenKeepsThePanelInPlace) {
    WSprite* panel = WSprite::create(kBig);
    scene()->addChild(panel);
    WButtonSprite* row = WButtonSprite::create(kNormal, "");
    panel->addChild(row);
    panel->addChild(Node::create());

    // Works on what is below the panel only: the pooled button is parked and the plain node is
    // just removed, which leaves no children.
    pools->privateChildrenObject(panel);

    EXPECT_EQ(panel->getParent(), scene());
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    EXPECT_FALSE(pools->isParked(panel));
    EXPECT_TRUE(pools->isParked(row));
    EXPECT_EQ(row->getParent(), parking);
}

TEST_F(PoolTest, ARecycledNodeDroppedWithoutBeingReturnedIsNeverDestroyed) {
    engine::testing::LogCapture log;
    // Made on demand and never kept: gone with the frame.
    WSprite::create(kNormal);
    // The result is dropped on purpose, so nothing but the frame's autorelease pool holds the
    // label.
    WLabel::createWithTTF("x", fontPath(), 20.0f);
    frames(1);
    EXPECT_EQ(log.count("sprite delete"), 1);
    EXPECT_EQ(log.count("label delete"), 1);

    // With one idle node in each pool, the creators below hand out recycled nodes, whose lifetime
    // differs from that of the ones made on demand above.
    pools->preload(WPoolManager::SPRITE, 1);
    pools->preload(WPoolManager::LABEL, 1);
    WSprite* recycled = WSprite::create(kNormal);
    scene()->addChild(recycled);
    // The sprite leaves the scene without going back to its pool, and the label below is never
    // attached; these are the two ways of losing a recycled node.
    recycled->removeFromParent();
    WLabel::createWithTTF("y", fontPath(), 20.0f);
    // Drops the earlier deletions, so the counts of zero speak only for the following 120 frames.
    log.clear();
    frames(120);
    EXPECT_EQ(log.count("sprite delete"), 0);
    EXPECT_EQ(log.count("label delete"), 0);
}

TEST_F(PoolTest, TheNextNodeOfEachKindIsClean) {
    const std::string font = fontPath();
    struct Case {
        const char* pool;
        std::function<Node*()> create;
    };
    const Case cases[] = {
        {WPoolManager::SPRITE, [] { return WSprite::create(kBig); }},
        {WPoolManager::BUTTON, [] { return WButtonSprite::create(kNormal, kPressed); }},
        {WPoolManager::LABEL, [font] { return WLabel::createWithTTF("Score", font, 24.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        Node* node = c.create();
        ASSERT_NE(node, nullptr);
        // From here each setting differs from the value expected after the reset, such as order 7
        // against 0 and opacity 40 against 255, so a forgotten reset shows up.
        scene()->addChild(node, 7);
        node->setOpacity(40);
        node->setColor(engine::Color3B::RED);
        node->setScale(2.5f);
        node->setRotation(30.0f);
        node->setTag(12);
        node->setVisible(false);
        node->setUserObject(engine::BoxedInt::create(3));
        // Three kinds of running work are started: an endless action, a named timer and the
        // per-frame update. Any one that survived would go on acting on the next user's node.
        node->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90.0f)));
        node->schedule([](float) {}, 0.5f, "tick");
        node->scheduleFrameUpdate();
        std::vector<Node*> letters;
        if (auto* sprite = dynamic_cast<WSprite*>(node)) {
            sprite->setOnTouchFunc([] {});
            sprite->registerTouch();
            sprite->enableSwallow(false);
            sprite->setRect(engine::Rect(-5.0f, -5.0f, 10.0f, 10.0f));
            sprite->enableOneClick(true);
            sprite->enableTouch(false);
        }
        if (auto* button = dynamic_cast<WButtonSprite*>(node)) {
            button->setEffect(7, 0.5f);
            button->enableChangeFrame(false);
        }
        if (auto* label = dynamic_cast<WLabel*>(node)) {
            // Only two of the five letters in "Score" are requested, which is why the later child
            // count is compared with this list and not with the text length.
            letters = {label->letterSprite(0), label->letterSprite(1)};
        }
        frames(3);
        // Proves that the update was really scheduled before the return; otherwise the later check
        // for its absence would pass for nothing.
        ASSERT_TRUE(engine::Director::getInstance()->getScheduler()->isScheduledEveryFrame(node));
        pools->privateCleanObject(node);
        frames(1);

        // Straight from the pool, before any creator configures it.
        Node* next = pools->getObject(c.pool);
        ASSERT_EQ(next, node);
        // Bypassing the creator also means taking over the reference that getObject() hands out,
        // so it has to be given up here.
        next->autorelease();
        scene()->addChild(next);
        EXPECT_TRUE(next->isVisible());
        EXPECT_EQ(next->getOpacity(), 255);
        EXPECT_EQ(next->getColor(), engine::Color3B::WHITE);
        EXPECT_EQ(next->getScaleX(), 1.0f);
        EXPECT_EQ(next->getScaleY(), 1.0f);
        EXPECT_EQ(next->getRotation(), 0.0f);
        EXPECT_EQ(next->getLocalZOrder(), 0);
        EXPECT_EQ(next->getTag(), -1);
        EXPECT_EQ(next->getUserObject(), nullptr);
        EXPECT_EQ(next->runningActionCount(), 0u);
        EXPECT_FALSE(next->isScheduled("tick"));
        EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduledEveryFrame(next));
        if (auto* sprite = dynamic_cast<WSprite*>(next)) {
            EXPECT_FALSE(sprite->getFunction());
            EXPECT_EQ(sprite->getTexture(), nullptr);
            EXPECT_EQ(sprite->getimageNameNow(), "");
            EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
            EXPECT_EQ(sprite->getRect(), engine::Rect::ZERO) << "no custom rectangle over an empty box";
        }
        // Buttons are tested first because their clean state differs: a button comes out
        // registered for touch, any other sprite does not.
        if (auto* button = dynamic_cast<WButtonSprite*>(next)) {
            EXPECT_EQ(button->getFrameNormal(), "");
            EXPECT_EQ(button->getFramePressed(), "");
            EXPECT_EQ(button->getEffectType(), 0);
            EXPECT_EQ(button->getEffectValue(), 1.0f);
            EXPECT_TRUE(button->isRegisteredTouch());
            EXPECT_TRUE(button->isSwallowTouch());
        } else if (auto* sprite = dynamic_cast<WSprite*>(next)) {
            EXPECT_FALSE(sprite->isRegisteredTouch());
        }
        if (auto* label = dynamic_cast<WLabel*>(next)) {
            EXPECT_EQ(label->getString(), "");
            // For a label this is 2: the letters already made stay attached through the reset
            // although the text is empty.
            EXPECT_EQ(label->getChildrenCount(), letters.size());
            for (Node* letter : letters) {
                EXPECT_EQ(letter->getParent(), label);
            }
        }
        // Returning the node also takes it out of the scene, so the next kind starts without it.
        pools->privateCleanObject(next);
    }
}

TEST_F(PoolTest, APooledButtonIsTappableAgainOnceHandedOut) {
    int taps = 0;
    WButtonSprite* button = WButtonSprite::create(kNormal, kPressed);
    button->setPosition(Vec2(540.0f, 960.0f));
    button->setOnTouchFunc([&taps] { ++taps; });
    scene()->addChild(button);
    pools->privateCleanObject(button);
    // Taps the very spot where the button stood, so a touch registration that outlived the return
    // would raise the count.
    tap(Vec2(540.0f, 960.0f));
    EXPECT_EQ(taps, 0) << "a parked button has no parent and gets no touch";

    WButtonSprite* again = WButtonSprite::create(kNormal, kPressed);
    ASSERT_EQ(again, button);
    again->setPosition(Vec2(540.0f, 960.0f));
    // The new callback adds 10 where the old one added 1. A total of 11 would mean that both ran,
    // and 1 that the old one was still in place.
    again->setOnTouchFunc([&taps] { taps += 10; });
    scene()->addChild(again);
    tap(Vec2(540.0f, 960.0f));
    EXPECT_EQ(taps, 10);
}

TEST_F(PoolTest, CyclingAProgressTimerKeepsTheIdleSpriteCountSteady) {
    pools->preload(WPoolManager::SPRITE, 4);  // as the splash fills the pools
    auto cycle = [this] {
        WProgressTimer* timer = WProgressTimer::create(kNormal);
        scene()->addChild(timer);
        // The timer's picture is itself a pooled sprite, so a timer's round trip moves nodes in
        // two pools.
        engine::Sprite* shown = timer->getSprite();
        EXPECT_NE(shown->getTexture(), nullptr);
        frames(1);
        pools->privateCleanObject(timer);
        EXPECT_TRUE(pools->isParked(shown)) << "the timer's picture goes back with it";
        // The timer never goes without a sprite: once its picture is parked, another one has taken
        // its place.
        EXPECT_NE(timer->getSprite(), shown);
        frames(1);
        return timer;
    };
    WProgressTimer* first = cycle();
    // The baseline is taken after the first round, which has to construct the timer; later rounds
    // reuse it and must leave the count of idle sprites unchanged.
    const int idleAfterFirst = pools->getPoolSize(WPoolManager::SPRITE);
    // Repetition exposes a small drift: one extra sprite per round would add up to 50, and one
    // lost per round would soon empty a pool that started with 4.
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(cycle(), first);
    }
    EXPECT_EQ(pools->getPoolSize(WPoolManager::SPRITE), idleAfterFirst);

    auto* placeholder = dynamic_cast<WSprite*>(first->getSprite());
    ASSERT_NE(placeholder, nullptr) << "a parked timer holds a pooled sprite";
    EXPECT_EQ(placeholder->getimageNameNow(), "");
    EXPECT_EQ(placeholder->getTexture(), nullptr);
    EXPECT_EQ(placeholder->getUserData(), WPoolManager::markerFor(WPoolManager::SPRITE));
    EXPECT_FALSE(pools->isParked(placeholder)) << "the placeholder is the timer's own";
    EXPECT_FALSE(first->isVisible()) << "a parked timer stays hidden";
}

TEST_F(PoolTest, DebugTextCountsIdleNodesAndExitParksNamedNodesOnly) {
    pools->preload(WPoolManager::SPRITE, 3);
    pools->preload(WPoolManager::BUTTON, 2);
    pools->preload(WPoolManager::LABEL, 1);
    // All seven pools are listed, and those that hold nothing show 0.
    EXPECT_EQ(pools->getDebug(), "s: 3, b: 2, eff: 0, cell: 0, fruit: 0, progress: 0, wlabel: 1");

    // Takes one of the three idle sprites, so the count is 2 until the exit below brings it back
    // to 3.
    WSprite* named = WSprite::create(kSmall);
    scene()->addChild(named);
    pools->privateExitObject(named);
    EXPECT_TRUE(pools->isParked(named));
    // The name is cleared while the node is parked; a creator sets it again when it hands the node
    // out.
    EXPECT_EQ(named->getName(), "");
    EXPECT_EQ(pools->getPoolSize(WPoolManager::SPRITE), 3);

    engine::Node* plain = engine::Node::create();
    scene()->addChild(plain);
    ASSERT_TRUE(plain->isRunning());
    // A node without a pool name only goes through the ordinary exit: it stops running but stays a
    // child of the scene.
    pools->privateExitObject(plain);
    EXPECT_FALSE(plain->isRunning()) << "the base exit ran";
    EXPECT_EQ(plain->getParent(), scene());
}

TEST_F(PoolTest, ASkeletonGivenToThePoolsIsRemovedNotParked) {
    // The test's own reference keeps the skeleton readable after its removal.
    engine::RefPtr<wcustom::WSkeleton> skeleton(wcustom::WSkeleton::createWithFile("none.json", "none.atlas", 1.0f));
    WSprite* holder = WSprite::create("");
    scene()->addChild(holder);
    holder->addChild(skeleton.get());
    pools->privateCleanObject(skeleton.get());
    EXPECT_EQ(skeleton->getParent(), nullptr);
    EXPECT_FALSE(pools->isParked(skeleton.get()));
    // Until the frame ends, the autorelease pool may still hold a reference, so the count is read
    // afterwards.
    frames(1);  // the autorelease pool lets go of it
    EXPECT_EQ(skeleton->referenceCount(), 1u) << "only this test holds it now";
}

}  // namespace
}  // namespace testsupport
