// The player's hand on the board: a drag from a fruit becomes a swap (tried on a board copy
// first), a spinner fires at the fruit it is dragged to, the tutorial guide shows the swap it
// asks for, a second touch on a tomato previews its targets, and a cell tap picks a booster's
// target.
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "gameplay/BoardIndex.h"
#include "gameplay/GameScene.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"

using engine::Vec2;

namespace {

// A drag must pass this many points on one axis before it swaps.
constexpr float kDragThreshold = 50.0f;
// Pieces that show above the guide's dim layer.
constexpr int kAboveGuideZ = 10001;

std::string countText(int count) { return WSupport::formatText("%d", count); }

// The label gets the count from before this move, and the counter drops only afterwards. With 12
// moves left it reads "12" while movesLeft becomes 11; pulseMoves writes the "11" at the top of
// its pulse. In help mode the counter stays as it is, so both texts are the same.
void spendMove(GameScene& scene) {
    if (scene.movesLabel) scene.movesLabel->setString(countText(scene.movesLeft));
    if (!scene.helpMode) scene.movesLeft -= 1;
}

// Grows the label to 1.2 in a quarter second, changes the number at full size, then springs back
// to 1.0. Call it after spendMove: the callback reads movesLeft when it runs, not when the pulse
// is set up. The lambda holds the scene by address, so the scene has to outlive the action.
void pulseMoves(GameScene& scene) {
    if (!scene.movesLabel) return;
    // A pulse still running from the previous move is dropped, or two scale sequences would pull
    // at the label together.
    scene.movesLabel->stopAllActions();
    engine::Label* label = scene.movesLabel;
    scene.movesLabel->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.25f, 1.2f),
        engine::CallFunc::create([scene = &scene, label]() { label->setString(countText(scene->movesLeft)); }),
        engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f), 0.3f)));
}

// Shared by the tutorial guide and the tomato preview, which draw on the same nodes. It leaves
// guideShown, the hand and the enabled state of the fruits alone; takeGuideDown deals with those.
void closeGuideOverlay(GameScene& scene) {
    WPoolManager* pools = WPoolManager::getInstance();
    if (scene.guideStrokes) pools->privateChildrenObject(scene.guideStrokes);
    if (scene.guideStencil) pools->privateChildrenObject(scene.guideStencil);
    if (scene.guideLayer) scene.guideLayer->runAction(engine::Hide::create());
    if (scene.guideDim) scene.guideDim->setVisible(false);
}

void takeGuideDown(GameScene& scene) {
    scene.guideShown = false;
    closeGuideOverlay(scene);
    if (scene.guideHand) {
        WPoolManager::getInstance()->privateCleanObject(scene.guideHand);
        // Cleared because focusMap also cleans a hand that is not null, and would hand over the
        // same sprite twice.
        scene.guideHand = nullptr;
    }
    // Counterpart of enableGuideFruits, which switched off every fruit but the ones the guide asks
    // for; swapPosition refuses a fruit that is not enabled.
    scene.enableBoardFruits(true);
}

// Positions off the board are dropped, so the list may be shorter than the stored swap, or empty.
// Callers have to check its size before they index it.
std::vector<Vec2> guideSwapOnBoard(const GameScene& scene) {
    std::vector<Vec2> positions;
    // guideStep keeps rising with each accepted swap, long after the tutorial steps are over,
    // while guideSwap is read here for steps 0 and 1 alone.
    if (scene.guideStep < 0 || scene.guideStep > 1) return positions;
    for (const Vec2& p : scene.guideSwap[scene.guideStep]) {
        if (scene.isOnBoard(boardIndex(p.x), boardIndex(p.y))) positions.push_back(p);
    }
    return positions;
}

