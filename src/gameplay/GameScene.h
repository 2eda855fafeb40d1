// The screen of one level and its board model: two grids of board objects indexed by
// [column][row] (row 0 at the top), the busy counter and the wait that gate input and the end
// of each turn, and the lists of pieces in flight. Its members are defined by concern in the
// GameScene*.cpp files beside this header.
//
// Board conventions every concern relies on:
// - The centre of column c, row r is at x = -(columns * w) / 2 + (c + 0.5) * w and
//   y = (rows * h) / 2 - (r + 0.5) * h on `boardNode` (w, h from `cellSize`).
// - Fruits fall towards larger rows; new fruits enter above row 0.
// - Board-wide sweeps visit rows from the bottom (rows - 1) up to 0 and, within a row, the
//   columns from the right-most to 0; where a sweep settles a tie, this order decides.
// - `busyCount` changes only through holdBusy() and releaseBusy(); input and the turn end wait
//   while it is above 0 or `delayTime` is above 0.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "gameplay/CellSprite.h"
#include "gameplay/EffectSprite.h"
#include "gameplay/FruitSprite.h"
#include "gameplay/GameSceneTypes.h"
#include "state/TaskGame.h"
#include "toolkit/WScene.h"

namespace engine {
class Action;
class ColorLayer;
class Event;
class Label;
class TmxMap;
class Touch;
}  // namespace engine
class WButtonSprite;
class WNodeCutted;
class WProgressTimer;
class WSprite;
struct StructInformationGamePlay;

class GameScene : public WScene {
public:
    // Keys of the scene's two timers.
    static const char* const UPDATE_GAME_KEY;
    static const char* const UPDATE_EMO_KEY;
    // Log line of a release with no busy count held.
    static const char* const BUSY_BELOW_ZERO;

    // ---- Set-up and lifecycle (GameScene.cpp, GameSceneHud.cpp) ----
    // Constructor, then initScene(); autoreleased.
    static GameScene* scene();
    GameScene();
    ~GameScene() override;
    void onExit() override;
    void initScene();
    // Not recursive: the scene, its direct children, `effectsToFree` and the direct children
    // of `boardNode`.
    void pauseGame();
    void resumeGame();
    void onPauseButton();
    void onPauseBoxResume();
    void onPauseBoxQuit();
    void unlockNewFruit();
    // Keeps the larger of the pending wait and t.
    void delay(float t);
    float getDelayTime() const;
    void holdBusy();
    // Below zero it stays at 0, logs BUSY_BELOW_ZERO and counts the refusal.
    void releaseBusy();
    int getBusyCount() const { return busyCount; }
    int getBusyRefusals() const { return busyRefusals_; }
    // Every fruit of the board enabled or disabled (pause, resume and the guide).
    void enableBoardFruits(bool enabled);
    // The box of task `taskIndex` counted over all tasks; null for a star task or none.
    engine::Node* getTaskBox(int taskIndex) const;
    // The centre of (column, row) on `boardNode`.
    engine::Vec2 positionOfCell(int column, int row) const;
    int columns() const { return static_cast<int>(boardSize.width); }
    int rows() const { return static_cast<int>(boardSize.height); }
    bool isOnBoard(int column, int row) const;
    // Grid reads that give null outside the board.
    FruitSprite* fruitAt(int column, int row) const;
    CellSprite* cellAt(int column, int row) const;

    // ---- Board building (GameSceneBoard.cpp, GameSceneWalls.cpp) ----
    void createMap(int levelIndex, engine::Vec2 origin);
    FruitSprite* obtainFruit(int code);
    CellSprite* addEffectForFruit(int coverId, FruitSprite* fruit);
    void resetMap(int levelIndex);
    void changeSideMap(bool sideways);

