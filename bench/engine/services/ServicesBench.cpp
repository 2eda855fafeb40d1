// Costs of the engine services the game leans on every frame or every host call.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <jni.h>

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/HostTransport.h"
#include "engine/bridge/JniTransport.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonNode.h"

namespace engine {
void nativeEntry() {}
}  // namespace engine

namespace {

using namespace engine;

// 300 nodes, each looping a 1 s animation with 20 event keys, one frame per iteration.
void BM_SkeletonFrameUpdate(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("bench-ske-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::string json = R"({"animations": {"loop": {"bones": {"b": {"rotate": [{"time": 1}]}}, "events": [)";
    for (int i = 0; i < 20; ++i) json += (i ? "," : "") + std::string("{\"name\": \"e\", \"time\": ") + std::to_string(i / 20.0) + "}";
    json += "]}}}";
    std::ofstream(folder / "b.json") << json;
    std::ofstream(folder / "b.atlas") << "";
    FileSystem::getInstance()->setSearchPaths({folder.string() + "/"});

    Director* director = Director::getInstance();
    director->resetForTests();
    Scene* scene = Scene::create();
    director->runScene(scene);
    long long events = 0;
    for (int i = 0; i < 300; ++i) {
        SkeletonNode* node = SkeletonNode::createWithFile("b.json", "b.atlas");
        node->setOnEvent([&events](int, const SkeletonEvent&) { ++events; });
        node->play(0, "loop", true);
        scene->addChild(node);
    }
    for (auto _ : state) director->step(1.f / 60.f);
    state.counters["events/frame"] = benchmark::Counter(static_cast<double>(events) / state.iterations());
    director->resetForTests();
    FileSystem::getInstance()->resetForTesting();
    fs::remove_all(folder);
}
BENCHMARK(BM_SkeletonFrameUpdate)->Unit(benchmark::kMicrosecond);

// 10,000 host callbacks from four threads, posted to the GL thread and run by one step.
void BM_HostCallbacksThroughGLQueue(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->resetForTests();
    Scheduler* scheduler = director->getScheduler();
    long long handled = 0;
    host::setCallbackHandler([scheduler, &handled](int code, const std::string& s1, const std::string& s2,
                                                   const std::string& s3, const std::string& s4,
                                                   const std::string& s5) {
        scheduler->postToGLThread([&handled, code, s1, s2, s3, s4, s5] { handled += code + s1.size(); });
    });
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([] {
                for (int i = 0; i < 2500; ++i) host::deliverCallback(1, "friend-id", "Name", "", "", "");
            });
        for (auto& th : threads) th.join();
        director->step(1.f / 60.f);
    }
    host::setCallbackHandler(nullptr);
    benchmark::DoNotOptimize(handled);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_HostCallbacksThroughGLQueue)->Unit(benchmark::kMillisecond);

// Where the JVM and the test host class are: the ones the build found and compiled, unless
// JAVA_HOME or GAME_JNI_CLASSPATH name others.
std::string jvmLibrary() {
    const char* home = std::getenv("JAVA_HOME");
    return home ? std::string(home) + "/lib/server/libjvm.so" : std::string(BENCH_JVM_LIBRARY);
}

std::string jniClassPath() {
    const char* env = std::getenv("GAME_JNI_CLASSPATH");
    return env ? env : BENCH_JNI_CLASSPATH;
}

// What the JNI benchmarks lack on this machine, or empty when they can run.
std::string missingJniPieces() {
    std::error_code ignored;
    if (!std::filesystem::exists(jvmLibrary(), ignored)) return "no JVM at " + jvmLibrary() + " (set JAVA_HOME)";
    const std::string hostClass = jniClassPath() + "/" + GAME_HOST_CLASS + ".class";
    if (!std::filesystem::exists(hostClass, ignored)) {
        return "no compiled host class at " + hostClass + " (set GAME_JNI_CLASSPATH)";
    }
    return {};
}

// The embedded JVM, loaded at run time so the benchmark program does not link it.
JavaVM* startJvm() {
    static JavaVM* vm = nullptr;
    static bool tried = false;
    if (tried) return vm;
    tried = true;
    void* lib = dlopen(jvmLibrary().c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return nullptr;
    using Create = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<Create>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!create) return nullptr;
    static std::string option = "-Djava.class.path=" + jniClassPath();
    JavaVMOption options[1];
    options[0].optionString = const_cast<char*>(option.c_str());
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = 1;
    args.options = options;
    JNIEnv* jenv = nullptr;
    if (create(&vm, reinterpret_cast<void**>(&jenv), &args) != JNI_OK) return nullptr;
    if (!host::installJniHost(vm, jenv)) vm = nullptr;
    return vm;
}

void BM_JniCall(benchmark::State& state) {
    if (!startJvm()) {
        // Both pieces were there (see the registration below), so this is a fault worth an error.
        state.SkipWithError("the JVM did not start or did not accept the host class");
        return;
    }
    host::HostTransport* t = host::transport();
    const int shape = static_cast<int>(state.range(0));
    for (auto _ : state) {
        switch (shape) {
            case 0: benchmark::DoNotOptimize(t->callText("greeting")); break;
            case 1: benchmark::DoNotOptimize(t->callTextWithText("echo", "Zoë 😀")); break;
            case 2: t->call("ping"); break;
            case 3: t->callWithText("takeText", "text"); break;
            case 4: t->callWithBool("takeBool", true); break;
            case 5: t->callWithInts("takeInts", 1, 0); break;
            case 6: t->callWithTexts("takeTexts", "a", "b", ""); break;
        }
    }
    static const char* names[] = {"text", "textWithText", "void", "withText", "withBool", "withInts", "withTexts"};
    state.SetLabel(names[shape]);
}
// Registered only where the JVM and the host class are found: elsewhere one line says why they
// do not run (this Google Benchmark has no skip that is not reported as an error).
[[maybe_unused]] const bool jniCallsRegistered = [] {
    const std::string missing = missingJniPieces();
    if (!missing.empty()) {
        std::fprintf(stderr, "BM_JniCall skipped: %s\n", missing.c_str());
        return false;
    }
    benchmark::RegisterBenchmark("BM_JniCall", BM_JniCall)->DenseRange(0, 6)->Unit(benchmark::kNanosecond);
    return true;
}();

}  // namespace