void coverGuideCell(GameScene& scene, const Vec2& p) {
    const CellSprite* cell = scene.cellAt(boardIndex(p.x), boardIndex(p.y));
    if (!cell || !scene.guideDim) return;
    const engine::Size& dim = scene.guideDim->getContentSize();
    // Shifts the cell's position by half the dim layer's size, and 20 points further up. With a
    // dim layer of 640 by 960, a cell at (100, 50) gets its pieces at (420, 550).
    const Vec2 position = cell->getPosition() + Vec2(dim.width * 0.5f, dim.height * 0.5f + 20.0f);
    const std::pair<engine::Node*, const char*> pieces[] = {{scene.guideStencil, "ig_box_guide_cut.png"},
                                                            {scene.guideStrokes, "ig_box_guide_stroke.png"}};
    for (const auto& piece : pieces) {
        if (!piece.first) continue;
        WSprite* sprite = WSprite::create(piece.second);
        if (!sprite) continue;
        piece.first->addChild(sprite);
        sprite->setPosition(position);
        // The piece starts half as large again and shrinks to its size in 0.2 seconds, so the
        // opening closes in on the cell.
        sprite->setScale(1.5f);
        sprite->runAction(engine::ScaleTo::create(0.2f, 1.0f));
    }
}

}  // namespace

bool GameScene::onTouchBegans(engine::Touch* touch, engine::Event*) {
    touchStart = touch->getLocation();
    // The cell under the finger took this touch-down first (its tap runs before the scene's
    // listener); only a drag from that cell may swap.
    dragCell_ = cellTappedOnDown_;
    // Used up here, so a later touch that starts outside the cells finds null and cannot drag the
    // cell of an earlier tap.
    cellTappedOnDown_ = nullptr;
    return true;
}

// One drag makes at most one swapPosition call: touchedCell and dragCell_ are cleared after it, so
// further moves of the same finger stop at the first test. This holds even when swapPosition
// refuses the pair.
void GameScene::onTouchMoveds(engine::Touch* touch, engine::Event*) {
    // touchedCell outlives the finger, since a second tap has to recognise it. Without the
    // comparison, a drag begun elsewhere would move the fruit selected before.
    if (!touchedCell || touchedCell != dragCell_) return;
    // Nothing is cleared on this way out, so a finger held down while the board is busy can still
    // swap once these conditions end. inputReady goes false with an accepted swap and returns to
    // true when findWay finds a move.
    if (boardMoving || getBusyCount() != 0 || delayTime != 0.0f || movesLeft < 1 || levelOver || !inputReady ||
        coverEffectsRunning != 0.0f) {
        return;
    }
    const Vec2 location = touch->getLocation();
    // Start minus current, so a positive dx is a drag to the left and a positive dy a drag
    // downwards.
    const float dx = touchStart.x - location.x;
    const float dy = touchStart.y - location.y;
    const Vec2 from = touchedCell->getPostionCell();
    Vec2 to;
    // The horizontal axis is tested first, so a diagonal drag past the threshold on both axes
    // counts as horizontal.
    if (std::fabs(dx) > kDragThreshold) {
        const float s = dx > 0 ? 1.0f : -1.0f;
        // From (3, 4), a drag of 60 points to the left gives s = 1 and the target (2, 4); on a
        // sideways board the same drag gives (3, 5).
        to = boardSideways ? from + Vec2(0, s) : from - Vec2(s, 0);
    } else if (std::fabs(dy) > kDragThreshold) {
        const float s = dy > 0 ? 1.0f : -1.0f;
        // Rows count downwards, so a downward drag from (3, 4) leads to (3, 5), or to (4, 4) on a
        // sideways board.
        to = boardSideways ? from + Vec2(s, 0) : from + Vec2(0, s);
    } else {
        return;
    }
    swapPosition(from, to);
    touchedCell = nullptr;
    dragCell_ = nullptr;
    if (touchMark) touchMark->setVisible(false);
}

