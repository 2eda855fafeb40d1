/*
 * Starts the game and carries it through background and foreground. Launch follows a strict order:
 * host bridge and cipher hooks, then the view and its design size, then the search path and board
 * pools, and last the root, whose creation builds the game state and the first screen. Going to
 * the background sets a flag that the return reads and clears, so the data refresh follows only a
 * real pause.
 */
#include "scenes/GameApplication.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "dialogs/BoxWebContent.h"
#include "gameplay/BoardPools.h"
#include "scenes/BaseScene.h"
#include "scenes/TopLayer.h"
#include "state/RequestController.h"
#include "state/WHelper.h"
#include "toolkit/ResourceCipher.h"
#include "toolkit/WAudioControl.h"

namespace {

bool inBackground = false;

void logSize(const char* format, const engine::Size& size) {
    engine::log(format, static_cast<double>(size.width), static_cast<double>(size.height));
}

// Hides a web-page box left open over a screen that is not a level.
void hideWebBoxOffLevel() {
    BaseScene* root = BaseScene::getInstance();
    engine::Node* screen = root->getCurrentScreen();
    // With no screen at all the box is still hidden; only a level keeps it.
    if (screen != nullptr && screen->getTag() == SCENE_LEVEL) return;
    TopLayer* top = TopLayer::getInstance();
    if (top->boxWebContent == nullptr || !top->boxWebContent->isVisible()) return;
    top->setVisibleBoxWebContent(false, true);
}

}  // namespace

bool GameApplication::wentToBackground() { return inBackground; }

engine::GLContextAttributes GameApplication::glContextAttributes() {
    engine::GLContextAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    return attributes;
}

bool GameApplication::didFinishLaunching() {
    // The bridge first, so that no host callback is dropped and the service hooks are in place;
    // the cipher before anything is read.
    WHelper::getInstance();
    ResourceCipher::installHooks();
    engine::FileSystem* files = engine::FileSystem::getInstance();
    files->setKeyResources(GAME_RESOURCE_KEY);

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getGLView();
    // A view already set on the director is kept; one is created only when there is none.
    if (view == nullptr) {
        view = engine::GLView::create("KES_Velmora");
        director->setGLView(view);
    }
    director->setShowFrameStats(false);
    director->setFrameInterval(1.0 / 60.0);
    director->setContentScaleFactor(1.0f);

    engine::Size frame = view->getFrameSize();
    logSize("D1: %.2f %.2f", frame);
    logSize("D2: %.2f %.2f", director->getVisibleSize());
    logSize("D3: %.2f %.2f", director->getWindowSize());
    // The game always runs in portrait.
    if (frame.width > frame.height) {
        // A 1280 by 720 frame becomes 720 by 1280. The size is read back because the design height
        // below must follow the frame the view really has.
        view->setFrameSize(frame.height, frame.width);
        frame = view->getFrameSize();
    }
    // The design height keeps the frame's ratio: 720 by 1280 gives 1280 / 720, about 1.78 times
    // DESIGN_WIDTH. A zero width would divide by zero, so the resolution is then left unset.
    if (frame.width > 0.0f) {
        view->setDesignResolution(DESIGN_WIDTH, DESIGN_WIDTH * frame.height / frame.width,
                                  engine::ResolutionPolicy::ShowAll);
    }
    // The root's creation builds the game state, which reads the level files at once.
    files->setSearchPaths({"Resources_encrytion/"});
    registerBoardPools();

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(BaseScene::getInstance());
    // Kept for the whole run, as the root is.
    scene->retain();
    director->runScene(scene);
    return true;
}

void GameApplication::didEnterBackground() {
    engine::Director::getInstance()->stopFrameLoop();
    WAudioControl::getInstance()->pauseAll();
    inBackground = true;
}

void GameApplication::willEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    director->startFrameLoop();
    WAudioControl::getInstance()->resumeAll();
    // A foreground call with no background before it restarts only the frame loop and the audio.
    if (!inBackground) return;
    inBackground = false;
    engine::Scene* running = director->getRunningScene();
    if (running == nullptr || running->getChildByTag(BaseScene::ROOT_TAG) == nullptr) return;
    // A refresh still waiting from an earlier return is dropped, so quick switching in and out
    // ends in one request, timed from the last return.
    running->stopActionByTag(BaseScene::REFRESH_TAG);
    // Posted instead of called, so the scene tree is touched on the GL thread. The check above
    // means the root already exists by then.
    director->getScheduler()->postToGLThread(&hideWebBoxOffLevel);
    engine::Action* refresh = running->runAction(engine::Sequence::create(
        engine::DelayTime::create(REFRESH_DELAY),
        engine::CallFunc::create([] { RequestController::getInstance()->_getAllInformation(true); })));
    refresh->setTag(BaseScene::REFRESH_TAG);
}
