// The fixture of every level-scene test: the engine fixture's fresh engine, the level world of
// tools/level_driver (demo data, fresh state, filled pools, host stand-in, recording hooks), a
// level built from a text grid through the normal set-up, frames at 1/60 s, touches through the
// GL view, and a tear-down that fails the test when the busy counter was ever taken below zero.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Vec2.h"
#include "gameplay/GameScene.h"
#include "level_driver/GameplayWorld.h"
#include "level_driver/TextGridLevel.h"
#include "support/engine/EngineFixture.h"

enum class SwipeDirection { Left, Right, Up, Down };

class GameplayFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Options of the world this test starts with (override to change them).
    virtual leveldriver::WorldOptions worldOptions() const { return leveldriver::WorldOptions(); }

    // Builds the level scene from `level` through the normal set-up; attached by default, so
    // its timers run. Null (with a test failure) when the grid cannot be read.
    GameScene* buildLevel(const leveldriver::TextGridLevel& level, bool attach = true);
    // Builds a level of the demo level file (play target `number`).
    GameScene* buildDemoLevel(int number, bool attach = true);
    GameScene* scene() const { return scene_.get(); }
    // Takes the scene off as the root node does.
    void removeScene();
    void attachScene();

    // Frames until the board is idle or the result was asked for; fails past the limit.
    bool runUntilIdle(double maxSeconds = 30.0);

    // The world point (GL points) of the centre of a board position.
    engine::Vec2 worldPointOfCell(int column, int row) const;
    void swipe(int column, int row, SwipeDirection direction);
    void tapCell(int column, int row);

    // The board in the dump's notation.
    std::string board() const;
    leveldriver::CallRecorder& recorder() { return world_.recorder(); }
    leveldriver::GameplayWorld& world() { return world_; }
    // The visible area becomes `width` x `height` design points.
    void setVisibleSize(float width, float height);

private:
    leveldriver::GameplayWorld world_;
    engine::RefPtr<GameScene> scene_;
};

// Runs a whole set of text-grid rows joined by newlines (a helper for readable tables).
std::string gridOf(std::initializer_list<const char*> rows);