// The tomato preview lasts as long as the finger is down. Without a preview touchedCell is kept,
// which lets the next tap on that cell count as the second one; after a preview it is cleared, so
// the tomato must be selected anew.
void GameScene::onTouchEndeds(engine::Touch*, engine::Event*) {
    if (tomatoMapShown) {
        closeGuideOverlay(*this);
        touchedCell = nullptr;
    }
    tomatoMapShown = false;
    dragCell_ = nullptr;
    cellTappedOnDown_ = nullptr;
}

void GameScene::onCellTouched(CellSprite* cell, int column, int row) {
    if (!cell) return;
    // Recorded before any return below, because onTouchBegans runs next and takes the drag's cell
    // from here.
    cellTappedOnDown_ = cell;
    FruitSprite* fruit = fruitAt(column, row);
    const bool markerShown = boosterMarker && boosterMarker->isVisible();

    // A second touch means that an earlier one left this cell in touchedCell. While the booster
    // marker shows, a repeated tap is aiming and must not open the preview.
    if (touchedCell == cell && !markerShown && fruit) {
        auto* linked = dynamic_cast<FruitSprite*>(cell->getObject());
        const bool asked = linked && linked->getEnableDoubleClick();
        // The preview opens for a kind 4 fruit above level 1, either from guide step 2 onwards or
        // earlier when the guide has asked for this touch.
        if ((guideStep >= 2 || asked) && fruit->getID() == 4 && fruit->getLevel() > 1) {
            if (touchMark) touchMark->setVisible(false);
            if (asked) {
                linked->setEnableDoubleClick(false);
                // The guide goes down before showMapTomato runs, since both use the same overlay;
                // in the other order the preview would be hidden at once.
                if (guideShown) takeGuideDown(*this);
                guideStep += 1;
            }
            showMapTomato(cell->getPostionCell());
            return;
        }
    }

    const int item = boosterPanel ? boosterPanel->getTag() : 0;
    if (markerShown && fruit) {
        // Refused targets leave the marker and the earlier touchedCell where they were.
        if (item == 2 && fruit->getID() == 8) return;
        if (item == 5 && (fruit->isStack() || fruit->getLevel() == 4)) return;
    }
    const bool overlay = cell->getEffect() != nullptr;
    // Items 3 and 4 may aim at a cell's cover, so they also accept a cell that holds no fruit.
    const bool coverTarget = overlay && (item == 3 || item == 4);
    if (markerShown && (fruit || coverTarget)) {
        boosterMarker->setPosition(cell->getPosition() + Vec2(0, cellSize.width * 0.5f));
        touchedCell = cell;
    }
    // Selection does not wait for the fruit to rest; only the visible mark below does.
    if (fruit) touchedCell = cell;
    const bool panelShown = boosterPanel && boosterPanel->isVisible();
    if (((fruit && !fruit->isMoving()) || (coverTarget && panelShown)) && !boardMoving && touchedCell && touchMark) {
        touchMark->setPosition(touchedCell->getPosition());
        touchMark->setVisible(true);
    }
}

