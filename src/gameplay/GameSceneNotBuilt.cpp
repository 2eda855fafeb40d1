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


bool GameScene::clearMap() {
    notBuilt("clearMap");
    return false;
}
void GameScene::bonusEndGame() {
    notBuilt("bonusEndGame");
}
void GameScene::showWinResult() {
    notBuilt("showWinResult");
}
void GameScene::showLoseResult() {
    notBuilt("showLoseResult");
}
void GameScene::showLoseResultKeepTarget() {
    notBuilt("showLoseResultKeepTarget");
}
void GameScene::onWinToMap() {
    notBuilt("onWinToMap");
}
void GameScene::onWinNext() {
    notBuilt("onWinNext");
}
void GameScene::onWinReplay() {
    notBuilt("onWinReplay");
}
void GameScene::onLoseToMap() {
    notBuilt("onLoseToMap");
}
void GameScene::onLoseToMap2() {
    notBuilt("onLoseToMap2");
}
void GameScene::onLoseRetry() {
    notBuilt("onLoseRetry");
}
void GameScene::onLoseRetry2() {
    notBuilt("onLoseRetry2");
}
std::vector<engine::Vec2> GameScene::getVecRandom(engine::Vec2, int, int, bool, bool) {
    notBuilt("getVecRandom");
    return {};
}
void GameScene::showBee() {
    notBuilt("showBee");
}
void GameScene::leaveBee() {
    notBuilt("leaveBee");
}
void GameScene::showRabbit(engine::Vec2) {
    notBuilt("showRabbit");
}
void GameScene::clearDirty(engine::Vec2) {
    notBuilt("clearDirty");
}
void GameScene::refreshTomato() {
    notBuilt("refreshTomato");
}
void GameScene::updateEmo(float) {
    notBuilt("updateEmo");
}
void GameScene::doSuportItem(engine::Vec2, int) {
    notBuilt("doSuportItem");
}
void GameScene::onBoosterSlotTouched(int, engine::Label*) {
    notBuilt("onBoosterSlotTouched");
}
void GameScene::onBoosterConfirm() {
    notBuilt("onBoosterConfirm");
}
void GameScene::closeItemPanel() {
    notBuilt("closeItemPanel");
}
void GameScene::onItemBought(engine::Label*, int) {
    notBuilt("onItemBought");
}
void GameScene::refreshItemCount(engine::Label*, int) {
    notBuilt("refreshItemCount");
}