    // ---- Hit reactions (GameSceneHits.cpp) ----
    // What a map overlay's hit reaction captures at build time.
    struct MapOverlayHit {
        CellSprite* cell = nullptr;
        CellSprite* overlay = nullptr;
        int type = 0;
        int initialLevel = 0;
        int column = 0;
        int row = 0;
        int gid = 0;
    };
    void hitMapOverlay(const MapOverlayHit& hit, int kind);
    void hitFruitCover(FruitSprite* fruit, CellSprite* cover, int kind);
    // Destroy-frame counts: map overlays by picture id (2 to 7), fruit covers by cover id
    // (1 to 4); 0 for any id outside the table.
    static int destroyFramesOfMapEffect(int id);
    static int destroyFramesOfFruitCover(int coverId);

    // ---- Board patterns and effect sources (GameScenePatterns.cpp) ----
    std::vector<engine::Vec2> getCellAround(engine::Vec2 cell, int radius, bool fruitsOnly) const;
    std::vector<engine::Vec2> getVecCellAround(engine::Vec2 cell, int radius) const;
    std::vector<engine::Vec2> getCellByQuantity(engine::Vec2 cell, engine::Vec2 axes, int quantity) const;
    std::vector<engine::Vec2> getVecNearBy(engine::Vec2 cell) const;
    // A zero step gives null at once.
    FruitSprite* checkMoveSmart(engine::Vec2 from, engine::Vec2 step, int kind, bool mark, int level);
    EffectSprite* obtainEffect(int kind);
    WSprite* obtainEffectGame(int type);
    // The frame-animation player. A sprite without a parent gets its sequence from the action
    // manager, unpaused, and plays once whatever `loop` and `repeat` say; the sprite always
    // gets z 1000 and `position`, also when it has a parent. `after` is held until it has run
    // or the sprite's actions end.
    WSprite* showEffect(std::string frameFormat, int firstFrame, int lastFrame, float frameDelay,
                        engine::Vec2 position, std::function<void()> onEnd, engine::Action* after,
                        bool release, WSprite* sprite, bool loop, int repeat);

    // ---- Match detection and move search (GameSceneMatch.cpp) ----
    RunList getRelative(int column, int row, bool strict);
    BoardCopy getMapInfo() const;
    RunList getRelativeInMap(int column, int row, const BoardCopy& board) const;
    int getLevel(const RunList& runs) const;
    int getScore(const RunList& runs) const;
    std::vector<engine::Vec2> getVecDestroy(const RunList& runs, bool acceptBusy);
    engine::Vec2 getBestLevelInVector(const std::vector<engine::Vec2>& positions) const;
    bool checkAllMap();
    int findGroupMap();
    std::vector<engine::Vec2> getGroupMap();
    HintMove searchHint();
    void findWay(bool showHint);
    void changeMap();
    void clearSuggest();

    // ---- Swipe input, swap and guide (GameSceneInput.cpp) ----
    bool onTouchBegans(engine::Touch* touch, engine::Event* event);
    void onTouchMoveds(engine::Touch* touch, engine::Event* event);
    void onTouchEndeds(engine::Touch* touch, engine::Event* event);
    void onCellTouched(CellSprite* cell, int column, int row);
    void swapPosition(engine::Vec2 from, engine::Vec2 to);
    void focusMap(std::vector<engine::Vec2> focus);
    void showMapTomato(engine::Vec2 cell);

    // ---- Gravity and refill (GameSceneRefill.cpp) ----
    bool resortMap();
    FruitSprite* findFruitOnCol(int column, int row, int mode, bool diagonal);
    bool findWayforFruit(engine::Vec2 cell);
    bool checkWayForFruit(int column, int row);
    CellSprite* getHole(engine::Vec2 cell, int which) const;

    // ---- Merging (GameSceneMerge.cpp) ----
    void mixFruit(engine::Vec2 origin, std::vector<engine::Vec2> cells, int shapeLevel);
    void showEffectDestroy(FruitSprite* fruit, engine::Vec2 position, std::function<void()> onEnd);

    // ---- Frame loop (GameSceneFrameFirst.cpp, GameSceneFrameSecond.cpp) ----
    void updateGame(float dt);
    // The board curtain; the caller holds a busy count first.
    void startCurtain();

