#include "support/engine/EngineFixture.h"

#include "engine/app/TestReset.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/platform/GLView.h"

namespace testsupport {

using namespace engine;
using engine::testing::LogCapture;

void EngineFixture::SetUp() {
    resetEngineForTests();
    Director* director = Director::getInstance();
    logs_ = std::make_unique<LogCapture>();
    GLView* view = GLView::create("test");
    view->setFrameSize(1080.0f, 1920.0f);
    view->setDesignResolution(1080.0f, 1920.0f);
    director->setGLView(view);
    director->runScene(Scene::create());
    Random::shared().seed(5489u);
}

void EngineFixture::TearDown() {
    resetEngineForTests();
    logs_.reset();
}

Scene* EngineFixture::scene() const {
    return Director::getInstance()->getRunningScene();
}

void runFrames(int n, float dt) {
    Director* director = Director::getInstance();
    for (int i = 0; i < n; ++i) director->step(dt);
}

int runFor(double seconds, float dt) {
    Director* director = Director::getInstance();
    double elapsed = 0.0;
    int frames = 0;
    while (elapsed + 1e-6 < seconds) {
        director->step(dt);
        elapsed += dt;
        ++frames;
    }
    return frames;
}

bool runUntil(const std::function<bool()>& predicate, double maxSeconds, float dt) {
    Director* director = Director::getInstance();
    double elapsed = 0.0;
    while (!predicate()) {
        if (elapsed + 1e-6 >= maxSeconds) {
            ADD_FAILURE() << "runUntil: condition not met within " << maxSeconds << " s of frames";
            return false;
        }
        director->step(dt);
        elapsed += dt;
    }
    return true;
}

}  // namespace testsupport
