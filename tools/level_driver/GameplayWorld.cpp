#include "level_driver/GameplayWorld.h"

#include "engine/bridge/HostTransport.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "gameplay/BoardPools.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameSceneHooks.h"
#include "gameplay/LevelSource.h"
#include "state/DatabaseController.h"
#include "state/GameHostStandIn.h"
#include "state/ServiceHooks.h"
#include "state/StateHooks.h"
#include "state/StateTesting.h"
#include "state/WHelper.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSupport.h"

namespace leveldriver {

GameplayWorld::GameplayWorld() = default;

GameplayWorld::~GameplayWorld() { end(); }

bool GameplayWorld::begin(const WorldOptions& options) {
    end();
    if (!state_.begin(options.resourceRoot.empty() ? StateWorld::demoDataRoot() : options.resourceRoot)) {
        return false;
    }
    StateHooks::get().clear();
    // The restart comes before the options are written, so that they land on the restarted state.
    state::restartStateForTests();
    DatabaseController* data = DatabaseController::getInstance();
    data->setPlayTarget(options.playTarget);
    data->setHelping(options.helpMode);
    data->setTutorialTarget(options.tutorialTarget);
    data->setLoading(options.loading);

    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    parking_ = engine::Node::create();
    if (running != nullptr && parking_ != nullptr) {
        parking_->setVisible(false);
        running->addChild(parking_, -1);
    }
    WPoolManager* pools = WPoolManager::getInstance();
    pools->setParent(parking_);
    // The pools are registered before the fill asks for them by name.
    registerBoardPools();
    if (options.fillPools) fillBoardAndScreenPools();

    host_ = std::make_unique<GameHostStandIn>();
    host_->setNetworked(false);
    host_->setLoggedIn(false);
    host_->install();
    WHelper::resetForTests();
    installHostCallback();
    installServiceHooks();
    recorder_.install(&host_->host());
    // Any level source set earlier is dropped here, so a caller with its own level installs it
    // after begin.
    LevelSource::install(nullptr);
    active_ = true;
    return true;
}

// Does nothing unless begin succeeded, so an explicit call followed by the destructor is fine. The
// recorded lines are wiped too: whoever needs them copies them first.
void GameplayWorld::end() {
    if (!active_) return;
    active_ = false;
    recorder_.uninstall();
    recorder_.clearCalls();
    LevelSource::install(nullptr);
    GameSceneHooks::get().clear();
    engine::host::setTransport(nullptr);
    engine::host::setCallbackHandler(nullptr);
    WHelper::resetForTests();
    host_.reset();
    WPoolManager::getInstance()->resetForTests();
    WSupport::clearTextureChecksForTesting();
    if (parking_ != nullptr) {
        parking_->removeFromParent();
        parking_ = nullptr;
    }
    state::restartStateForTests();
    StateHooks::get().clear();
    state_.end();
}

GameScene* GameplayWorld::buildScene() { return GameScene::scene(); }

void GameplayWorld::attach(GameScene* scene) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // With no scene or no running engine scene nothing is attached and nothing is reported.
    if (scene != nullptr && running != nullptr) running->addChild(scene, 1);
}

void GameplayWorld::remove(GameScene* scene) {
    if (scene == nullptr) return;
    WPoolManager::getInstance()->cleanObject(scene, true, true);
}

void fillBoardAndScreenPools() {
    WPoolManager* pools = WPoolManager::getInstance();
    pools->preload(WPoolManager::SPRITE, kSpritePool);
    pools->preload(WPoolManager::BUTTON, kButtonPool);
    pools->preload(WPoolManager::EFFECT_SPRITE, kEffectSpritePool);
    pools->preload(WPoolManager::CELL_SPRITE, kCellSpritePool);
    pools->preload(WPoolManager::FRUIT_SPRITE, kFruitSpritePool);
}

bool isBoardIdle(const GameScene& scene) {
    // A requested result counts as idle even while pieces still move, so a caller waiting for
    // idleness does not wait past the level's end.
    if (scene.resultShown != 0) return true;
    return scene.getBusyCount() == 0 && scene.getDelayTime() <= 0.0f && !scene.boardDirty && !scene.boardFalling &&
           !scene.boardMoving && scene.boardStable && scene.taskFlights == 0 && scene.inputReady;
}

void startHeadlessEngine(float width, float height) {
    engine::Director* director = engine::Director::getInstance();
    director->resetForTests();
    engine::GLView* view = engine::GLView::create("level");
    // Frame and design size are the same, so one design point is one unit of the frame.
    view->setFrameSize(width, height);
    view->setDesignResolution(width, height);
    director->setGLView(view);
    director->runScene(engine::Scene::create());
}

void stopHeadlessEngine() { engine::Director::getInstance()->resetForTests(); }

}  // namespace leveldriver
