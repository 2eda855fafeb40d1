// The application object, the entry hook and the host lifecycle. The entry hook and launch run
// once per process, so one test walks the whole start-up.
#include <gtest/gtest.h>

#include <thread>

#include "engine/fixtures/AudioTestSupport.h"
#include "engine/fixtures/TestNodes.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Application.h"
#include "engine/app/NativeEntry.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SimpleAudio.h"
#include "engine/director/Director.h"
#include "engine/network/CurlTransport.h"
#include "engine/network/Downloader.h"
#include "engine/platform/GLView.h"
#include "support/engine/EngineFixture.h"

namespace engine {
namespace {

// Stops and restarts the frame loop like the game's hooks.
class TestApplication : public Application {
public:
    // Depth differs from the other sizes, so a mix-up of fields would show when compared with {8,
    // 8, 8, 8, 24, 8}.
    GLContextAttributes glContextAttributes() override {
        GLContextAttributes a;
        a.red = a.green = a.blue = a.alpha = 8;
        a.depth = 24;
        a.stencil = 8;
        return a;
    }
    bool didFinishLaunching() override {
        ++launches;
        // Two views are sampled during launch: the one that already existed and one created inside
        // the hook. Both must carry the attributes given above.
        preinstalled = Director::getInstance()->getGLView()->getContextAttributes();
        GLView* created = GLView::create("test");
        createdInside = created->getContextAttributes();
        return true;
    }
    void didEnterBackground() override { Director::getInstance()->stopFrameLoop(); }
    void willEnterForeground() override { Director::getInstance()->startFrameLoop(); }

    int launches = 0;
    GLContextAttributes preinstalled{0, 0, 0, 0, 0, 0};
    GLContextAttributes createdInside{0, 0, 0, 0, 0, 0};
};

int entryRuns = 0;
// Stays null until the entry hook has run, so tests also use it to see whether the launch has
// already happened in this process.
TestApplication* testApp = nullptr;

}  // namespace

// Defined outside the unnamed namespaces and therefore visible to the linker. The function-local
// static is built on the first call and lives until the process ends, so testApp stays valid
// across tests.
void nativeEntry() {
    ++entryRuns;
    static TestApplication app;
    testApp = &app;
}

namespace {

class ApplicationTest : public testsupport::EngineFixture {};

TEST_F(ApplicationTest, LaunchRunsEntryOnceHandsAttributesAndIsNotRepeated) {
    // Both places start with attributes of all ones, so the equality checks below can pass only if
    // the launch overwrote them.
    Director::setGLContextAttributes(GLContextAttributes{1, 1, 1, 1, 1, 1});
    Director::getInstance()->getGLView()->setContextAttributes(GLContextAttributes{1, 1, 1, 1, 1, 1});
    EXPECT_TRUE(host::launch());
    EXPECT_EQ(entryRuns, 1);
    ASSERT_NE(testApp, nullptr);
    EXPECT_EQ(Application::getInstance(), testApp);
    EXPECT_EQ(testApp->launches, 1);
    const GLContextAttributes expected{8, 8, 8, 8, 24, 8};
    EXPECT_EQ(Director::getGLContextAttributes(), expected);
    EXPECT_EQ(testApp->preinstalled, expected);
    EXPECT_EQ(testApp->createdInside, expected);

    // A second launch reports false and runs neither the entry hook nor didFinishLaunching again,
    // as the unchanged counters show.
    EXPECT_FALSE(host::launch());
    EXPECT_FALSE(runNativeEntryOnce());
    EXPECT_EQ(entryRuns, 1);
    EXPECT_EQ(testApp->launches, 1);
}

TEST_F(ApplicationTest, BackgroundTimeDoesNotAdvanceADelay) {
    // This test may run alone or before the launch test, and the background and foreground hooks
    // need an application object to act on.
    if (!testApp) host::launch();
    ASSERT_NE(testApp, nullptr);
    bool fired = false;
    scene()->runAction(Sequence::create(DelayTime::create(10.f), CallFunc::create([&] { fired = true; })));
    host::enterBackground();
    for (int i = 0; i < 60; ++i) Director::getInstance()->step(1.f);  // 60 s away: no frames run
    host::enterForeground();
    // A step of 60 s would finish the 10 s delay at once if its time were counted.
    Director::getInstance()->step(60.f);  // the first frame back counts zero time
    // After the zero-time frame, 599 frames of 1/60 s stop just short of 10 s. The two further
    // frames reach 10.02 s, which leaves one frame of slack for rounding.
    testsupport::runFrames(599);  // 9.98 s
    EXPECT_FALSE(fired);
    testsupport::runFrames(2);
    EXPECT_TRUE(fired);
}

TEST_F(ApplicationTest, ShutdownStopsEverythingAndLeavesNoWorker) {
    testsupport::SoundFolder files{"theme.mp3", "rain.mp3"};
    audio::SimpleAudio* simple = audio::SimpleAudio::getInstance();
    audio::AudioMixer* mixer = audio::AudioMixer::getInstance();
    simple->playMusic("theme.mp3", true);
    // The two backends signal failure differently: SimpleAudio returns 0, while the mixer's ids
    // start at 0 and a failure is negative.
    ASSERT_NE(simple->playEffect("rain.mp3", true), 0);
    ASSERT_GE(mixer->play("rain.mp3", true), 0);
    // The RefPtr keeps the child alive after shutdown has let go of the scene, so its counters can
    // still be read.
    RefPtr<testsupport::CountingNode> child(testsupport::CountingNode::create());
    scene()->addChild(child.get());
    child->runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([] {})));

    // The test keeps its own shared pointer so that it can ask about the worker after the
    // shutdown.
    auto curl = std::make_shared<network::CurlTransport>();
    network::setTransport(curl);
    network::TransferRequest rq;
    rq.id = 1;
    rq.url = "http://127.0.0.1:9/";  // nothing listens on the discard port
    curl->start(rq, [](network::TransferResult) {});
    // Proves that a worker really was running, without which the check after the shutdown would
    // mean nothing.
    EXPECT_TRUE(curl->workerRunning());

    host::shutdown();
    EXPECT_FALSE(curl->workerRunning());
    EXPECT_FALSE(Director::getInstance()->isFrameLoopRunning());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    // Exactly one exit: the child left the running scene once and was not told again while the
    // scene was being released.
    EXPECT_EQ(child->exits, 1);
    EXPECT_EQ(child->getParent(), nullptr);  // the scene is gone
    EXPECT_EQ(child->runningActionCount(), 0u);
    EXPECT_FALSE(simple->isMusicPlaying());
    EXPECT_TRUE(simple->playingEffects().empty());
    EXPECT_EQ(mixer->soundCount(), 0u);
    // The GL view stays: the host may still be tearing its window down.
    EXPECT_NE(Director::getInstance()->getGLView(), nullptr);
    // The transport is global, so it is cleared here to keep this test's instance from reaching
    // later tests.
    network::setTransport(nullptr);
}

}  // namespace
}  // namespace engine
