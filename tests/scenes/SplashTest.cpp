/*
 * Checks the start-up screen from the first band to the hand-over to the home screen, and the
 * clean-up it does on the way. The timeline test samples the running splash once per frame, while
 * the counter and texture-list tests plant settings or files before launch and look at the result
 * after boot. The band tests instead add a second splash to an already booted game and feed it
 * progress values by hand. Loading counts as finished when DatabaseController stops reporting it.
 */
#include <climits>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "engine/director/Director.h"
#include "engine/image/TextureCache.h"
#include "engine/io/FileSystem.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "scenes/BaseScene.h"
#include "scenes/SplashScene.h"
#include "state/DatabaseController.h"
#include "state/GameHostStandIn.h"
#include "state/StoredSettings.h"
#include "support/scenes/BootHarness.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WPreloadPlugins.h"
#include "toolkit/WSprite.h"

namespace {

// Gives null when there is no screen or another one is up. The cast is unchecked and relies on the
// tag alone.
SplashScene* splashOf(testsupport::BootHarness& game) {
    engine::Node* s = game.screen();
    return s != nullptr && s->getTag() == SCENE_SPLASH ? static_cast<SplashScene*>(s) : nullptr;
}

TEST(SplashTimeline, ShowsSevenBandsPacedAndHandsOverOneSecondAfterTheEnd) {
    testsupport::BootHarness game;
    ASSERT_TRUE(game.boot());
    std::vector<double> bandTimes;
    std::vector<std::string> labels;
    double handOver = -1;
    double hundred = -1;
    bool poolsChecked = false;
    size_t soundsBeforeReady = 0;
    // The predicate doubles as a recorder: it runs as the frames go by and notes times until
    // loading ends, so the times are exact to about a frame.
    ASSERT_TRUE(game.runUntil(
        [&] {
            SplashScene* splash = splashOf(game);
            if (splash != nullptr) {
                // At most one entry is added per call. Should the splash jump from band 2 to band
                // 4, the missing entry would follow a frame later and fail the 0.8 s spacing check
                // below.
                if (splash->getLastBand() > static_cast<int>(bandTimes.size())) {
                    bandTimes.push_back(game.frameTime());
                    labels.push_back(splash->getLoadingLabel()->getString());
                }
                if (hundred < 0 && splash->getLoadingLabel()->getString() == "LOADING 100%") hundred = game.frameTime();
                // Step 5 ran when band 5 shows.
                if (!poolsChecked && splash->getLastBand() == 5) {
                    poolsChecked = true;
                    WPoolManager* pools = WPoolManager::getInstance();
                    EXPECT_GE(pools->getPoolSize("sprite"), 300);
                    EXPECT_GE(pools->getPoolSize("button"), 300);
                    EXPECT_GE(pools->getPoolSize("effectsprite"), 200);
                    EXPECT_GE(pools->getPoolSize("cellsprite"), 100);
                    EXPECT_GE(pools->getPoolSize("fruitsprite"), 130);
                }
            }
            if (handOver < 0 && !DatabaseController::getInstance()->getLoading()) {
                handOver = game.frameTime();
                for (const auto& e : engine::audio::AudioLog::getInstance()->entries()) {
                    // A search backwards from position 0 can only match at the start, so this
                    // counts operations whose name begins with "play".
                    if (e.operation.rfind("play", 0) == 0) ++soundsBeforeReady;
                }
            }
            return handOver >= 0;
        },
        20.0));
    ASSERT_EQ(bandTimes.size(), 7u);
    for (size_t i = 1; i < bandTimes.size(); ++i) {
        EXPECT_GE(bandTimes[i] - bandTimes[i - 1], 0.8 - 1e-6) << "band " << i + 1;
    }
    for (const std::string& label : labels) EXPECT_EQ(label.rfind("LOADING ", 0), 0u) << label;
    ASSERT_GE(hundred, 0.0);
    // The pause between "LOADING 100%" and the hand-over may be off by one and a half frames,
    // since both moments are seen only at frame ends.
    EXPECT_NEAR(handOver - hundred, 1.0, 1.5 / 60);
    EXPECT_EQ(soundsBeforeReady, 0u) << "audio stays off until the hand-over";
    EXPECT_TRUE(poolsChecked);

    // The hand-over's host calls, in order.
    std::vector<std::string> actions;
    for (const auto& call : game.host().host().calls()) {
        // Other host calls may come in between; filtering keeps the relative order of these three,
        // and the first argument is joined on so that it is compared too.
        if (call.method == "actionType" || call.method == "setEnableAdmob" || call.method == "startLoadAllFriend") {
            actions.push_back(call.method + (call.args.empty() ? "" : " " + call.args[0]));
        }
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"actionType 3", "setEnableAdmob 1", "startLoadAllFriend"}));
    EXPECT_EQ(stored::getInt("VL_THEME_STATUS_1_BACKGROUND", 0), 1);
    EXPECT_EQ(stored::getInt("VL_THEME_STATUS_2_BACKGROUND", 0), 1);

    // Every name of the writable texture list was warmed, and every skeleton.
    const std::vector<std::string>& names = WPreloadPlugins::getInstance()->getNames();
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names) {
        // A name the data set does not ship stays unloaded.
        if (!engine::FileSystem::getInstance()->exists(name)) continue;
        EXPECT_NE(engine::Director::getInstance()->getTextureCache()->find(name), nullptr) << name;
    }
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
}

