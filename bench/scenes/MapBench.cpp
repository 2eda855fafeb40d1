// The map is measured on the real root after a headless offline launch: `MapScene::scene()`
// (363 nodes, the decorations, the interface), which runs inside one frame of the curtain; the
// frame cost while repeated flicks carry the map from level 1 to level 363 (culling of the
// nodes and tiles, the fixed scroll step, the decorations' animations, the marker, the visit of
// what is drawn); and one `updateCurrentMap`. CPU time of the GL thread.
#include "MapBench.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/GameBoot.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/image/Image.h"
#include "engine/platform/GLView.h"
#include "engine/scene/ColorLayer.h"
#include "engine/ui/ScrollView.h"
#include "scenes/BaseScene.h"
#include "scenes/MapScene.h"
#include "toolkit/WPoolManager.h"

namespace {

// Boots the game into a scratch folder and steps the director until the home screen is at rest,
// then times three things in turn: twelve builds of the map, a string of flicks across it and
// fifty refreshes. The builds come before the root is asked for the map, so the first one carries
// the decoding that later ones are spared. The flicks and refreshes then use the map the root
// itself has put on screen. Samples cover just the call or step in question; touches and clean-up
// stay outside the two clock readings.
constexpr float kFrame = 1.0f / 60.0f;

// Time spent asleep or by other threads is not counted, so both readings of a pair must come from
// the same thread.
long long cpuNanos() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Sorts its own copy, so the caller's samples keep their order. With an even count it takes the
// upper of the two middle values: index 6 of 12 builds, index 25 of 50 refreshes.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The tag alone is not enough: the home screen can be current while the curtain still runs its
// actions, and those would spill into the first samples.
bool homeAtRest() {
    BaseScene* root = BaseScene::getInstance();
    const engine::Node* screen = root->getCurrentScreen();
    return screen != nullptr && screen->getTag() == SCENE_HOME && root->getCurtain()->runningActionCount() == 0;
}

}  // namespace

int runMapBench() {
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    // The process id keeps runs at the same time in separate folders, and the removal clears what
    // an earlier process with the same id left behind.
    const std::string writable =
        (std::filesystem::temp_directory_path() / ("bench_map_" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::remove_all(writable);
    std::filesystem::create_directories(writable);
    // Stays a failure until the fling has run at least one frame.
    int result = 1;
    {
        // Lives in a block of its own, so that it is destroyed before the writable folder is
        // deleted.
        desktop::GameBoot boot;
        desktop::BootOptions options;
        options.dataDir = GAME_DEMO_DIR;
        options.writableDir = writable;
        options.offline = true;
        boot.prepare(options);
        engine::Director* director = engine::Director::getInstance();
        if (!boot.launch()) {
            std::fprintf(stderr, "launch refused\n");
        } else {
            // The cap is 3600 steps, one minute of game time, so a screen that never settles
            // cannot hang the program.
            for (int guard = 0; guard < 60 * 60 && !homeAtRest(); ++guard) director->step(kFrame);
            // Building the map, each built map given back to the pools as the root gives it back.
            std::vector<double> builds;
            double firstDecode = 0;
            WPoolManager* pools = WPoolManager::getInstance();
            for (int i = 0; i < 12; ++i) {
                const long long decode = engine::Image::decodeThreadCpuNanoseconds();
                const long long start = cpuNanos();
                MapScene* map = MapScene::scene();
                builds.push_back((cpuNanos() - start) / 1e6);
                // Decoding is not taken off the sample: a first build of 30 ms with 20 ms of
                // decoding is stored as 30, and the 20 is printed beside it.
                if (i == 0) firstDecode = (engine::Image::decodeThreadCpuNanoseconds() - decode) / 1e6;
                if (map == nullptr) break;
                // The extra reference keeps the map valid until the release below, and its updates
                // are unscheduled because the director steps again before the next build.
                map->retain();
                map->unscheduleFrameUpdate();
                map->unscheduleAll();
                pools->cleanObject(map, true, true);
                map->release();
                director->step(kFrame);
            }
            BaseScene* root = BaseScene::getInstance();
            root->attackChangeScene(SCENE_MAP);
            // The cast gives null for any other screen as well as for none, and both end in the
            // failure branch.
            auto* map = dynamic_cast<MapScene*>(root->getCurrentScreen());
            if (map != nullptr && builds.size() == 12) {
                for (int i = 0; i < 240; ++i) director->step(kFrame);  // the walk and its lock are over
                engine::ScrollView* view = map->getScrollView();
                // The container's y falls as the map scrolls on. With a container 10000 high and
                // 1920 visible, lowest is -8080, and the loop stops at -8079 because of its one
                // unit of slack.
                const float lowest =
                    -(view->getInnerContainerSize().height - director->getVisibleSize().height);
                engine::GLView* glView = director->getGLView();
                // The points are chosen in GL coordinates, where y grows upwards, and converted
                // because touches enter through the view. Going from 1500 to 600 drags the content
                // 900 down, towards lowest.
                const engine::Vec2 from = director->glToView(engine::Vec2(540.0f, 1500.0f));
                const engine::Vec2 to = director->glToView(engine::Vec2(540.0f, 600.0f));
                long long spent = 0;
                int frames = 0;
                int flicks = 0;
                while (view->getInnerContainerPosition().y > lowest + 1.0f && frames < 60 * 60) {
                    // A new flick whenever the last one has spent most of its speed.
                    if (view->getVelocity().length() < 400.0f) {
                        // Ids run from 0 to 4 and start over, so the sixth flick has id 0 again.
                        // The three events share one id to count as a single touch.
                        const int id = flicks++ % 5;
                        glView->touchesBegan({{id, from.x, from.y}});
                        glView->touchesMoved({{id, to.x, to.y}});
                        glView->touchesEnded({{id, to.x, to.y}});
                    }
                    const long long start = cpuNanos();
                    director->step(kFrame);
                    spent += cpuNanos() - start;
                    ++frames;
                }
                std::vector<double> refreshes;
                // These samples are kept in microseconds, the builds above in milliseconds.
                for (int i = 0; i < 50; ++i) {
                    const long long start = cpuNanos();
                    map->updateCurrentMap();
                    refreshes.push_back((cpuNanos() - start) / 1e3);
                }
                std::printf("map: MapScene::scene() %.2f ms first (%.2f ms of it decoding pictures met for the first "
                            "time), %.2f ms median of %zu (target: one frame, 16.7 ms)\n",
                            builds.front(), firstDecode, median(builds), builds.size());
                std::printf("map: fling from level 1 to level 363: %d frames, %d flicks, %.1f us per frame "
                            "(target: at most 100 us)\n",
                            frames, flicks, frames > 0 ? spent / 1e3 / frames : 0.0);
                std::printf("map: updateCurrentMap %.1f us median of %zu\n", median(refreshes), refreshes.size());
                result = frames > 0 ? 0 : 1;
            } else {
                std::fprintf(stderr, "map: not built\n");
            }
        }
    }
    std::filesystem::remove_all(writable);
    return result;
}
