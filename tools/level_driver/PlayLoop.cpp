/*
 * Drives a level scene frame by frame: `step` offers a move when `acceptsSwipe` allows one,
 * advances the director by one frame, then judges the outcome from the scene's counters.
 * `makeMove` picks the move and `touchCell` turns it into view touches, so input runs before the
 * frame that reacts to it. Once the state leaves `Playing` it stays there.
 */
#include "level_driver/PlayLoop.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "gameplay/GameScene.h"

namespace leveldriver {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
// Well past the 50 points a drag needs, within one cell.
constexpr float DRAG = 60.0f;

std::string cellText(engine::Vec2 cell) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d)", static_cast<int>(cell.x), static_cast<int>(cell.y));
    return text;
}

}  // namespace

std::string describeMove(const PlayMove& move) {
    if (move.tomatoTouches) return cellText(move.from) + " touched twice";
    return cellText(move.from) + "->" + cellText(move.to);
}

PlayLoop::PlayLoop(GameScene& scene, PlayLoopOptions options) : scene_(scene), options_(options) {
    // Start from the scene's own count, so the first frame isn't mistaken for a spent move.
    lastMovesLeft_ = scene_.movesLeft;
}

bool PlayLoop::acceptsSwipe(const GameScene& scene) {
    return !scene.boardMoving && scene.getBusyCount() == 0 && scene.delayTime <= 0.0f && scene.movesLeft >= 1 &&
           !scene.levelOver && scene.inputReady && scene.coverEffectsRunning == 0.0f;
}

void PlayLoop::touchCell(int column, int row, engine::Vec2 dragBy) {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getGLView();
    if (!view || !scene_.boardNode) return;
    const engine::Vec2 world = scene_.boardNode->toWorldSpace(scene_.positionOfCell(column, row));
    const engine::Vec2 start = director->glToView(world);
    // Ids cycle through 0 to 7, so the two touches of a double touch carry different ids.
    const int id = touchId_++ % 8;
    view->touchesBegan({engine::ViewTouch{id, start.x, start.y}});
    if (dragBy != engine::Vec2::ZERO) {
        const engine::Vec2 end = director->glToView(world + dragBy);
        view->touchesMoved({engine::ViewTouch{id, end.x, end.y}});
        view->touchesEnded({engine::ViewTouch{id, end.x, end.y}});
    } else {
        view->touchesEnded({engine::ViewTouch{id, start.x, start.y}});
    }
}

bool PlayLoop::makeMove() {
    PlayMove move;
    const int step = scene_.guideStep;
    // Only guide steps 0 and 1 have a swap here; with fewer than two cells listed, the hint search
    // decides instead.
    if (scene_.guideShown && step >= 0 && step < 2 && scene_.guideSwap[static_cast<size_t>(step)].size() >= 2) {
        const std::vector<engine::Vec2>& swap = scene_.guideSwap[static_cast<size_t>(step)];
        move.from = swap[0];
        move.to = swap[1];
        move.tomatoTouches = swap[0] == swap[1];
    } else {
        const HintMove hint = scene_.searchHint();
        if (!hint.found) return false;
        move.from = hint.from;
        move.to = hint.to;
    }
    const int column = static_cast<int>(move.from.x);
    const int row = static_cast<int>(move.from.y);
    if (!scene_.isOnBoard(column, row)) return false;
    if (move.tomatoTouches) {
        touchCell(column, row, engine::Vec2::ZERO);
        touchCell(column, row, engine::Vec2::ZERO);
    } else if (options_.directSwaps) {
        scene_.swapPosition(move.from, move.to);
    } else {
        // Screen y grows upwards while rows grow downwards.
        const engine::Vec2 drag((move.to.x - move.from.x) * DRAG, (move.from.y - move.to.y) * DRAG);
        touchCell(column, row, drag);
    }
    // This records the attempt; whether it cost a move shows only later in `movesLeft`.
    moves_.push_back(move);
    if (options_.onMove) options_.onMove(move);
    return true;
}

PlayLoop::State PlayLoop::step() {
    if (state_ != State::Playing) return state_;
    if (acceptsSwipe(scene_)) makeMove();
    engine::Director::getInstance()->step(FRAME);
    ++frames_;
    // The negative check latches the first value, so later changes to `movesLeft` don't alter it.
    if (scene_.levelOver && movesLeftAtEnd_ < 0) movesLeftAtEnd_ = scene_.movesLeft;
    // Any change, up or down, restarts the idle count.
    if (scene_.movesLeft != lastMovesLeft_) {
        lastMovesLeft_ = scene_.movesLeft;
        lastSpentFrame_ = frames_;
    }
    // Tested before the caps, so a result on the very last allowed frame still counts as a result.
    if (scene_.resultShown != 0) {
        state_ = State::ResultRequested;
    } else if (frames_ >= options_.frameCap ||
               (!scene_.levelOver && frames_ - lastSpentFrame_ >= options_.idleFrameCap)) {
        state_ = State::Stuck;
    }
    return state_;
}

}  // namespace leveldriver
