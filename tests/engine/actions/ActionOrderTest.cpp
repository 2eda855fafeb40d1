#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Director;
using engine::Node;
using engine::RefPtr;
using engine::Sequence;

namespace {

class ActionOrder : public testsupport::EngineFixture {};

TEST_F(ActionOrder, TheLaterAddedOfTwoFadesWinsEveryFrame) {
    Node* node = Node::create();
    scene()->addChild(node);
    node->setOpacity(128);
    node->runAction(engine::FadeTo::create(1.0f, 0));
    node->runAction(engine::FadeTo::create(1.0f, 255));
    for (int k = 1; k <= 61; ++k) {
        testsupport::runFrames(1);
        const float t = std::min(1.0f, (k - 1) / 60.0f);
        ASSERT_EQ(node->getOpacity(), static_cast<int>(std::lround(128 + 127 * t))) << "frame " << k;
    }
}

// The splash hand-over: a call-function of the splash changes the screen through the curtain
// (fade in, swap, fade out) and then runs the root's delayed start, which plays the home intro
// only when the screen already is home. The root also holds a self-re-arming poll created after
// the splash got its own steps.
struct HandOver {
    RefPtr<Node> root, splash, curtain;
    RefPtr<engine::Action> curtainSequence, delayedStartSequence;  // run later by the splash
    int screen = 0;  // 0 splash, 1 home
    bool introPlayed = false;
    bool startRan = false;

    void rearmPoll() {
        auto* poll = Sequence::create(DelayTime::create(0.2f), CallFunc::create([this] { rearmPoll(); }));
        poll->setTag(5554);
        root->stopActionByTag(5554);
        root->runAction(poll);
    }

    void build(Node* scene, bool curtainFirst) {
        root = Node::create();
        splash = Node::create();
        curtain = Node::create();
        scene->addChild(root.get());
        root->addChild(splash.get());
        root->addChild(curtain.get());
        auto* changeCurtain = [this] {
            return Sequence::create(engine::FadeIn::create(0.5f), CallFunc::create([this] { screen = 1; }),
                                    engine::FadeOut::create(0.5f));
        }();
        auto* delayedStart = Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                                                  startRan = true;
                                                  introPlayed = screen == 1;
                                              }));
        curtainSequence = changeCurtain;
        delayedStartSequence = delayedStart;
        auto* steps = Sequence::create(DelayTime::create(0.3f), CallFunc::create([=] {
                                           if (curtainFirst) {
                                               curtain->runAction(changeCurtain);
                                               root->runAction(delayedStart);
                                           } else {
                                               root->runAction(delayedStart);
                                               curtain->runAction(changeCurtain);
                                           }
                                       }));
        steps->setTag(5);
        splash->runAction(steps);
        rearmPoll();  // after the splash's steps
    }
};

TEST_F(ActionOrder, CurtainRunFirstSwapsTheScreenBeforeTheRootsDelayedStart) {
    HandOver h;
    h.build(scene(), true);
    testsupport::runFor(2.0);
    ASSERT_TRUE(h.startRan);
    EXPECT_TRUE(h.introPlayed);
    EXPECT_EQ(h.root->runningActionCount(), 1u);  // only the poll
}

TEST_F(ActionOrder, RunningTheRootsStartFirstFlipsTheOutcome) {
    HandOver h;
    h.build(scene(), false);
    testsupport::runFor(2.0);
    ASSERT_TRUE(h.startRan);
    EXPECT_FALSE(h.introPlayed);
}

// Entering the map: the curtain switches input off, builds the map in its call-function (the
// map starts a marker walk that locks input after a delay as long as the curtain's fade-out),
// fades out and switches input back on. The walk's lock must hold with no frame of input on.
struct MapEntry {
    RefPtr<Node> curtain;
    Node* map = nullptr;
    std::vector<bool> inputAtFrameEnd;

    static void setInput(bool on) { Director::getInstance()->getEventDispatcher()->setEnabled(on); }

    void run(Node* scene, bool curtainRestartsAfterTheMap) {
        curtain = Node::create();
        scene->addChild(curtain.get());
        auto enterMap = [this, scene, curtainRestartsAfterTheMap] {
            map = Node::create();
            scene->addChild(map);
            map->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([] { setInput(false); }),
                                            DelayTime::create(1.0f), CallFunc::create([] { setInput(true); })));
            if (curtainRestartsAfterTheMap) {
                curtain->stopAllActions();
                curtain->runAction(Sequence::create(engine::FadeOut::create(0.3f),
                                                    CallFunc::create([] { setInput(true); })));
            }
        };
        curtain->runAction(Sequence::create(CallFunc::create([] { setInput(false); }), engine::FadeIn::create(0.2f),
                                            CallFunc::create(enterMap), engine::FadeOut::create(0.3f),
                                            CallFunc::create([] { setInput(true); })));
        for (int i = 0; i < 120; ++i) {
            testsupport::runFrames(1);
            inputAtFrameEnd.push_back(Director::getInstance()->getEventDispatcher()->isEnabled());
        }
    }

    // Frames with input on between the first frame and the end of the walk.
    int framesWithInputDuringTheChange() const {
        int on = 0;
        for (std::size_t i = 0; i < 90; ++i) on += inputAtFrameEnd[i] ? 1 : 0;
        return on;
    }
};

TEST_F(ActionOrder, TheOlderCurtainsInputOnComesBeforeTheMapsInputOff) {
    MapEntry m;
    m.run(scene(), false);
    EXPECT_EQ(m.framesWithInputDuringTheChange(), 0);
    EXPECT_TRUE(m.inputAtFrameEnd.back());  // the walk's end switches it on
}

TEST_F(ActionOrder, ACurtainSequenceYoungerThanTheMapsBreaksTheLock) {
    MapEntry m;
    m.run(scene(), true);
    EXPECT_GT(m.framesWithInputDuringTheChange(), 0);
}

TEST_F(ActionOrder, ActionsAddedDuringThePassStepInItAndRemovedOnesNeverAgain) {
    std::vector<std::string> order;
    Node* a = Node::create();
    Node* b = Node::create();
    scene()->addChild(a);
    scene()->addChild(b);
    auto* victim = CallFunc::create([&] { order.push_back("victim"); });
    a->runAction(CallFunc::create([&] {
        order.push_back("first");
        b->runAction(CallFunc::create([&] { order.push_back("added in pass"); }));
        b->stopAction(victim);
    }));
    b->runAction(victim);
    testsupport::runFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "added in pass"}));
}

TEST_F(ActionOrder, PausedTargetsKeepTheirPlace) {
    std::string order;
    Node* a = Node::create();
    Node* b = Node::create();
    scene()->addChild(a);
    scene()->addChild(b);
    a->runAction(engine::RepeatForever::create(CallFunc::create([&] { order += "a"; })));
    b->runAction(engine::RepeatForever::create(CallFunc::create([&] { order += "b"; })));
    a->pause();
    testsupport::runFrames(1);
    a->resume();
    testsupport::runFrames(1);
    EXPECT_EQ(order, "bab");
}

}  // namespace
