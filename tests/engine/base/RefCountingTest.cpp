/*
 * Follows reference counts through RefPtr, RefVector, RefMap, the autorelease pool and a node's
 * user object. An object from create has a release pending in the current pool, so tests drain the
 * pool before they read exact counts. An object made with new starts with one reference that the
 * test itself must give up. Counts and destruction flags are checked after single steps, so a
 * surplus retain or a missing release shows up where it happens.
 */
#include <gtest/gtest.h>

#include "engine/fixtures/TestNodes.h"
#include "engine/base/Boxed.h"
#include "engine/base/RefMap.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

using engine::BoxedInt;
using engine::Node;
using engine::RefMap;
using engine::RefPtr;
using engine::RefVector;
using testsupport::CountingNode;
using testsupport::Tracked;

namespace {

class RefCounting : public testsupport::EngineFixture {};

TEST_F(RefCounting, RefVectorCopyEraseAndClearKeepCountsRight) {
    RefPtr<BoxedInt> a(BoxedInt::create(1));
    RefPtr<BoxedInt> b(BoxedInt::create(2));
    // Before the drain each object has two references, one owed to the pool and one held by its
    // RefPtr. Only the second remains.
    engine::AutoreleasePool::current().drain();
    ASSERT_EQ(a->referenceCount(), 1u);
    {
        RefVector<BoxedInt> v;
        v.push_back(a.get());
        v.push_back(b.get());
        v.push_back(a.get());
        // The vector retains once per element, not once per object: a appears twice, which with
        // the RefPtr makes 3. The copy below adds two more.
        EXPECT_EQ(a->referenceCount(), 3u);
        {
            RefVector<BoxedInt> copy = v;
            EXPECT_EQ(a->referenceCount(), 5u);
            RefVector<BoxedInt> moved = std::move(copy);
            EXPECT_EQ(a->referenceCount(), 5u);  // moving takes no references
            EXPECT_TRUE(copy.empty());
        }
        EXPECT_EQ(a->referenceCount(), 3u);
        // The contents go from a, b, a to b, a, which leaves a at index 1.
        EXPECT_TRUE(v.eraseObject(a.get()));  // first occurrence only
        EXPECT_EQ(v.indexOf(a.get()), 1);
        EXPECT_EQ(a->referenceCount(), 2u);
        v.replace(0, a.get());  // b out, a in
        EXPECT_EQ(b->referenceCount(), 1u);
        EXPECT_EQ(a->referenceCount(), 3u);
        v.replace(0, a.get());  // replacing an element by itself keeps it alive
        EXPECT_EQ(a->referenceCount(), 3u);
        // The vector is now a, b, a. Erasing index 1 and popping the back leaves a single a, so
        // its count falls to 2.
        v.insert(1, b.get());
        EXPECT_EQ(v.at(1), b.get());
        v.erase(1);
        EXPECT_EQ(b->referenceCount(), 1u);
        v.pop_back();
        EXPECT_EQ(a->referenceCount(), 2u);
        v.clear();
        EXPECT_EQ(a->referenceCount(), 1u);
        v.push_back(b.get());
    }
    EXPECT_EQ(b->referenceCount(), 1u);  // destruction released the last element
}

TEST_F(RefCounting, RefMapReplacesAndReleasesValues) {
    RefPtr<BoxedInt> a(BoxedInt::create(1));
    RefPtr<BoxedInt> b(BoxedInt::create(2));
    engine::AutoreleasePool::current().drain();
    {
        RefMap<std::string, BoxedInt> map;
        map.insert("x", a.get());
        map.insert("w", b.get());
        EXPECT_EQ(a->referenceCount(), 2u);
        map.insert("x", a.get());  // same value again
        EXPECT_EQ(a->referenceCount(), 2u);
        // The old value a is released, and b is now held by both keys and its RefPtr, which makes
        // 3.
        map.insert("x", b.get());
        EXPECT_EQ(a->referenceCount(), 1u);
        EXPECT_EQ(b->referenceCount(), 3u);
        std::vector<std::string> keys;
        for (const auto& entry : map) keys.push_back(entry.first);
        // Iteration follows key order, not the order of insertion, which was x before w.
        EXPECT_EQ(keys, (std::vector<std::string>{"w", "x"}));
        EXPECT_EQ(map.at("missing"), nullptr);
        EXPECT_TRUE(map.erase("w"));
        // The return value tells whether the key was present, so erasing it a second time reports
        // false.
        EXPECT_FALSE(map.erase("w"));
        EXPECT_EQ(b->referenceCount(), 2u);
    }
    EXPECT_EQ(b->referenceCount(), 1u);
}

TEST_F(RefCounting, AutoreleasedNodeNeverAddedDiesAtTheEndOfItsFrame) {
    bool destroyed = false;
    bool keptDestroyed = false;
    CountingNode* loose = CountingNode::create();
    loose->destroyed = &destroyed;
    CountingNode* kept = CountingNode::create();
    kept->destroyed = &keptDestroyed;
    scene()->addChild(kept);
    EXPECT_FALSE(destroyed);  // alive for the rest of the frame
    // The end of the frame drains the pool. That was the only reference to loose, while kept still
    // has the one from its parent.
    testsupport::runFrames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(keptDestroyed);
    // The parent holds the last reference by now, so removal destroys the node at once and kept
    // must not be used afterwards.
    kept->removeFromParent();
    EXPECT_TRUE(keptDestroyed);
}

TEST_F(RefCounting, PoolReleasesTwiceAutoreleasedObjectsAndThoseAddedWhileDraining) {
    std::vector<std::string> order;
    auto* first = new Tracked([&] { order.push_back("first"); });
    auto* twice = new Tracked([&] {
        order.push_back("twice");
        // A destructor that autoreleases: released in the same drain.
        (new Tracked([&] { order.push_back("late"); }))->autorelease();
    });
    first->autorelease();
    // The extra retain raises the count to 2, one reference for each of the two autorelease calls
    // below. Without it the second pending release would hit a destroyed object.
    twice->retain();
    twice->autorelease();
    twice->autorelease();
    engine::AutoreleasePool::current().drain();
    // Objects are released in the order they were added. The one added by a destructor comes last
    // but still belongs to this drain, so nothing is left pending.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "twice", "late"}));
    EXPECT_EQ(engine::AutoreleasePool::current().pendingCount(), 0u);
}

TEST_F(RefCounting, SelfUserObjectAndUserObjectReplacedByItselfAreSafe) {
    bool destroyed = false;
    CountingNode* node = CountingNode::create();
    node->destroyed = &destroyed;
    node->setUserObject(node);  // the self-reference pins the node
    testsupport::runFrames(1);
    EXPECT_FALSE(destroyed);
    // The pool's reference is gone and the one left is the node's hold on itself, a cycle that no
    // drain can break.
    EXPECT_EQ(node->referenceCount(), 1u);

    // Replacing the self-reference drops the node's last reference: the node dies inside the
    // call and releases the new user object it had just retained.
    bool boxGone = false;
    auto* box = new Tracked([&] { boxGone = true; });
    node->setUserObject(box);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(boxGone);
    // The box went from 1 to 2 when the node retained it and back to 1 when the node died, so the
    // test still owns its original reference.
    EXPECT_EQ(box->referenceCount(), 1u);
    box->release();
    EXPECT_TRUE(boxGone);
}

TEST_F(RefCounting, UserObjectReplacedByItselfStaysAlive) {
    RefPtr<Node> node(Node::create());
    bool boxGone = false;
    auto* box = new Tracked([&] { boxGone = true; });
    node->setUserObject(box);
    box->release();  // the node holds the only reference
    // The new value must be retained before the old one is released. In the opposite order the
    // count would reach 0 and the box would be destroyed during the call.
    node->setUserObject(box);
    EXPECT_FALSE(boxGone);
    EXPECT_EQ(node->getUserObject(), box);
    node->setUserObject(nullptr);
    EXPECT_TRUE(boxGone);
}

TEST_F(RefCounting, RefPtrRetainsOnCopyAndReleasesOnReset) {
    auto* box = new BoxedInt(7);
    {
        RefPtr<BoxedInt> p(box);
        RefPtr<BoxedInt> q = p;
        // One reference comes from new and one each from p and q. Moving q into r passes its
        // reference on and leaves q null.
        EXPECT_EQ(box->referenceCount(), 3u);
        RefPtr<BoxedInt> r = std::move(q);
        EXPECT_EQ(box->referenceCount(), 3u);
        EXPECT_EQ(q.get(), nullptr);
        r.reset();
        EXPECT_EQ(box->referenceCount(), 2u);
        p = p;  // self-assignment keeps the reference
        EXPECT_EQ(box->referenceCount(), 2u);
    }
    EXPECT_EQ(box->referenceCount(), 1u);
    // Both the pointers and their references are gone, so this gives up the last one, which came
    // with new.
    box->release();
}

}  // namespace
