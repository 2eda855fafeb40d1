// The phases of the level's per-frame update, in the order GameScene::updateGame runs them.
// Each works on the scene's board model; none keeps state of its own between frames.
#pragma once

#include "engine/base/RefVector.h"
#include "engine/math/Vec2.h"

class EffectSprite;
class GameScene;

namespace frame_phases {

// First half (GameSceneFrameFirst.cpp).
void runCurtain(GameScene& scene, float dt);
void advanceStampAndWaves(GameScene& scene, float dt);
void freeSpentEffects(GameScene& scene);
void moveTravellingEffects(GameScene& scene, float dt);
void updateCells(GameScene& scene, float dt);

// Second half (GameSceneFrameSecond.cpp).
void runDestroyQueue(GameScene& scene);
void popStarsAndSettleTimer(GameScene& scene, float dt);
// The match check and gravity; returns what the turn end reads as "found": 0 when the match
// check ran and found nothing, 1 otherwise.
int settle(GameScene& scene);
void setDrawOrder(GameScene& scene);
void endTurn(GameScene& scene, float dt, int found);
void countDownDelay(GameScene& scene, float dt);

// Refills `into` with the entries of `from`, keeping its storage (no allocation once it has
// grown to the largest list seen).
void snapshot(const engine::RefVector<EffectSprite>& from, engine::RefVector<EffectSprite>& into);

// `point` moved by `step` towards `target`.
engine::Vec2 stepTowards(engine::Vec2 point, engine::Vec2 target, float step);

}  // namespace frame_phases