    // ---- Special effects (GameSceneEffects.cpp) ----
    EffectSprite* createEffect(engine::Vec2 cell, engine::Vec2 direction, int level, int kind, int step,
                               engine::Node* fruit, engine::Node* parent);

    // ---- Tasks, score and stars (GameSceneTasks.cpp) ----
    void doTask(int kind, int value, CellSprite* piece, bool animate);
    int checkTask(int kind, int value) const;
    bool checkComplete() const;
    int getQuantityByID(int id) const;
    void addScore(int points);
    void addStarScore(int value);

    // ---- End of level (GameSceneEndOfLevel.cpp) ----
    bool clearMap();
    void bonusEndGame();
    void showWinResult();
    void showLoseResult();
    void showLoseResultKeepTarget();
    void onWinToMap();
    void onWinNext();
    void onWinReplay();
    void onLoseToMap();
    void onLoseToMap2();
    void onLoseRetry();
    void onLoseRetry2();

    // ---- Creatures and hazards (GameSceneCreatures.cpp) ----
    std::vector<engine::Vec2> getVecRandom(engine::Vec2 centre, int count, int kind, bool fruitsOnly,
                                           bool skipBlocked);
    void showBee();
    void leaveBee();
    void showRabbit(engine::Vec2 cell);
    void clearDirty(engine::Vec2 tapCell);
    void refreshTomato();
    void updateEmo(float dt);

    // ---- Boosters (GameSceneBoosters.cpp) ----
    void doSuportItem(engine::Vec2 cell, int item);
    void onBoosterSlotTouched(int slot, engine::Label* countLabel);
    void onBoosterConfirm();
    void closeItemPanel();
    void onItemBought(engine::Label* countLabel, int slot);
    void refreshItemCount(engine::Label* countLabel, int slot);

    // ---- The board model ----
    engine::Node* guideLayer = nullptr;
    engine::Node* boardNode = nullptr;
    engine::Node* boosterPanel = nullptr;
    WSprite* boosterMarker = nullptr;
    std::vector<std::vector<FruitSprite*>> fruitGrid;
    std::vector<std::vector<CellSprite*>> cellGrid;
    CellSprite* touchedCell = nullptr;
    CellSprite* rabbit = nullptr;
    CellSprite* bee = nullptr;
    WSprite* taskBar = nullptr;
    WSprite* guideHand = nullptr;
    WSprite* touchMark = nullptr;
    engine::Vec2 touchStart;
    std::vector<engine::Vec2> swapCells;
    std::uint8_t frameStamp = 0;
    std::uint8_t roundStamp = 0;
    int swapFruitsMoving = 0;
    bool roundCounted = false;
    float coverEffectsRunning = 0.0f;
    int levelIndex = 0;
    int resultScore = 0;
    int sideFlag = 0;
    int targetScore = 0;
    int score = 0;
    int movesLeft = 0;
    int starsEarned = 0;
    int taskFlights = 0;
    int guideStep = 0;
    int newUnlockKind = -1;
    int creatureKind = 0;
    float delayTime = 0.0f;
    float starPopTimer = 0.0f;
    float idleTimer = 3.0f;
    float settleTimer = 0.0f;
    float riverWaveTimer = 2.0f;
    float scaleTop = 1.0f;
    float scaleCenter = 1.0f;
    float scaleBottom = 1.0f;
    bool boardSideways = false;
    bool boardStable = true;
    bool boardMoving = false;
    bool boosterBusy = false;
    bool levelOver = false;
    bool hintShown = false;
    bool inputReady = false;
    bool tomatoMapShown = false;
    bool guideShown = false;
    bool bonusStarted = false;
    bool boardFalling = false;
    bool boardDirty = false;
    bool helpMode = false;
    std::uint8_t curtainState = 0;
    WProgressTimer* scoreBar = nullptr;
    engine::RefPtr<engine::TmxMap> levelMap;
    engine::Size boardSize;
    engine::Size cellSize;
    std::vector<int> starPops;
    std::vector<engine::Vec2> fruitStatistics;
    std::vector<CellSprite*> holeEntrances;
    std::vector<CellSprite*> holeExits;
    std::vector<CellSprite*> riverCells;
    engine::RefVector<FruitSprite> destroyQueue;
    engine::RefVector<FruitSprite> deadFruits;
    std::vector<WSprite*> starMarks;
    // Held, so a sprite parked by a screen change is never a dangling entry; an entry whose
    // user object is not the integer it was given is never handed out again.
    engine::RefVector<WSprite> gameEffects;
    engine::RefVector<EffectSprite> activeEffects;
    engine::RefVector<EffectSprite> effectsToFree;
    std::vector<std::unique_ptr<TaskGame>> tasks;
    std::vector<int> spawnKinds;
    std::vector<int> unlockKinds;
    std::vector<int> spawnLimits;
    std::vector<int> dropList;
    std::array<std::vector<engine::Vec2>, 2> guideFocus;
    std::array<std::vector<engine::Vec2>, 2> guideSwap;
    engine::Label* movesLabel = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::ColorLayer* guideDim = nullptr;
    engine::Node* guideStencil = nullptr;
    engine::Node* guideStrokes = nullptr;
    engine::Node* curtain = nullptr;
    int resultShown = 0;
    engine::Node* backgroundBack = nullptr;
    engine::Node* backgroundFront = nullptr;
    WNodeCutted* boardClip = nullptr;
    WNodeCutted* rabbitClip = nullptr;

