/*
 * Drives a queue of loading steps frame by frame and checks in which frame a step runs, what
 * progress is reported and how a run ends. Steps are queued first and start() follows; runFrame()
 * then raises the test's own counter before it steps the Director, so steps and progress callbacks
 * can record the frame they ran in. The callback gathers its calls in one list, where state 2 is a
 * rising value and state 1 the finish. The last test queues a sprite sheet and a single picture
 * instead of lambdas and reads the outcome from the sprite frame cache.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "ResourceFixture.h"
#include "engine/app/TestReset.h"
#include "engine/director/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/fixtures/ImageWriter.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "support/engine/EngineFixture.h"
#include "toolkit/WLoadding.h"
#include "toolkit/WSupport.h"

namespace {

struct Report {
    std::uint64_t frame;
    int state;
    float percent;
};

class StepLoader : public ::testing::Test {
protected:
    // The reset comes before the Director and the loader are fetched, so both belong to this
    // test's engine. The progress callback captures the fixture, so it may only fire while the
    // fixture lives.
    void SetUp() override {
        engine::resetEngineForTests();
        director = engine::Director::getInstance();
        loader = WLoadding::create();
        loader->funcOnProgress = [this](int state, float percent) {
            reports.push_back({frame, state, percent});
        };
    }
    void TearDown() override {
        // Tests that release the loader themselves set the pointer to null, which keeps this from
        // being a second release.
        if (loader != nullptr) {
            loader->release();
        }
        engine::resetEngineForTests();
    }
    // One frame of the engine; `frame` counts frames from 1 as the test sees them.
    void runFrame() {
        // Counting before the step means that a callback inside the first frame records 1, not 0.
        ++frame;
        director->step(1.0f / 60.0f);
    }
    bool scheduled() const { return director->getScheduler()->isScheduledEveryFrame(loader); }
    // Counts finish reports instead of keeping a flag, so a loader that finishes twice fails the
    // tests that expect exactly one.
    int finishes() const {
        int count = 0;
        for (const Report& r : reports) {
            count += r.state == 1 ? 1 : 0;
        }
        return count;
    }

    engine::Director* director = nullptr;
    WLoadding* loader = nullptr;
    std::vector<Report> reports;
    std::uint64_t frame = 0;
};

TEST_F(StepLoader, BothModesOffRunsOneStepPerFrameThenGlidesToTheTop) {
    std::vector<std::uint64_t> ranIn;
    std::vector<std::uint64_t> engineFrames;
    for (int i = 0; i < 3; ++i) {
        loader->push_back([&] {
            ranIn.push_back(frame);
            engineFrames.push_back(director->getTotalFrames());
        });
    }
    loader->start();
    ASSERT_TRUE(scheduled());
    for (int i = 1; i <= 3; ++i) {
        runFrame();
        EXPECT_EQ(ranIn.size(), static_cast<std::size_t>(i)) << "the step runs in the frame that dispatched it";
    }
    EXPECT_EQ(ranIn, (std::vector<std::uint64_t>{1, 2, 3}));
    ASSERT_EQ(engineFrames.size(), 3u);
    // The engine's absolute frame number is not fixed here, so only the distance of one frame
    // between neighbouring steps is checked.
    EXPECT_EQ(engineFrames[1], engineFrames[0] + 1);
    EXPECT_EQ(engineFrames[2], engineFrames[1] + 1);
    EXPECT_TRUE(reports.empty()) << "no report in a frame that dispatches";

    // The limit of 100 frames ends the loop even if the loader never finishes; the assertion on
    // finishes() then reports it.
    for (int i = 0; i < 100 && finishes() == 0; ++i) {
        runFrame();
    }
    ASSERT_EQ(finishes(), 1);
    ASSERT_GE(reports.size(), 2u);
    const Report& last = reports.back();
    EXPECT_EQ(last.state, 1);
    EXPECT_EQ(last.percent, 100.0f);
    float previous = 0.0f;
    // Stops one short of the end because the last entry is the finish report: with five reports,
    // entries 0 to 3 must have state 2 and rise.
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
        EXPECT_EQ(reports[i].state, 2);
        EXPECT_GT(reports[i].percent, previous) << "the shown value rises";
        previous = reports[i].percent;
    }
    EXPECT_GT(reports[reports.size() - 2].percent, 99.0f);
    EXPECT_LE(reports[reports.size() - 3].percent, 99.0f) << "finishes in the first frame past 99";
    // The frame that crosses 99 reports twice: the shown value with state 2 first, then the finish
    // with state 1 and exactly 100.
    EXPECT_EQ(reports[reports.size() - 2].frame, last.frame);
    EXPECT_FALSE(scheduled());
    EXPECT_FALSE(loader->isRunning());
    const std::size_t count = reports.size();
    // One more frame after the finish shows that the loader has gone quiet.
    runFrame();
    EXPECT_EQ(reports.size(), count);
}

TEST_F(StepLoader, ControlledLoaderWaitsForTheOwner) {
    int ran = 0;
    for (int i = 0; i < 7; ++i) {
        loader->push_back([&] { ++ran; });
    }
    loader->enableStep(true);
    loader->enableControl(true);
    loader->start();
    // Nobody calls step() in these 300 frames, so one of seven steps runs and the bar rests at 100
    // / 7, about 14.29.
    for (int i = 0; i < 300; ++i) {
        runFrame();
    }
    EXPECT_EQ(ran, 1);
    EXPECT_NEAR(loader->getShown(), 100.0f / 7.0f, 0.01f);
    EXPECT_EQ(finishes(), 0);
    EXPECT_TRUE(scheduled());

    // The owner releases each next step once the bar has settled.
    for (int i = 0; i < 2000 && finishes() == 0; ++i) {
        runFrame();
        // The resting place of the bar for the steps done so far: two of seven give about 28.57.
        // The next step is released only within 0.2 of it.
        const float target = static_cast<float>(loader->getDone()) * 100.0f / 7.0f;
        if (std::fabs(target - loader->getShown()) < 0.2f) {
            loader->step();
        }
    }
    EXPECT_EQ(ran, 7);
    EXPECT_EQ(finishes(), 1);
    EXPECT_FALSE(scheduled());
}

TEST_F(StepLoader, StepModeAloneReleasesEachStepOnceTheBarSettles) {
    std::vector<float> shownAtStep;
    for (int i = 0; i < 3; ++i) {
        // Reads the bar from inside the step, before that step counts as done: 0 for the first,
        // then about 33.33 and 66.67.
        loader->push_back([&] { shownAtStep.push_back(loader->getShown()); });
    }
    loader->enableStep(true);
    loader->start();
    for (int i = 0; i < 500 && finishes() == 0; ++i) {
        runFrame();
    }
    ASSERT_EQ(shownAtStep.size(), 3u);
    EXPECT_EQ(shownAtStep[0], 0.0f);
    EXPECT_NEAR(shownAtStep[1], 100.0f / 3.0f, 0.2f);
    EXPECT_NEAR(shownAtStep[2], 200.0f / 3.0f, 0.2f);
    EXPECT_EQ(finishes(), 1);
}

TEST_F(StepLoader, NoStepsFinishesAtOnceWithoutScheduling) {
    loader->start();
    // No frame has run yet, so the single report must have come from start() itself.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].state, 1);
    EXPECT_EQ(reports[0].percent, 100.0f);
    EXPECT_FALSE(scheduled());
    runFrame();
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(StepLoader, ReleasedLoaderDropsItsPendingStep) {
    bool ran = false;
    loader->push_back([&] { ran = true; });
    loader->start();
    loader->update(1.0f / 60.0f);  // dispatches: the step now waits in the GL-thread queue
    ASSERT_EQ(director->getScheduler()->postedCount(), 1u);
    // The release falls between posting the step and the frame that drains the queue. The posted
    // entry is still consumed, but the step must not run.
    loader->release();
    loader = nullptr;
    runFrame();
    EXPECT_FALSE(ran);
    EXPECT_EQ(director->getScheduler()->postedCount(), 0u);
    EXPECT_EQ(director->getScheduler()->frameEntryCount(), 0u);
}

TEST_F(StepLoader, AStepMayReleaseTheLoader) {
    bool ran = false;
    loader->push_back([&] {
        ran = true;
        // The assignment after release() still uses the lambda's captures, so the running function
        // object has to outlast the release of its loader.
        loader->release();  // the owner lets go from inside a step
        loader = nullptr;
    });
    loader->start();
    runFrame();
    EXPECT_TRUE(ran);
    runFrame();
    EXPECT_EQ(director->getScheduler()->frameEntryCount(), 0u);
}

class SheetStepTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        WSupport::clearTextureChecksForTesting();
        EngineFixture::TearDown();
    }
    testsupport::ResourceFixture resources;
};

TEST_F(SheetStepTest, StepsLoadASheetOrCheckOnePicture) {
    testsupport::PngLayout layout;
    layout.width = 64;
    layout.height = 32;
    // Four bytes for each pixel, 64 * 32 * 4 = 8192 in all.
    layout.rows.assign(64 * 32 * 4, 0x80);
    resources.resource("sheet.png", testsupport::encodePng(layout));
    resources.resource("single.png", testsupport::encodePng(layout));
    resources.resource("sheet.json", R"({"frames": {
        "digit_0.png": {"frame": {"x": 0, "y": 0, "w": 16, "h": 32}},
        "digit_1.png": {"frame": {"x": 16, "y": 0, "w": 20, "h": 32}, "offset": {"x": 1, "y": 0}}
      }, "meta": {"image": "sheet.png"}})");
    WLoadding* loader = WLoadding::create();
    loader->push_back("sheet.json", "sheet.png");
    // A null second argument asks for the check of a single picture instead of a sheet with its
    // frame list.
    loader->push_back("single.png", nullptr);
    loader->start();
    // With both modes off one step runs per frame, so two steps fit into three frames.
    testsupport::runFrames(3);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->contains("digit_1.png"));
    EXPECT_EQ(frames->find("digit_1.png")->getRect(), engine::Rect(16, 0, 20, 32));
    EXPECT_TRUE(frames->contains("digit_0.png"));
    EXPECT_TRUE(frames->contains("single.png")) << "the texture check registers a frame";
    EXPECT_EQ(loader->getDone(), 2);
    loader->release();
}

}  // namespace
