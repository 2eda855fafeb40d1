// Per-frame cost of the engine core on a scene shaped like a busy game screen, and the cost of
// dispatching one tap through its listeners.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// A random but repeatable tree of nodes is loaded with actions, timers and touch listeners, and
// then either stepped frame by frame or tapped at the screen's centre. Both benchmarks build their
// own BusyScene, which resets the shared Director before and after use, so only one may exist at a
// time. The counts here set the load, and the counters reported after each loop show how much of
// it was present.
constexpr int kNodes = 2000;
constexpr int kActions = 500;
constexpr int kTimers = 100;
constexpr int kListeners = 200;

// Index 0 of nodes is the scene itself and the made nodes follow from 1. The timer and touch
// callbacks capture this object's address, so it must not be copied or moved while the scene runs.
struct BusyScene {
    std::vector<Node*> nodes;
    int timerFires = 0;
    int began = 0;

    BusyScene() {
        Director* director = Director::getInstance();
        director->resetForTests();
        GLView* view = GLView::create("bench");
        view->setDesignResolution(1080, 1920);
        director->setGLView(view);
        Scene* scene = Scene::create();
        director->runScene(scene);
        Random random;
        // A fixed seed gives the same tree on every run, which keeps timings comparable.
        random.seed(7);
        // A tree up to five levels deep below the scene, with mixed local and some global z.
        nodes.push_back(scene);
        // Runs parallel to nodes: depth[i] belongs to nodes[i], so both must grow together.
        std::vector<int> depth{0};
        while (static_cast<int>(nodes.size()) < kNodes + 1) {
            // A parent at depth 5 is drawn again, so no node gets deeper than 5. The redraw can't
            // go on for ever, as the scene at depth 0 always qualifies.
            int parentIndex = random.uniformInt(0, static_cast<int>(nodes.size()) - 1);
            while (depth[parentIndex] >= 5) parentIndex = random.uniformInt(0, static_cast<int>(nodes.size()) - 1);
            Node* node = Node::create();
            node->setContentSize(Size(static_cast<float>(random.uniformInt(10, 200)),
                                      static_cast<float>(random.uniformInt(10, 200))));
            node->setAnchorPoint(Vec2(0.5f, 0.5f));
            node->setPosition(static_cast<float>(random.uniformInt(0, 1080)),
                              static_cast<float>(random.uniformInt(0, 1920)));
            node->setRotation(static_cast<float>(random.uniformInt(0, 3)) * 15.0f);
            if (random.uniformInt(0, 19) == 0) node->setGlobalZOrder(static_cast<float>(random.uniformInt(1, 3)));
            nodes[parentIndex]->addChild(node, random.uniformInt(-2, 5));
            nodes.push_back(node);
            depth.push_back(depth[parentIndex] + 1);
        }
        for (int i = 0; i < kActions; ++i) {
            // The 1 skips the scene. Since 7 and 2,000 share no factor, the 500 actions land on
            // 500 different nodes: i = 300 gives 2100 % 2000 = 100, so node 101. The steps of 13
            // and 9 below spread timers and listeners in the same way.
            Node* node = nodes[1 + (i * 7) % kNodes];
            const float d = 0.25f + 0.25f * static_cast<float>(i % 4);
            IntervalAction* body = nullptr;
            switch (i % 5) {
                case 0: body = MoveBy::create(d, Vec2(10, -10)); break;
                case 1: body = ScaleTo::create(d, 1.2f); break;
                case 2: body = FadeTo::create(d, 100); break;
                case 3: body = EaseElasticOut::create(MoveBy::create(d, Vec2(0, 20)), 0.3f); break;
                default:
                    body = Sequence::create(DelayTime::create(d), MoveBy::create(d, Vec2(5, 0)),
                                            CallFunc::create([] {}));
                    break;
            }
            // This repeats 167 of the 500 bodies for ever. The other 333 play once, for two
            // seconds at most, and from then on only their long delay is running.
            if (i % 3 == 0) {
                node->runAction(RepeatForever::create(body));
            } else {
                // Long enough to stay running for the whole measurement.
                node->runAction(Sequence::create(body, DelayTime::create(1e6f)));
            }
        }
        for (int i = 0; i < kTimers; ++i) {
            Node* node = nodes[1 + (i * 13) % kNodes];
            // The intervals run from 0.1 to 1.0 seconds with ten timers on each, so the number due
            // differs from frame to frame.
            node->schedule([this](float) { ++timerFires; }, 0.1f * static_cast<float>(1 + i % 10),
                           "timer" + std::to_string(i));
        }
        for (int i = 0; i < kListeners; ++i) {
            Node* node = nodes[1 + (i * 9) % kNodes];
            auto* listener = OneByOneTouchListener::create();
            // Four listeners swallow touches (0, 50, 100 and 150) and ten answer true to a began
            // touch (every twentieth); only 0 and 100 do both.
            listener->setSwallowTouches(i % 50 == 0);
            listener->onBegan = [this, i](Touch*, Event*) {
                ++began;
                return i % 20 == 0;
            };
            listener->onEnded = [](Touch*, Event*) {};
            director->getEventDispatcher()->addListener(listener, node);
        }
        // One step runs here so that the work of the first frame stays out of the timing.
        director->step(1.0f / 60);
    }
    // The reset runs in the destructor's body, while the counters that the callbacks write to
    // still exist.
    ~BusyScene() { Director::getInstance()->resetForTests(); }
};

void BM_Frame(benchmark::State& state) {
    BusyScene scene;
    Director* director = Director::getInstance();
    for (auto _ : state) director->step(1.0f / 60);
    state.counters["actions"] = static_cast<double>(director->getActionManager()->totalActionCount());
    state.counters["timers"] = static_cast<double>(director->getScheduler()->timerCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_Tap(benchmark::State& state) {
    BusyScene scene;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    const std::vector<TouchPoint> point{{0, Vec2(540, 960), Vec2(540, 960)}};
    for (auto _ : state) {
        // Each began is paired with an ended for the same touch id 0, so no touch stays down into
        // the next iteration.
        dispatcher->touchesBegan(point);
        dispatcher->touchesEnded(point);
    }
    state.counters["listeners"] = static_cast<double>(dispatcher->listenerCount());
    // The total is divided by the iterations: 1,000 calls over 10 taps would show as 100.
    state.counters["began per tap"] = benchmark::Counter(static_cast<double>(scene.began),
                                                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Tap)->Unit(benchmark::kMicrosecond);

}  // namespace
