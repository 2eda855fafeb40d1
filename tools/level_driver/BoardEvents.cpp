/*
 * Turns changes on the game board into text lines by comparing the scene with a snapshot of its
 * last state. The constructor takes the first snapshot, and each poll reports the differences and
 * takes the next, so a change that comes and goes between two polls is not seen. A separate flag
 * follows a move from its start until moveSettled finds the board ready for another swipe.
 */
#include "level_driver/BoardEvents.h"

#include <cstdio>

#include "gameplay/FruitSprite.h"
#include "gameplay/GameScene.h"
#include "level_driver/PlayLoop.h"

namespace leveldriver {

BoardEvents::BoardEvents(const GameScene& scene) {
    take(scene);
}

void BoardEvents::take(const GameScene& scene) {
    swapFruitsMoving_ = scene.swapFruitsMoving;
    progress_.clear();
    // A null task still gets a slot, so indexes here match those in scene.tasks.
    for (const auto& task : scene.tasks) progress_.push_back(task ? task->progress : 0);
    score_ = scene.score;
    stars_ = scene.starsEarned;
    movesLeft_ = scene.movesLeft;
    levelOver_ = scene.levelOver;
    bonusStarted_ = scene.bonusStarted;
    resultShown_ = scene.resultShown;
}

std::vector<std::string> BoardEvents::poll(const GameScene& scene) {
    std::vector<std::string> lines;
    char text[160];
    // A swap under way shows as two fruits that carry each other's picture.
    if (scene.swapFruitsMoving > 0 && swapFruitsMoving_ <= 0 && !moveReported_) {
        std::vector<engine::Vec2> swapped;
        for (int r = 0; r < scene.rows(); ++r) {
            for (int c = 0; c < scene.columns(); ++c) {
                const FruitSprite* fruit = scene.fruitAt(c, r);
                if (fruit && fruit->getFakeBody()) swapped.emplace_back(static_cast<float>(c), static_cast<float>(r));
            }
        }
        // The scan runs row by row, so "from" is the fruit found first, not necessarily the one
        // dragged: (2,3) and (2,4) always give from (2,3).
        if (swapped.size() == 2) {
            PlayMove move;
            move.from = swapped[0];
            move.to = swapped[1];
            lines.push_back("move " + describeMove(move));
            moveInFlight_ = true;
        }
    }
    for (size_t i = 0; i < scene.tasks.size(); ++i) {
        const auto& task = scene.tasks[i];
        if (!task || task->kind <= 1) continue;
        if (i >= progress_.size() || task->progress != progress_[i]) {
            std::snprintf(text, sizeof text, "task %zu kind %d type %d: %d/%d", i, task->kind, task->type,
                          task->progress, task->quantity);
            lines.push_back(text);
        }
    }
    if (scene.score != score_) lines.push_back("score " + std::to_string(scene.score));
    if (scene.starsEarned > stars_) lines.push_back("star " + std::to_string(scene.starsEarned));
    if (scene.movesLeft != movesLeft_) {
        lines.push_back("moves left " + std::to_string(scene.movesLeft));
        // Also catches a move whose swap was not seen between polls.
        moveInFlight_ = true;
    }
    if (scene.levelOver && !levelOver_) lines.push_back("level over");
    if (scene.bonusStarted && !bonusStarted_) lines.push_back("bonus time");
    if (scene.resultShown != 0 && resultShown_ == 0) {
        std::snprintf(text, sizeof text, "result %s score %d stars %d", scene.checkComplete() ? "won" : "lost",
                      scene.resultScore / 4, scene.starsEarned);
        lines.push_back(text);
    }
    // Must follow all the comparisons, which need the old snapshot.
    take(scene);
    moveReported_ = false;
    return lines;
}

// Call this when the caller has reported the move itself; the next poll then leaves out its "move"
// line.
void BoardEvents::moveMade() {
    moveReported_ = true;
    moveInFlight_ = true;
}

// Returns true once per move, because success clears the flag.
bool BoardEvents::moveSettled(const GameScene& scene) {
    if (!moveInFlight_ || !PlayLoop::acceptsSwipe(scene)) return false;
    moveInFlight_ = false;
    return true;
}

}  // namespace leveldriver