    // ---- Heads-up parts kept for the concerns that drive them ----
    WButtonSprite* homeButton_ = nullptr;
    WSprite* levelSign_ = nullptr;
    engine::Label* levelNumber_ = nullptr;
    WSprite* scoreBox_ = nullptr;
    WSprite* movesBox_ = nullptr;
    WSprite* starBarFrame_ = nullptr;
    WSprite* starBarCover_ = nullptr;
    WSprite* boosterBar_ = nullptr;
    std::array<WSprite*, 5> boosterSlots_{};
    std::array<engine::Label*, 5> boosterCountLabels_{};
    WButtonSprite* boosterOk_ = nullptr;
    WButtonSprite* boosterCancel_ = nullptr;
    WSprite* boosterBackdrop_ = nullptr;
    WSprite* boosterIcon_ = nullptr;
    WSprite* boosterIconBg_ = nullptr;
    engine::Node* helpRow_ = nullptr;
    // Box of each task by task index (null for star tasks).
    std::vector<engine::Node*> taskBoxes_;
    // Reused every frame to walk `activeEffects` while it changes.
    engine::RefVector<EffectSprite> activeEffectsWalk_;

private:
    // Set-up steps of initScene.
    void readLevelRecord();
    void buildHud(float width, float height, float tallShift);
    void buildTaskBoxes(float tallShift);
    void buildStarMarks();
    void buildHelpRow(float width, float height, float tallShift);
    void buildBoosterPanel(float width, float height);
    void buildBoosterBar(float width, float tallShift);
    void buildBoard(float width);
    void bindInput();
    void showIntro();

    // Board-building steps of createMap.
    void buildCell(int column, int row, int tag, int cellGid);
    void buildMapOverlay(int column, int row, int gid);
    void buildFruit(int column, int row, int gid);
    void buildCovers(int column, int row, int gid);
    void buildWallsFirstPass();
    void buildWallsSecondPass();
    void buildGuideOverlay();
    void pairHoleEnds(CellSprite* end);
    // Logs a value that places nothing once per level and value.
    void logIgnoredGid(const char* layer, int gid);
    // Tile properties of a gid read as integers, 0 when absent or no number.
    int tileInt(int gid, const char* key) const;
    void playDestroyFrames(WSprite* on, const std::string& format, int id, int frames,
                           std::function<void()> onEnd);

    int busyCount = 0;
    int busyRefusals_ = 0;
    std::vector<std::string> loggedGids_;
};
