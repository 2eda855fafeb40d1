/*
 * Builds level scenes in a level world and plays them through real touches. A build removes the
 * old scene, sets the play target and level source, and only then asks the world for a scene,
 * which is attached if wanted. The fixture holds one scene at a time in scene_; the cell, swipe
 * and board helpers work on that scene.
 */
#include "support/gameplay/GameplayFixture.h"

#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "gameplay/BoardDump.h"
#include "gameplay/LevelSource.h"
#include "state/DatabaseController.h"
#include "support/engine/TouchDriver.h"

void GameplayFixture::SetUp() {
    EngineFixture::SetUp();
    ASSERT_TRUE(world_.begin(worldOptions())) << "the level world could not be set up";
}

void GameplayFixture::TearDown() {
    // Both readings come before removeScene drops the scene and the engine tear-down drops the
    // log. The log covers the whole test, including scenes replaced earlier; the count is read
    // from the last scene.
    const bool refused = logs().contains(GameScene::BUSY_BELOW_ZERO);
    const int refusals = scene_ ? scene_->getBusyRefusals() : 0;
    removeScene();
    world_.end();
    EngineFixture::TearDown();
    EXPECT_FALSE(refused) << "the busy counter was taken below zero";
    EXPECT_EQ(refusals, 0) << "the busy counter was taken below zero";
}

GameScene* GameplayFixture::buildLevel(const leveldriver::TextGridLevel& level, bool attach) {
    removeScene();
    DatabaseController::getInstance()->setPlayTarget(level.getLevelNumber());
    if (!level.install()) {
        ADD_FAILURE() << "text grid: " << level.error();
        return nullptr;
    }
    scene_ = world_.buildScene();
    if (scene_ && attach) attachScene();
    return scene_.get();
}

GameScene* GameplayFixture::buildDemoLevel(int number, bool attach) {
    removeScene();
    // Drops a text grid installed by an earlier build, which would otherwise still be the level
    // source.
    LevelSource::install(nullptr);
    DatabaseController::getInstance()->setPlayTarget(number);
    scene_ = world_.buildScene();
    if (scene_ && attach) attachScene();
    return scene_.get();
}

void GameplayFixture::attachScene() {
    // A scene that already has a parent is left alone, so calling this after an attached build
    // does nothing.
    if (scene_ && scene_->getParent() == nullptr) world_.attach(scene_.get());
}

void GameplayFixture::removeScene() {
    if (!scene_) return;
    // The world takes the scene off while the fixture still holds its reference.
    world_.remove(scene_.get());
    scene_.reset();
}

bool GameplayFixture::runUntilIdle(double maxSeconds) {
    if (!scene_) {
        ADD_FAILURE() << "runUntilIdle without a scene";
        return false;
    }
    GameScene* level = scene_.get();
    // The limit is real time here, not frame time.
    return testsupport::runUntil([level] { return leveldriver::isBoardIdle(*level); }, maxSeconds);
}

engine::Vec2 GameplayFixture::worldPointOfCell(int column, int row) const {
    if (!scene_ || scene_->boardNode == nullptr) return engine::Vec2();
    return scene_->boardNode->toWorldSpace(scene_->positionOfCell(column, row));
}

void GameplayFixture::swipe(int column, int row, SwipeDirection direction) {
    const engine::Vec2 from = worldPointOfCell(column, row);
    // One cell of travel, so cells 120 wide at a scaleCenter of 0.5 give 60 points. Vertical
    // swipes use the width too.
    const float step = scene_ ? scene_->cellSize.width * scene_->scaleCenter : 100.0f;
    engine::Vec2 to = from;
    switch (direction) {
        case SwipeDirection::Left: to.x -= step; break;
        case SwipeDirection::Right: to.x += step; break;
        case SwipeDirection::Up: to.y += step; break;
        case SwipeDirection::Down: to.y -= step; break;
    }
    testsupport::TouchDriver().drag(from, to, 4);
}

void GameplayFixture::tapCell(int column, int row) {
    testsupport::TouchDriver().tap(worldPointOfCell(column, row));
}

std::string GameplayFixture::board() const { return scene_ ? dumpBoard(*scene_) : std::string(); }

void GameplayFixture::setVisibleSize(float width, float height) {
    engine::GLView* view = engine::Director::getInstance()->getGLView();
    view->setFrameSize(width, height);
    // Equal frame and design sizes keep one design point equal to one pixel.
    view->setDesignResolution(width, height);
}

std::string gridOf(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* row : rows) {
        out += row;
        out += "\n";
    }
    return out;
}