// Tries to move the fruit at `from` onto `to`. The tests up to the stack check merely hide the two
// markers, so a refused pair costs nothing and leaves hint and guide up. After them the swap takes
// one of two ways: a spinner fires and needs no match, while other fruits exchange bodies if that
// makes a run.
void GameScene::swapPosition(Vec2 from, Vec2 to) {
    if (boosterMarker) boosterMarker->setVisible(false);
    if (touchMark) touchMark->setVisible(false);
    // A drag outwards from an edge cell gives a target off the board.
    if (!isOnBoard(boardIndex(from.x), boardIndex(from.y)) || !isOnBoard(boardIndex(to.x), boardIndex(to.y))) return;
    FruitSprite* a = fruitAt(boardIndex(from.x), boardIndex(from.y));
    FruitSprite* b = fruitAt(boardIndex(to.x), boardIndex(to.y));
    if (!a || !b) return;
    if (!a->isEnabledFruit() || !b->isEnabledFruit()) return;
    if (a->getDirtyMove() || b->getDirtyMove()) return;
    if (a->isMoving() || b->isMoving()) return;
    if (a->isEffect() || b->isEffect()) return;
    if (a->isStack() || b->isStack()) return;

    clearSuggest();
    if (guideShown) takeGuideDown(*this);
    roundCounted = false;
    // The stamp has eight bits: after 255 comes 0, so a larger value does not mean a later round.
    roundStamp = static_cast<std::uint8_t>(roundStamp + 1);
    for (const auto& column : fruitGrid) {
        for (FruitSprite* f : column) {
            if (f && f->getBody()) f->getBody()->setCurrentRound(roundStamp);
        }
    }

    // Only the dragged fruit fires. A fruit dragged onto a spinner goes through the ordinary swap
    // below.
    if (a->getID() == 2 && a->getLevel() >= 2) {
        playEffect("snd_swap.mp3");
        guideStep += 1;
        spendMove(*this);
        // The row difference is negated because rows grow downwards: from (3, 4) to (3, 5) the
        // direction is (0, -1).
        a->setDirection(Vec2(to.x - from.x, -(to.y - from.y)));
        if (!b->iisDirty()) {
            // The effect flag keeps the target out of another swap, as swapPosition refuses fruits
            // that carry it.
            b->setEffect(true);
            // The spinner flies at the fruit itself, which its effect reads as a fruit.
            a->setUserObject(b);
            destroyQueue.push_back(a);
        } else {
            // A dirty target spoils the shot: the spinner becomes dirty, falls back to level 1,
            // and both fruits go to the destroy queue.
            playEffect(WSupport::formatText("snd_dirty_fruit%d.mp3", a->getID()));
            a->setDirtyy(true);
            a->setLevel(1, false);
            a->activeEffectLevel(nullptr, nullptr);
            destroyQueue.push_back(a);
            destroyQueue.push_back(b);
        }
        inputReady = false;
        pulseMoves(*this);
        return;
    }

    playEffect("snd_swap.mp3");
    FruitSprite* pictureA = a->getBody();
    FruitSprite* pictureB = b->getBody();
    if (!pictureA || !pictureB) return;
    // While a body carries this flag, checkAllMap passes over its fruit, so no group forms around
    // a picture still on its way.
    pictureA->setDirtyMove(true);
    pictureB->setDirtyMove(true);

    bool valid = false;
    {
        // The copy is the scene's shared scratch board. The exchange is not undone, since the next
        // getMapInfo call rewrites every entry from the live board.
        BoardCopy& copy = getMapInfo();
        std::swap(copy[boardIndex(from.x)][boardIndex(from.y)], copy[boardIndex(to.x)][boardIndex(to.y)]);
        // Either fruit may complete a run at its new place, so both cells are tried.
        for (const Vec2& p : {from, to}) {
            const RunList runs = getRelativeInMap(boardIndex(p.x), boardIndex(p.y), copy);
            if (!runs[0].empty() || !runs[1].empty()) valid = true;
        }
    }
    if (valid) {
        swapFruitsMoving = 2;
        spendMove(*this);
        // Both bodies were read before this point; reading b's body after the first setBody call
        // could return the wrong one.
        a->setBody(pictureB);
        b->setBody(pictureA);
        inputReady = false;
        guideStep += 1;
    }
    // Set for a swap without a match too. In that case the real bodies stay where they were, no
    // move is spent and inputReady keeps its value.
    a->setFakeBody(pictureB);
    b->setFakeBody(pictureA);
    a->setDirtyMove(true);
    b->setDirtyMove(true);
    if (valid) pulseMoves(*this);
}

