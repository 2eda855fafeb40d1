// Board events read from a level scene's state between frames, one text line each: moves
// made, task counts, the score, stars, moves left, the level's end, bonus time and the result.
// It adds no hook to the game: it compares what it saw last with what the scene holds now.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec2.h"

class GameScene;

namespace leveldriver {

class BoardEvents {
public:
    // Starts from the scene as it stands (nothing is reported for the start).
    explicit BoardEvents(const GameScene& scene);
    // The lines of what changed since the last call.
    std::vector<std::string> poll(const GameScene& scene);
    // A move has settled since it was made (for printing the board after each move).
    bool moveSettled(const GameScene& scene);
    // A move reported by whoever made it; it is then not reported again from the scene.
    void moveMade();

private:
    void take(const GameScene& scene);

    int swapFruitsMoving_ = 0;
    std::vector<int> progress_;
    int score_ = 0;
    int stars_ = 0;
    int movesLeft_ = 0;
    bool levelOver_ = false;
    bool bonusStarted_ = false;
    int resultShown_ = 0;
    bool moveInFlight_ = false;
    bool moveReported_ = false;
};

}  // namespace leveldriver
