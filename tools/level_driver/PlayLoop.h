// Plays a running level scene to its end the way a player that trusts the game's own hint
// would: between frames, whenever the board takes a swipe, it makes the move the scene's move
// search finds (or the swap a tutorial guide asks for). It works on any attached level scene,
// also one the game itself opened.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

class GameScene;

namespace leveldriver {

// One move made: a drag from `from` to `to`, or two touches on the tomato at `from`.
struct PlayMove {
    engine::Vec2 from;
    engine::Vec2 to;
    bool tomatoTouches = false;

    bool operator==(const PlayMove& other) const {
        return from == other.from && to == other.to && tomatoTouches == other.tomatoTouches;
    }
};

// "(c,r)->(c,r)" or "(c,r) touched twice".
std::string describeMove(const PlayMove& move);

struct PlayLoopOptions {
    // Frames of 1/60 s before the play counts as stuck (20 minutes of game time).
    int frameCap = 20 * 60 * 60;
    // Game time without a move spent, while the level is not over, before the play counts as stuck.
    int idleFrameCap = 120 * 60;
    // Moves through `swapPosition` instead of touches on the view.
    bool directSwaps = false;
    // Told of each move as it is made.
    std::function<void(const PlayMove&)> onMove;
};

class PlayLoop {
public:
    enum class State { Playing, ResultRequested, Stuck };

    PlayLoop(GameScene& scene, PlayLoopOptions options);

    // One move when the board takes one, then one frame. Returns the state after it.
    State step();
    State state() const { return state_; }
    int frames() const { return frames_; }
    const std::vector<PlayMove>& moves() const { return moves_; }
    // Moves left at the frame the level was marked over (-1 while it is not).
    int movesLeftAtEnd() const { return movesLeftAtEnd_; }
    // The board takes a swipe now: the drag guard of the scene's own input.
    static bool acceptsSwipe(const GameScene& scene);

private:
    bool makeMove();
    void touchCell(int column, int row, engine::Vec2 dragBy);

    GameScene& scene_;
    PlayLoopOptions options_;
    State state_ = State::Playing;
    int frames_ = 0;
    int lastSpentFrame_ = 0;
    int lastMovesLeft_ = 0;
    int movesLeftAtEnd_ = -1;
    int touchId_ = 0;
    std::vector<PlayMove> moves_;
};

}  // namespace leveldriver
