// Temporary bodies of the level-scene members that are not built yet: each writes one log line
// naming itself and gives the neutral answer, so the scene runs end to end while they are
// missing. A member leaves this file when its real body is written.
#include <functional>
#include <vector>

#include "engine/base/Log.h"
#include "gameplay/GameScene.h"

namespace {
void notBuilt(const char* member) {
    engine::log("not built yet: %s", member);
}
}  // namespace


void GameScene::updateGame(float) {
    notBuilt("updateGame");
}
void GameScene::startCurtain() {
    notBuilt("startCurtain");
}
EffectSprite* GameScene::createEffect(engine::Vec2, engine::Vec2, int, int, int, engine::Node*, engine::Node*) {
    notBuilt("createEffect");
    return nullptr;
}
void GameScene::doTask(int, int, CellSprite*, bool) {
    notBuilt("doTask");
}
int GameScene::checkTask(int, int) const {
    notBuilt("checkTask");
    return -1;
}
bool GameScene::checkComplete() const {
    notBuilt("checkComplete");
    return false;
}
int GameScene::getQuantityByID(int) const {
    notBuilt("getQuantityByID");
    return 0;
}
void GameScene::addScore(int) {
    notBuilt("addScore");
}
void GameScene::addStarScore(int) {
    notBuilt("addStarScore");
}
