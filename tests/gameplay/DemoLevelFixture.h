// A demo level set up by the level driver inside the engine fixture, for checks that shape the
// board by hand (flags, kinds and levels of the fruits the level dealt) and call the scene's
// members directly. The log capture is the engine fixture's own, so a busy count given back
// twice or a member left unbuilt fails the test.
#pragma once

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "gameplay/FruitSprite.h"
#include "gameplay/GameScene.h"
#include "support/engine/EngineFixture.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSupport.h"
#include "level_driver/LevelDriver.h"

namespace gameplaytest {

inline std::string demoData() {
    const char* data = std::getenv("GAME_TEST_DATA");
    return data ? data : "";
}

class DemoLevelTest : public testsupport::EngineFixture {
protected:
    GameScene* startLevel(int level, std::array<int, 5> stock = {}) {
        leveldriver::DriverOptions options;
        options.level = level;
        options.dataDir = demoData();
        options.boosterStock = stock;
        scene_ = driver_.start(options);
        return scene_;
    }

    void TearDown() override {
        if (driver_.scene()) driver_.stop(nullptr);
        scene_ = nullptr;
        EXPECT_FALSE(logs().contains("busy counter below zero"));
        for (const std::string& line : logs().lines()) {
            EXPECT_NE(line.rfind("not built yet:", 0), 0u) << line;
        }
        WPoolManager::getInstance()->resetForTests();
        WSupport::clearTextureChecksForTesting();
        testsupport::EngineFixture::TearDown();
    }

    // Every fruit on the board.
    void forEachFruit(const std::function<void(FruitSprite&, int, int)>& fn) {
        for (int c = 0; c < scene_->columns(); ++c) {
            for (int r = 0; r < scene_->rows(); ++r) {
                if (FruitSprite* fruit = scene_->fruitAt(c, r)) fn(*fruit, c, r);
            }
        }
    }

    // A board at rest: every fruit plain (level 1, clean, not held), nothing moving, input ready.
    void settleBoard() {
        forEachFruit([](FruitSprite& fruit, int, int) {
            fruit.setMoving(false);
            fruit.setEffect(false);
            fruit.setStack(false);
            if (fruit.getLevel() != 1) fruit.setLevel(1, false);
        });
        scene_->boardMoving = false;
        scene_->boardDirty = false;
        scene_->boardFalling = false;
        scene_->delayTime = 0.0f;
        scene_->inputReady = true;
    }

    int soundCount(const std::string& name) const {
        int n = 0;
        for (const auto& entry : engine::audio::AudioLog::getInstance()->entries()) n += entry.name == name ? 1 : 0;
        return n;
    }

    // Index of the first recorded hook call starting with `prefix`, -1 when none.
    int callIndex(const std::string& prefix) const {
        const leveldriver::CallLog& calls = driver_.calls();
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        }
        return -1;
    }

    int callCount(const std::string& prefix) const {
        int n = 0;
        for (const std::string& call : driver_.calls()) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    leveldriver::LevelDriver driver_;
    GameScene* scene_ = nullptr;
};

}  // namespace gameplaytest
