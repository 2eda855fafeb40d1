// A level-scene fixture for the board rules (matching, input, refill, merging) checked on their
// own: the scene's frame loop and emote timer are held, so nothing but the operation under test
// changes the board, and the board starts at rest as the frame loop would leave it.
#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "gameplay/GameScene.h"
#include "support/gameplay/GameplayFixture.h"

class BoardRulesFixture : public GameplayFixture {
protected:
    // Builds `grid` with `record` (the text grid's default when not given), attached, with
    // its timers held and every fruit at rest on its cell, stamped with the current frame.
    GameScene* buildRules(const std::string& grid,
                          const StructInformationGamePlay& record = leveldriver::TextGridLevel::defaultRecord()) {
        GameScene* scene = buildLevel(leveldriver::TextGridLevel(grid).record(record));
        if (!scene) return nullptr;
        scene->unschedule(GameScene::UPDATE_GAME_KEY);
        scene->unschedule(GameScene::UPDATE_EMO_KEY);
        settle(*scene);
        return scene;
    }

    // Every fruit at rest on its cell with the current stamp, no wait pending, input ready.
    static void settle(GameScene& scene) {
        for (int c = 0; c < scene.columns(); ++c) {
            for (int r = 0; r < scene.rows(); ++r) {
                FruitSprite* fruit = scene.fruitAt(c, r);
                if (!fruit) continue;
                fruit->setMoving(false);
                fruit->setSpeed(0);
                fruit->setPosition(scene.positionOfCell(c, r));
                if (FruitSprite* body = fruit->getBody()) body->setPosition(fruit->getPosition());
                fruit->setIndexCheck(scene.frameStamp);
            }
        }
        scene.delayTime = 0;
        scene.inputReady = true;
    }

    FruitSprite* fruit(int column, int row) const { return levelScene()->fruitAt(column, row); }

    // Empties a board position as a destroyed fruit leaves it.
    void clearCell(int column, int row) {
        GameScene* scene = levelScene();
        FruitSprite* f = scene->fruitAt(column, row);
        if (!f) return;
        f->destroy();
        scene->deadFruits.push_back(f);
        scene->fruitGrid[column][row] = nullptr;
    }
};

inline engine::Vec2 cellOf(int column, int row) { return engine::Vec2(static_cast<float>(column), static_cast<float>(row)); }
