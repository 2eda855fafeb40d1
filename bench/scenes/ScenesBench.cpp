// Launch to the home screen, headless and offline, from the plain and the packed demo tree:
// frames, and CPU time of the GL thread (its thread CPU clock) with picture decoding timed
// apart, split into the launch, each loading step and the hand-over. The launch runs once per
// process, so without arguments the program runs itself once per tree.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "HeadsUpBench.h"
#include "RoadBench.h"
#include "MapBench.h"
#include "desktop/GameBoot.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/image/Image.h"
#include "engine/scene/ColorLayer.h"
#include "scenes/BaseScene.h"
#include "scenes/SplashScene.h"
#include "state/DatabaseController.h"
#include "toolkit/WLoadding.h"

// Without arguments the program is a parent that starts itself once per measurement, waits for
// each child and counts failures; with an argument it is such a child and exits with the result of
// its one measurement. For a tree, bootOnce steps the director frame by frame, compares the loader
// and the loading flag before and after each step, and books the frame under one of ten phases.
// The children inherit the environment declared here.
extern char** environ;

namespace {

// Seconds are widened before the multiplication, so 2 s and 5 ns give 2000000005 without overflow.
long long threadCpuNanos() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The table below sets only the names, so the sums start at zero. The launch keeps 0 frames
// because it runs before the first step.
struct Phase {
    const char* name;
    long long cpu = 0;     // decoding excluded
    long long decode = 0;
    int frames = 0;
};

// Any tree name but "packed" selects the plain folder. A refused launch gives 1, a printed table
// 0.
int bootOnce(const std::string& tree) {
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    const std::string writable =
        (std::filesystem::temp_directory_path() / ("bench_scenes_" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::remove_all(writable);
    std::filesystem::create_directories(writable);

    // 0 launch, 1..7 the loading steps, 8 the hand-over to the home screen at rest, 9 waits.
    Phase phases[10] = {{"launch"}, {"step 1"}, {"step 2"}, {"step 3"}, {"step 4"}, {"step 5"}, {"step 6"},
                        {"step 7"}, {"hand-over"}, {"pacing frames"}};
    int totalFrames = 0;
    {
        desktop::GameBoot boot;
        desktop::BootOptions options;
        options.dataDir = std::string(GAME_DEMO_DIR) + (tree == "packed" ? "-packed" : "");
        options.writableDir = writable;
        options.offline = true;
        boot.prepare(options);
        // Read after prepare, whose cost therefore stays out of the launch phase.
        long long cpu0 = threadCpuNanos();
        long long dec0 = engine::Image::decodeThreadCpuNanoseconds();
        if (!boot.launch()) {
            std::fprintf(stderr, "launch refused\n");
            return 1;
        }
        phases[0].decode = engine::Image::decodeThreadCpuNanoseconds() - dec0;
        // Decoding runs on this thread's clock too, so it is subtracted: 80 ms in all with 30 ms
        // of decoding is booked as 50 and 30.
        phases[0].cpu = threadCpuNanos() - cpu0 - phases[0].decode;
        engine::Director* director = engine::Director::getInstance();
        bool handedOver = false;
        for (int guard = 0; guard < 60 * 60; ++guard) {
            BaseScene* root = BaseScene::getInstance();
            engine::Node* screen = root->getCurrentScreen();
            // Tested before the step, so the loop ends without charging a further frame once the
            // curtain has no action left.
            if (handedOver && screen != nullptr && screen->getTag() == SCENE_HOME &&
                root->getCurtain()->runningActionCount() == 0) {
                break;
            }
            // Taken before the step, which may replace the splash screen; -1 marks a frame that
            // did not begin on it. The cast relies on the tag belonging to a SplashScene.
            const int doneBefore = screen != nullptr && screen->getTag() == SCENE_SPLASH
                                       ? static_cast<SplashScene*>(screen)->getLoader()->getDone()
                                       : -1;
            const bool loadingBefore = DatabaseController::getInstance()->getLoading();
            cpu0 = threadCpuNanos();
            dec0 = engine::Image::decodeThreadCpuNanoseconds();
            director->step(1.0f / 60.0f);
            ++totalFrames;
            const long long decode = engine::Image::decodeThreadCpuNanoseconds() - dec0;
            const long long cpu = threadCpuNanos() - cpu0 - decode;
            int phase = 9;
            // Fetched again because the step may have changed the screen, and the earlier pointer
            // would then be out of date.
            screen = root->getCurrentScreen();
            // Set by the frame in which the loading flag falls from true to false, and never
            // cleared. That frame already counts as hand-over, even if it also finished a loading
            // step.
            if (!handedOver && loadingBefore && !DatabaseController::getInstance()->getLoading()) handedOver = true;
            if (handedOver) {
                phase = 8;
            } else if (doneBefore >= 0 && screen != nullptr && screen->getTag() == SCENE_SPLASH) {
                const int doneAfter = static_cast<SplashScene*>(screen)->getLoader()->getDone();
                // A rise from 2 to 3 books the frame under step 3, a jump from 2 to 4 wholly under
                // step 4, and no rise leaves it among the pacing frames. The limit of 7 keeps a
                // larger count out of the last two slots.
                if (doneAfter > doneBefore && doneAfter <= 7) phase = doneAfter;
            }
            phases[phase].cpu += cpu;
            phases[phase].decode += decode;
            ++phases[phase].frames;
        }
    }
    std::filesystem::remove_all(writable);

    // The totals take in all ten phases, pacing frames included.
    long long cpu = 0;
    long long decode = 0;
    std::printf("tree %s: %d frames from the launch to the home screen at rest\n", tree.c_str(), totalFrames);
    for (const Phase& p : phases) {
        std::printf("  %-14s %8.2f ms CPU  %8.2f ms decoding  (%d frames)\n", p.name, p.cpu / 1e6, p.decode / 1e6,
                    p.frames);
        cpu += p.cpu;
        decode += p.decode;
    }
    std::printf("  %-14s %8.2f ms CPU  %8.2f ms decoding  (target: at most 100 ms CPU, decoding excluded)\n",
                "total", cpu / 1e6, decode / 1e6);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "road") == 0) return runRoadOnce();
    if (argc > 1) return std::strcmp(argv[1], "map") == 0 ? runMapBench() : bootOnce(argv[1]);
    int failures = 0;
    // The two trees' boots, the map's own boot, then the whole road.
    for (const char* tree : {"plain", "packed", "map", "road"}) {
        // This link names the running program whatever the working folder or argv[0] is.
        char self[] = "/proc/self/exe";
        // The list must end with a null pointer, and its entries are not const, hence the cast.
        char* args[] = {argv[0], const_cast<char*>(tree), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, self, nullptr, nullptr, args, environ) != 0) {
            std::fprintf(stderr, "cannot run the %s boot\n", tree);
            ++failures;
            continue;
        }
        int status = 0;
        // Waiting before the next start keeps the measurements from competing for the processor
        // and their output from mixing.
        waitpid(child, &status, 0);
        // A child ended by a signal has no exit code, so it is caught by the first test.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
    }
    // In this process, which has booted nothing.
    failures += runHeadsUpBench();
    return failures == 0 ? 0 : 1;
}