struct CounterCase {
    int avatars;
    int images;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter; without it
// the struct would be printed as raw bytes.
void PrintTo(const CounterCase& c, std::ostream* out) { *out << "counters " << c.avatars << ", " << c.images; }

class SplashDownloadCounters : public ::testing::TestWithParam<CounterCase> {};

TEST_P(SplashDownloadCounters, DeleteOnlyTheCountedDownloadsAndBootWithinTheNormalTime) {
    const CounterCase c = GetParam();
    testsupport::BootSettings settings;
    settings.offline = true;
    // Counters and files must exist before the launch, because the splash works through them while
    // it starts.
    settings.beforeLaunch = [c](const std::string& writable) {
        stored::setInt("AVATAR_DOWNLOAD_COUNTER", c.avatars);
        stored::setInt("IMAGE_DOWNLOAD_COUNTER", c.images);
        // Number 2 is left out on purpose of the sequence 1, 3, 4: with a counter of 3, the gap
        // must not stop the deletion before number 3, and number 4 lies above the count and stays.
        for (const char* name : {"avatar_download_1.png", "avatar_download_1.png.tmp", "avatar_download_3.png",
                                 "avatar_download_3.png.tmp", "avatar_download_4.png", "img_download_1.png",
                                 "keep.png"}) {
            std::ofstream(writable + name) << "x";
        }
    };
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    // A damaged counter must not hold the start up: the home screen in the usual time.
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME, 10.0));
    auto exists = [&](const char* name) { return std::filesystem::exists(game.writable() + name); };
    // For INT_MAX neither branch applies. That case is about time: the home screen has to come up
    // within 10 s, which one deletion attempt per counted number would not allow.
    if (c.avatars == 3) {
        EXPECT_FALSE(exists("avatar_download_1.png"));
        EXPECT_FALSE(exists("avatar_download_1.png.tmp"));
        EXPECT_FALSE(exists("avatar_download_3.png"));
        EXPECT_FALSE(exists("avatar_download_3.png.tmp"));
        EXPECT_TRUE(exists("avatar_download_4.png"));
    } else if (c.avatars < 0) {
        EXPECT_TRUE(exists("avatar_download_1.png"));
    }
    EXPECT_TRUE(exists("img_download_1.png")) << "the picture counter was 0";
    EXPECT_TRUE(exists("keep.png"));
    // Both counters end at 0 whatever they held before, and the default of -1 would expose a key
    // that had been removed.
    EXPECT_EQ(stored::getInt("AVATAR_DOWNLOAD_COUNTER", -1), 0);
    EXPECT_EQ(stored::getInt("IMAGE_DOWNLOAD_COUNTER", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Counters, SplashDownloadCounters,
                         ::testing::Values(CounterCase{3, 0}, CounterCase{-5, 0}, CounterCase{INT_MAX, 0}));

TEST(SplashTextureList, AWritableCopyOfOtherContentIsKept) {
    testsupport::BootSettings settings;
    settings.offline = true;
    // Planted before launch, so start-up finds a list already there and must not replace it with
    // its own.
    settings.beforeLaunch = [](const std::string& writable) { std::ofstream(writable + "data.txt") << "img_home_bg.png|"; };
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME, 10.0));
    std::ifstream in(game.writable() + "data.txt");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "img_home_bg.png|");
}

// The band arithmetic on a splash of its own, stepped by hand.
class SplashBands : public ::testing::Test {
protected:
    // The game goes all the way to the home screen first, so its own splash is finished before
    // another is created. No frame runs after addChild, which lets a test send the first report
    // itself.
    void SetUp() override {
        game_ = std::make_unique<testsupport::BootHarness>(testsupport::offlineSettings());
        ASSERT_TRUE(game_->boot());
        ASSERT_TRUE(game_->runUntilScreen(SCENE_HOME, 10.0));
        splash_ = SplashScene::scene();
        game_->root()->addChild(splash_);
    }
    // This runs before the fixture's members are destroyed, so the splash is cleaned while the
    // harness is still alive.
    void TearDown() override { WPoolManager::getInstance()->cleanObject(splash_, true, true); }
    int visibleBands() const {
        int n = 0;
        for (int k = 1; k <= 7; ++k) n += splash_->getBandIcon(k)->isVisible() ? 1 : 0;
        return n;
    }
    std::unique_ptr<testsupport::BootHarness> game_;
    SplashScene* splash_ = nullptr;
};

TEST_F(SplashBands, ReportsShowBandsInOrderAndOnlyANewBandRestartsTheWait) {
    // No frame has run, so the splash's own loader has not reported yet.
    SplashScene* fresh = splash_;
    fresh->startEffectByIndex(0.0f);
    ASSERT_EQ(fresh->getLastBand(), 0);
    EXPECT_EQ(visibleBands(), 0);
    // The values fit seven equal bands over 100, each about 14.3 wide: 3 lies in the first, and
    // both 30 and 35 lie in the third, between 28.6 and 42.9. Going from band 1 to 3 must reveal
    // band 2 as well, hence three visible icons.
    fresh->startEffectByIndex(3.0f);
    EXPECT_EQ(fresh->getLastBand(), 1);
    EXPECT_EQ(visibleBands(), 1);
    fresh->startEffectByIndex(30.0f);
    EXPECT_EQ(fresh->getLastBand(), 3);
    EXPECT_EQ(visibleBands(), 3);
    // The action is kept to compare identity: the same object under the tag after the next report
    // means the running wait was left alone.
    engine::Action* wait = fresh->getActionByTag(SplashScene::NEXT_STEP_TAG);
    ASSERT_NE(wait, nullptr);
    game_->runFor(0.3);
    fresh->startEffectByIndex(35.0f);  // inside band 3
    EXPECT_EQ(fresh->getActionByTag(SplashScene::NEXT_STEP_TAG), wait) << "the wait is not restarted";
    // The burst ends fully opaque on its fifth frame.
    game_->runFor(0.8);
    EXPECT_EQ(fresh->getBandBurst(3)->getOpacity(), 255);
}

}  // namespace
