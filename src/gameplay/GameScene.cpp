/*
 * Creates, pauses, resumes and tears down the screen of one level, and holds the board lookups and
 * input gates that its other concerns share. The constructor takes the level and help flag from
 * DatabaseController, and scene() then runs initScene() for the real set-up. Pausing disables the
 * fruits before the nodes stop, and resuming undoes this in reverse order. holdBusy(),
 * releaseBusy() and delay() drive the counter and the wait, while grid reads go through a bounds
 * check and give null off the board.
 */
#include "gameplay/GameScene.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/tilemap/TmxMap.h"
#include "gameplay/GameSceneHooks.h"
#include "state/DatabaseController.h"
#include "state/WHelper.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WNodeCutted.h"
#include "toolkit/WProgressTimer.h"

const char* const GameScene::UPDATE_GAME_KEY = "updateGame";
const char* const GameScene::UPDATE_EMO_KEY = "updateEmo";
const char* const GameScene::BUSY_BELOW_ZERO = "busy counter below zero";

GameScene* GameScene::scene() {
    auto* scene = new (std::nothrow) GameScene();
    if (scene == nullptr) {
        return nullptr;
    }
    scene->initScene();
    scene->autorelease();
    return scene;
}

GameScene::GameScene() {
    DatabaseController* data = DatabaseController::getInstance();
    data->setNexting(false);
    // The play target counts from 1 and levelIndex from 0, so target 5 gives index 4.
    levelIndex = data->getPlayTarget() - 1;
    helpMode = data->getHelping();
}

GameScene::~GameScene() {
    // The pieces themselves are children of the board and go back with the screen; only the
    // scene's own records end here: grid entries in the sweep order, then the tasks, then the
    // lists.
    const int columnCount = static_cast<int>(cellGrid.size());
    // The first column's height stands for the whole grid. An empty grid gives 0 rows and skips
    // the sweep, and the size tests inside cover a fruit grid of another shape.
    const int rowCount = columnCount > 0 ? static_cast<int>(cellGrid.front().size()) : 0;
    for (int n = rowCount - 1; n >= 0; --n) {
        for (int i = columnCount - 1; i >= 0; --i) {
            const auto c = static_cast<size_t>(i);
            const auto r = static_cast<size_t>(n);
            if (c < cellGrid.size() && r < cellGrid[c].size()) cellGrid[c][r] = nullptr;
            if (c < fruitGrid.size() && r < fruitGrid[c].size()) fruitGrid[c][r] = nullptr;
        }
    }
    fruitGrid.clear();
    cellGrid.clear();
    tasks.clear();
    destroyQueue.clear();
    deadFruits.clear();
    activeEffects.clear();
    effectsToFree.clear();
    gameEffects.clear();
    activeEffectsWalk_.clear();
}

void GameScene::onExit() {
    WScene::onExit();
}

void GameScene::pauseGame() {
    pause();
    for (engine::Node* child : getChildren()) {
        child->pause();
    }
    // Effects in this list are paused on their own because the walks here reach only direct
    // children of the scene and of the board.
    for (EffectSprite* effect : effectsToFree) {
        effect->pause();
    }
    if (boardNode != nullptr) {
        for (engine::Node* child : boardNode->getChildren()) {
            child->pause();
        }
    }
}

void GameScene::resumeGame() {
    resume();
    for (engine::Node* child : getChildren()) {
        child->resume();
    }
    for (EffectSprite* effect : effectsToFree) {
        effect->resume();
    }
    if (boardNode != nullptr) {
        for (engine::Node* child : boardNode->getChildren()) {
            child->resume();
        }
    }
}

// In help mode the button leaves the scene instead of pausing, and after the level has ended it
// does nothing. Otherwise the fruits are disabled first, so no touch reaches them behind the pause
// box.
void GameScene::onPauseButton() {
    GameSceneHooks& hooks = GameSceneHooks::get();
    if (helpMode) {
        callHook(hooks.popScene);
        return;
    }
    if (levelOver) {
        return;
    }
    enableBoardFruits(false);
    pauseGame();
    callHook(hooks.setVisiblePauseGame, true, false);
    WHelper::getInstance()->actionType(ACTION_PAUSE);
    callHook(hooks.setPauseCallbacks, [this] { onPauseBoxResume(); }, [this] { onPauseBoxQuit(); });
}

void GameScene::onPauseBoxResume() {
    resumeGame();
    callHook(GameSceneHooks::get().setVisiblePauseGame, false, false);
    enableBoardFruits(true);
}

void GameScene::onPauseBoxQuit() {
    GameSceneHooks& hooks = GameSceneHooks::get();
    callHook(hooks.changeScene, SCENE_MAP);
    callHook(hooks.setVisiblePauseGame, false, false);
}

void GameScene::unlockNewFruit() {}

void GameScene::delay(float t) {
    // Waits do not add up: with 0.5 pending, delay(0.3) changes nothing and delay(0.8) raises the
    // wait to 0.8.
    if (t > delayTime) {
        delayTime = t;
    }
}

float GameScene::getDelayTime() const { return delayTime; }

void GameScene::holdBusy() { ++busyCount; }

void GameScene::releaseBusy() {
    // An unmatched release must not be stored. At -1 the next holdBusy() would only reach 0, and
    // input would stay open during the work it was meant to cover.
    if (busyCount <= 0) {
        busyCount = 0;
        ++busyRefusals_;
        engine::log("%s", BUSY_BELOW_ZERO);
        return;
    }
    --busyCount;
}

void GameScene::enableBoardFruits(bool enabled) {
    for (const auto& column : fruitGrid) {
        for (FruitSprite* fruit : column) {
            if (fruit != nullptr) {
                fruit->enableFruit(enabled);
            }
        }
    }
}

engine::Node* GameScene::getTaskBox(int taskIndex) const {
    if (taskIndex < 0 || static_cast<size_t>(taskIndex) >= taskBoxes_.size()) {
        return nullptr;
    }
    return taskBoxes_[static_cast<size_t>(taskIndex)];
}

// The board is centred on the node's origin and y grows upwards. With 8 columns and 8 rows of 80
// by 80, cell (0, 0) lies at (-320 + 40, 320 - 40) = (-280, 280) and cell (7, 7) at (280, -280).
engine::Vec2 GameScene::positionOfCell(int column, int row) const {
    const float w = cellSize.width;
    const float h = cellSize.height;
    return engine::Vec2(-(boardSize.width * w) / 2.0f + (static_cast<float>(column) + 0.5f) * w,
                        (boardSize.height * h) / 2.0f - (static_cast<float>(row) + 0.5f) * h);
}

// Measures the real cell grid, not boardSize, so an empty board refuses every position. The column
// is tested before it is used as an index.
bool GameScene::isOnBoard(int column, int row) const {
    return column >= 0 && row >= 0 && column < static_cast<int>(cellGrid.size()) &&
           row < static_cast<int>(cellGrid[static_cast<size_t>(column)].size());
}

FruitSprite* GameScene::fruitAt(int column, int row) const {
    if (!isOnBoard(column, row) || static_cast<size_t>(column) >= fruitGrid.size() ||
        static_cast<size_t>(row) >= fruitGrid[static_cast<size_t>(column)].size()) {
        return nullptr;
    }
    return fruitGrid[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

CellSprite* GameScene::cellAt(int column, int row) const {
    return isOnBoard(column, row) ? cellGrid[static_cast<size_t>(column)][static_cast<size_t>(row)] : nullptr;
}