// Switches everything off, then the guide's fruits back on. The first loop also gives the second
// its meaning: a fruit found enabled there was named before. For a swap of (2, 3) and (2, 3), the
// first visit enables the fruit and the second asks for the double touch.
void GameScene::enableGuideFruits() {
    for (const auto& column : fruitGrid) {
        for (FruitSprite* f : column) {
            if (f) f->enableFruit(false);
        }
    }
    for (const Vec2& p : guideSwapOnBoard(*this)) {
        FruitSprite* f = fruitAt(boardIndex(p.x), boardIndex(p.y));
        if (!f) continue;
        // A position named twice asks for a second touch on the fruit instead of a drag.
        if (f->isEnabledFruit()) f->setEnableDoubleClick(true);
        f->enableFruit(true);
    }
}

// Builds the tutorial view for the current guideStep: overlay, enabled fruits, moving hand, then
// an opening for each focus cell. It does not set guideShown, which swapPosition and onCellTouched
// read before they take the guide down.
void GameScene::focusMap(std::vector<Vec2> focus) {
    if (guideLayer) guideLayer->runAction(engine::Show::create());
    if (guideDim) guideDim->setVisible(true);
    enableGuideFruits();

    const std::vector<Vec2> swap = guideSwapOnBoard(*this);
    if (guideHand) {
        WPoolManager::getInstance()->privateCleanObject(guideHand);
        guideHand = nullptr;
    }
    // The hand needs two cells; a list of one position only enables its fruit.
    if (swap.size() >= 2 && boardNode) {
        const CellSprite* first = cellAt(boardIndex(swap[0].x), boardIndex(swap[0].y));
        const CellSprite* second = cellAt(boardIndex(swap[1].x), boardIndex(swap[1].y));
        // For a position named twice both cells are the same, and the hand stays in place.
        guideHand = first && second ? WSprite::create("ig_hand_guide.png") : nullptr;
        if (guideHand) {
            boardNode->addChild(guideHand, kAboveGuideZ);
            // Puts a point near the picture's upper left corner on the cell instead of its centre.
            guideHand->setAnchorPoint(Vec2(0.13986014f, 0.90361446f));
            guideHand->setPosition(first->getPosition());
            // Glides for a second and then jumps back, so it shows the drag in one direction only.
            // The end points are read once, here.
            guideHand->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::MoveTo::create(1.0f, second->getPosition()), engine::Place::create(first->getPosition()))));
        }
    }
    for (const Vec2& p : focus) {
        if (isOnBoard(boardIndex(p.x), boardIndex(p.y))) coverGuideCell(*this, p);
    }
}

void GameScene::showMapTomato(Vec2 cell) {
    if (guideLayer) guideLayer->runAction(engine::Show::create());
    WPoolManager* pools = WPoolManager::getInstance();
    // Openings left by the guide or an earlier preview go first, or they would show beside the
    // tomato's targets.
    if (guideStrokes) pools->privateChildrenObject(guideStrokes);
    if (guideStencil) pools->privateChildrenObject(guideStencil);
    if (guideDim) guideDim->setVisible(true);
    // Set before the fruit is looked up, so that lifting the finger closes the overlay even when
    // there is no tomato to show.
    tomatoMapShown = true;
    FruitSprite* tomato = fruitAt(boardIndex(cell.x), boardIndex(cell.y));
    if (!tomato) return;
    // The targets come from the tomato's own stored list; nothing is drawn at random here.
    for (const Vec2& p : tomato->getListRandom()) {
        const int c = boardIndex(p.x);
        const int r = boardIndex(p.y);
        if (!isOnBoard(c, r)) continue;
        if (FruitSprite* target = fruitAt(c, r)) {
            target->setLocalZOrder(kAboveGuideZ);
            if (FruitSprite* body = target->getBody()) body->setLocalZOrder(kAboveGuideZ);
        } else if (CellSprite* overlay = cellAt(c, r) ? cellAt(c, r)->getEffect() : nullptr) {
            overlay->setLocalZOrder(kAboveGuideZ);
        }
        coverGuideCell(*this, p);
    }
}
