/*
 * Holds the one shared hook table, built on first use.
 */
#include "gameplay/GameSceneHooks.h"

GameSceneHooks& GameSceneHooks::get() {
    static GameSceneHooks hooks;
    return hooks;
}

void GameSceneHooks::clear() {
    *this = GameSceneHooks();
}
