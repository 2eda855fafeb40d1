// Temporary bodies of the level-scene members that are not built yet: each writes one log line
// naming itself and gives the neutral answer, so the scene runs end to end while they are
// missing. A member leaves this file when its real body is written.
#include <functional>
#include <vector>

#include "engine/base/Log.h"
#include "gameplay/GameScene.h"

namespace {
// Takes the name of the calling member and passes it as a %s argument, so the name is printed as
// it stands. Being a free function that touches no scene state, it serves const members too.
// Nothing limits how often it writes: a member called once per frame adds one line per frame.
void notBuilt(const char* member) {
    engine::log("not built yet: %s", member);
}
}  // namespace


// The parameters are unnamed because they are ignored: every position gives the same
// value-initialised RunList. getLevel and getScore take such a list and answer 0 without looking
// inside it.
RunList GameScene::getRelative(int, int, bool) {
    notBuilt("getRelative");
    return {};
}
// Reads nothing from the live board, so the returned copy does not describe the fruits lying
// there. getRelativeInMap ignores the copy it is handed, so the two can be called in a row.
BoardCopy GameScene::getMapInfo() const {
    notBuilt("getMapInfo");
    return {};
}
RunList GameScene::getRelativeInMap(int, int, const BoardCopy&) const {
    notBuilt("getRelativeInMap");
    return {};
}
int GameScene::getLevel(const RunList&) const {
    notBuilt("getLevel");
    return 0;
}
int GameScene::getScore(const RunList&) const {
    notBuilt("getScore");
    return 0;
}
// An empty list makes a caller's loop over the cells run zero times, so no cell is picked for
// removal.
std::vector<engine::Vec2> GameScene::getVecDestroy(const RunList&, bool) {
    notBuilt("getVecDestroy");
    return {};
}
// Answers (-1, -1) even when the list holds cells. A caller has to test for the negative pair
// before using it as a board index, since fruitGrid has no element at -1.
engine::Vec2 GameScene::getBestLevelInVector(const std::vector<engine::Vec2>&) const {
    notBuilt("getBestLevelInVector");
    return engine::Vec2(-1.0f, -1.0f);
}
// Answering false means a caller that repeats while this is true stops after its first pass. The
// same holds for resortMap and clearMap.
bool GameScene::checkAllMap() {
    notBuilt("checkAllMap");
    return false;
}
int GameScene::findGroupMap() {
    notBuilt("findGroupMap");
    return 0;
}
std::vector<engine::Vec2> GameScene::getGroupMap() {
    notBuilt("getGroupMap");
    return {};
}
HintMove GameScene::searchHint() {
    notBuilt("searchHint");
    return {};
}
void GameScene::findWay(bool) {
    notBuilt("findWay");
}
void GameScene::changeMap() {
    notBuilt("changeMap");
}
void GameScene::clearSuggest() {
    notBuilt("clearSuggest");
}
// Answers false for every touch and stores nothing about it, so the move and end handlers below
// have no earlier state to rely on.
bool GameScene::onTouchBegans(engine::Touch*, engine::Event*) {
    notBuilt("onTouchBegans");
    return false;
}
void GameScene::onTouchMoveds(engine::Touch*, engine::Event*) {
    notBuilt("onTouchMoveds");
}
void GameScene::onTouchEndeds(engine::Touch*, engine::Event*) {
    notBuilt("onTouchEndeds");
}
void GameScene::onCellTouched(CellSprite*, int, int) {
    notBuilt("onCellTouched");
}
void GameScene::swapPosition(engine::Vec2, engine::Vec2) {
    notBuilt("swapPosition");
}
void GameScene::focusMap(std::vector<engine::Vec2>) {
    notBuilt("focusMap");
}
void GameScene::showMapTomato(engine::Vec2) {
    notBuilt("showMapTomato");
}
bool GameScene::resortMap() {
    notBuilt("resortMap");
    return false;
}
// The null result means no fruit was found for any column or range, so a caller must check it
// before use; getHole has the same rule.
FruitSprite* GameScene::findFruitOnCol(int, int, int, bool) {
    notBuilt("findFruitOnCol");
    return nullptr;
}
bool GameScene::findWayforFruit(engine::Vec2) {
    notBuilt("findWayforFruit");
    return false;
}
bool GameScene::checkWayForFruit(int, int) {
    notBuilt("checkWayForFruit");
    return false;
}
CellSprite* GameScene::getHole(engine::Vec2, int) const {
    notBuilt("getHole");
    return nullptr;
}
void GameScene::mixFruit(engine::Vec2, std::vector<engine::Vec2>, int) {
    notBuilt("mixFruit");
}
void GameScene::showEffectDestroy(FruitSprite*, engine::Vec2, std::function<void()>) {
    notBuilt("showEffectDestroy");
}

void GameScene::updateGame(float) {
    notBuilt("updateGame");
}
void GameScene::startCurtain() {
    notBuilt("startCurtain");
}
// Creates no sprite and attaches nothing to either node, so the caller gets null and has nothing
// to position, animate or release.
EffectSprite* GameScene::createEffect(engine::Vec2, engine::Vec2, int, int, int, engine::Node*, engine::Node*) {
    notBuilt("createEffect");
    return nullptr;
}
void GameScene::doTask(int, int, CellSprite*, bool) {
    notBuilt("doTask");
}
// The neutral answer is -1 here, not the 0 of getQuantityByID, so it cannot be mistaken for a
// first index or an amount of zero.
int GameScene::checkTask(int, int) const {
    notBuilt("checkTask");
    return -1;
}
// Stays false whatever has been collected, so code that waits for completion through this member
// never sees it.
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
