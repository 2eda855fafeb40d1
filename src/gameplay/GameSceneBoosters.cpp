// The five boosters: the slot touch that opens the confirm panel on a random target, OK and
// Cancel, the shop for an empty slot, and what each booster does to the board.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Animate.h"
#include "gameplay/BoardSupport.h"
#include "gameplay/BoardRandom.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameSceneHooks.h"
#include "gameplay/SkeletonEndOnce.h"
#include "state/DatabaseController.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WNodeCutted.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSkeleton.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"

namespace {

// Slots count from 0 to 4 and booster numbers from 1 to 5, so booster = slot + 1. The panel's tag
// and doSuportItem use the booster number, while the count labels and shop calls use the slot.
constexpr int BOOSTER_COUNT = 5;
// Further draws of a random target the booster refuses before it gives up.
constexpr int MAX_TARGET_REDRAWS = 1000;
// Seconds for both the bottom bar and the confirm panel, so that one leaves in the same time as
// the other arrives.
constexpr float PANEL_SLIDE = 0.2f;
// Seconds the plough needs to cross the board. ploughRow also spreads its per-column delays over
// this time, so changing it keeps the destruction in step with the moving sprite.
constexpr float PLOUGH_RUN = 1.5f;
// Names the repeating dust callback on the scene. The schedule and unschedule calls must use the
// same key, or the dust would go on after the plough has gone.
const char* const DUST_KEY = "myCallbackKey";

// Extra height for the open panel on very tall screens. 1080 x 2340 has a ratio of about 2.17 and
// gets 100, 1080 x 1920 has about 1.78 and gets 0. A zero width gives 0 instead of a division by
// zero.
float tallShift(const engine::Size& size) {
    return size.width > 0 && size.height / size.width > 2.06f ? 100.0f : 0.0f;
}

// Slot 0 is item type 4 and slot 4 is item type 8. onBoosterConfirm reaches the same types from
// the booster number with item + 3, so the two offsets must change together.
ItemType itemTypeOfSlot(int slot) {
    return static_cast<ItemType>(slot + 4);
}

// Reads the stock at the moment of the call, so a label has to be set after the stock was changed,
// as onBoosterConfirm does.
std::string countText(int slot) {
    return std::to_string(DatabaseController::getInstance()->getItemValue(itemTypeOfSlot(slot)));
}

// Gives a node back on the scene's next action step, so that no node is cleaned from inside
// one of its own actions or listeners.
void giveBackLater(engine::Node* stepper, engine::Node* node) {
    // With either pointer null nothing is scheduled and the node stays where it is.
    if (!stepper || !node) return;
    // The captured reference keeps the node alive until the action runs, even if its parent lets
    // go of it before then.
    stepper->runAction(engine::CallFunc::create([keep = engine::RefPtr<engine::Node>(node)]() {
        WPoolManager::getInstance()->privateCleanObject(keep.get());
    }));
}

// The grid position of a cell sprite when it really is the board's cell there.
bool boardCellOf(const GameScene& scene, const CellSprite* cell, int& column, int& row) {
    // A null cell leaves column and row untouched. For any other cell both are written even when
    // the answer is false, so callers may use them only after true.
    if (!cell) return false;
    const engine::Vec2 at = cell->getPostionCell();
    column = static_cast<int>(at.x);
    row = static_cast<int>(at.y);
    // The bounds are tested before the grid is read. Comparing pointers then turns away a sprite
    // whose stored position names a cell that another sprite now occupies.
    return scene.isOnBoard(column, row) && scene.cellAt(column, row) == cell;
}

// The cell tap's refusal rules per booster: what OK may fire at.
bool boosterAcceptsTarget(const GameScene& scene, int item, const CellSprite* cell) {
    int column = 0;
    int row = 0;
    if (!boardCellOf(scene, cell, column, row)) return false;
    const FruitSprite* fruit = scene.fruitAt(column, row);
    switch (item) {
    case 1:
        // The curtain is not aimed at a fruit, so a real board cell is enough.
        return true;
    case 2:
        // Collecting takes its kind from this fruit, so an empty cell will not do, and kind 8
        // cannot be collected.
        return fruit && fruit->getID() != 8;
    case 3:
    case 4:
        // Hammer and plough also work on a cell without a fruit, provided it carries a cover.
        return fruit || cell->getEffect();
    case 5:
        // The upgrade turns away stacks and fruits already at level 4, the highest level it can
        // give.
        return fruit && !fruit->isStack() && fruit->getLevel() != 4;
    default:
        return false;
    }
}

// Null is accepted, so the result of a failed dynamic_cast can be passed straight in.
void setPicture(WSprite* sprite, const std::string& name) {
    if (sprite) sprite->setSpriteFrame(name);
}

}  // namespace

// Runs in stages: remember the booster, refresh an open panel, check that the board is at rest, go
// to the shop if the stock is empty, else pick a target and open the panel. Each stage may end the
// touch, so what is set early holds even when the later ones are not reached.
void GameScene::onBoosterSlotTouched(int slot, engine::Label* countLabel) {
    if (boosterBusy || slot < 0 || slot >= BOOSTER_COUNT || !boosterPanel) return;
    playEffect("snd_booster_click.mp3");
    const int item = slot + 1;
    // onBoosterConfirm reads both back: the tag says which booster to fire, the user object which
    // label shows its count. They are set before the board checks, so touching another slot while
    // the panel is open changes what OK will do.
    boosterPanel->setTag(item);
    boosterPanel->setUserObject(countLabel);
    if (boosterPanelOpen_) {
        // The panel confirms what it shows: switching the booster switches its pictures.
        setPicture(boosterIcon_, formatName("ig_item_suport%d.png", item));
        setPicture(boosterIconBg_, formatName("ig_item_suport_bg%d.png", item));
        if (boosterMarker) {
            setPicture(dynamic_cast<WSprite*>(boosterMarker->getChildByTag(1)), formatName("ig_item_suport%d.png", item));
        }
    }
    const bool guideShowing = guideDim && guideDim->isVisible();
    // The panel's own busy count also stops here, so with a marked target already on show a second
    // slot touch only switches the booster and keeps the target.
    if (getBusyCount() != 0 || delayTime != 0.0f || boardDirty || !inputReady || boardMoving || levelOver ||
        taskFlights != 0 || guideShowing) {
        return;
    }
    const int stock = DatabaseController::getInstance()->getItemValue(itemTypeOfSlot(slot));
    const engine::Size size = visibleSize;
    if (stock <= 0) {
        GameSceneHooks& hooks = GameSceneHooks::get();
        callHook(hooks.setVisibleShowHealth, true, 0.0f);
        callHook(hooks.setVisibleBoosterItem, true, false);
        callHook(hooks.boosterShopSetType, itemTypeOfSlot(slot));
        // The shop's callbacks can run much later, so they hold a reference to the label instead
        // of a bare pointer.
        engine::RefPtr<engine::Label> label(countLabel);
        callHook(hooks.boosterShopSetCallbacks, [this, label, slot]() { onItemBought(label.get(), slot); },
                 [this, label, slot]() { refreshItemCount(label.get(), slot); });
        return;
    }
    // Closing the panel switched both buttons off, so each opening has to switch them on again. If
    // no target is found below, pressing them still does nothing, because takePanelPress wants the
    // panel marked open.
    if (boosterOk_) boosterOk_->enableTouch(true);
    if (boosterCancel_) boosterCancel_->enableTouch(true);
    // Slot 1 is the collect booster and slot 4 the upgrade. This test is looser than
    // boosterAcceptsTarget, which decides again when OK is pressed.
    auto refused = [this, slot](const engine::Vec2& cell) {
        const FruitSprite* fruit = fruitAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
        return (slot == 1 && fruit && fruit->getID() == 8) || (slot == 4 && fruit && fruit->isStack());
    };
    std::vector<engine::Vec2> drawn = getVecRandom(engine::Vec2(-1.0f, -1.0f), 1, 0, true, true);
    // No candidate at all ends the touch before the panel, the bar or the clip has been changed.
    if (drawn.empty()) return;
    engine::Vec2 target = drawn[0];
    // The first draw is followed by at most 1000 more. If the last of them is refused too, the
    // touch ends instead of looping forever on a board that holds only refused fruits.
    for (int redraw = 0; refused(target); ++redraw) {
        if (redraw == MAX_TARGET_REDRAWS) return;
        drawn = getVecRandom(engine::Vec2(-1.0f, -1.0f), 1, 0, true, true);
        if (drawn.empty()) return;
        target = drawn[0];
    }
    const int column = static_cast<int>(target.x);
    const int row = static_cast<int>(target.y);
    CellSprite* cell = cellAt(column, row);
    if (!cell) return;

    // The boosters switch the clip on again themselves: curtain, collect and plough when they
    // start, hammer and upgrade when their skeleton ends.
    if (boardClip) boardClip->setEnable(false);
    if (boosterBar_) {
        // A slide left over from the last closing would pull against the new one, so it is stopped
        // first; the panel below gets the same treatment.
        boosterBar_->stopAllActions();
        const float barHeight = boosterBar_->getContentSize().height;
        // The bar drops by twice its scaled height below the screen's lower edge: 150 high at
        // scale 1 goes to y = -300. Its x is kept.
        boosterBar_->runAction(engine::MoveTo::create(
            PANEL_SLIDE, engine::Vec2(boosterBar_->getPositionX(), -2.0f * barHeight * scaleBottom)));
    }
    boosterPanel->stopAllActions();
    boosterPanel->runAction(engine::MoveTo::create(PANEL_SLIDE, engine::Vec2(size.width / 2, tallShift(size))));
    boosterPanel->setVisible(true);
    // This flag lets one OK or Cancel through; takePanelPress clears it.
    boosterPanelOpen_ = true;
    // The target is chosen through the cell's own tap handler when it has one, as if the player
    // had touched it. The local copy keeps the handler alive while it runs. Without a handler the
    // cell is made the touched cell directly, since that is what OK fires at.
    if (std::function<void()> tap = cell->getFunction()) {
        tap();
    } else {
        touchedCell = cell;
    }

    // The fruit is read after the tap, which may have changed the board. With no fruit, or one
    // that is moving or bound, the panel stays open without marker or busy count;
    // boosterPanelBusy_ stays false, so closing gives back nothing that was not taken.
    FruitSprite* fruit = fruitAt(column, row);
    if (!fruit || fruit->isMoving() || fruit->isBound() != 0) return;
    if (boosterMarker) {
        boosterMarker->setPosition(cell->getPosition() + engine::Vec2(0.0f, cellSize.width / 2));
        boosterMarker->setVisible(true);
        setPicture(dynamic_cast<WSprite*>(boosterMarker->getChildByTag(1)), formatName("ig_item_suport%d.png", item));
    }
    setPicture(boosterIcon_, formatName("ig_item_suport%d.png", item));
    setPicture(boosterIconBg_, formatName("ig_item_suport_bg%d.png", item));
    // The panel holds one busy count at most, given back once by OK or Cancel.
    if (!boosterPanelBusy_) {
        holdBusy();
        boosterPanelBusy_ = true;
    }
}

namespace {

// The bar comes back and the panel slides away; shared by OK and Cancel.
void slidePanelOut(GameScene& scene) {
    // These helpers are free functions working on the scene's members; doing nothing for absent
    // nodes lets them run on a partly built scene.
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    if (scene.boosterBar_) {
        scene.boosterBar_->stopAllActions();
        scene.boosterBar_->runAction(
            engine::MoveTo::create(PANEL_SLIDE, engine::Vec2(scene.boosterBar_->getPositionX(), 0.0f)));
    }
    if (scene.boosterPanel) {
        // The panel sinks by 80 percent of its scaled backdrop height: 300 at scale 1 ends at y =
        // -240. A missing backdrop counts as height 0.
        const float backdropHeight = scene.boosterBackdrop_ ? scene.boosterBackdrop_->getContentSize().height : 0.0f;
        scene.boosterPanel->stopAllActions();
        // Hiding comes after the move in the sequence, so the panel remains visible while it
        // slides.
        scene.boosterPanel->runAction(engine::Sequence::create(
            engine::MoveTo::create(PANEL_SLIDE,
                                   engine::Vec2(size.width / 2, -backdropHeight * scene.scaleBottom * 0.8f)),
            engine::Hide::create()));
    }
    if (scene.boosterMarker) scene.boosterMarker->setVisible(false);
    if (scene.touchMark) scene.touchMark->setVisible(false);
}

// Closing the panel by either button: both stop taking touches at once and the busy count the
// panel holds goes back once. False when the panel was already closing.
bool takePanelPress(GameScene& scene) {
    // The open flag is cleared before anything else, so a second press, or Cancel right after OK,
    // gets false and cannot spend an item or release the busy count again.
    if (!scene.boosterPanelOpen_) return false;
    scene.boosterPanelOpen_ = false;
    if (scene.boosterOk_) scene.boosterOk_->enableTouch(false);
    if (scene.boosterCancel_) scene.boosterCancel_->enableTouch(false);
    if (scene.boosterPanelBusy_) {
        scene.boosterPanelBusy_ = false;
        scene.releaseBusy();
    }
    return true;
}

}  // namespace

// Closing comes first and happens whatever follows, so a refused target or a failed payment still
// leaves the panel shut and the busy count returned. Only then are booster, target and stock
// checked, in that order, before the board is touched.
void GameScene::onBoosterConfirm() {
    if (!takePanelPress(*this)) return;
    playEffect("snd_button_click.mp3");
    slidePanelOut(*this);
    const int item = boosterPanel ? boosterPanel->getTag() : 0;
    if (item < 1 || item > BOOSTER_COUNT) return;
    // A target the booster would refuse (the panel may have been switched to another booster
    // since the mark was placed) spends nothing.
    if (!boosterAcceptsTarget(*this, item, touchedCell)) return;
    // The item is paid for before the booster starts. If the database refuses the change, nothing
    // is fired.
    if (!DatabaseController::getInstance()->addItemValue(static_cast<ItemType>(item + 3), -1)) return;
    // touchedCell cannot be null here, because boosterAcceptsTarget turns null away.
    doSuportItem(touchedCell->getPostionCell(), item);
    // Done after the payment so that the label shows the reduced stock. Booster 2 refreshes the
    // text of slot 1.
    if (auto* label = dynamic_cast<engine::Label*>(boosterPanel->getUserObject())) label->setString(countText(item - 1));
}

// Cancel shares the press guard with OK but touches neither stock nor board.
void GameScene::closeItemPanel() {
    if (!takePanelPress(*this)) return;
    playEffect("snd_button_click.mp3");
    // The board stays unclipped until the next booster switches the clip on.
    slidePanelOut(*this);
}

void GameScene::onItemBought(engine::Label* countLabel, int slot) {
    if (countLabel && slot >= 0 && slot < BOOSTER_COUNT) countLabel->setString(countText(slot));
}

void GameScene::refreshItemCount(engine::Label* countLabel, int slot) {
    GameSceneHooks& hooks = GameSceneHooks::get();
    callHook(hooks.setVisibleShowHealth, false, 0.5f);
    if (countLabel && slot >= 0 && slot < BOOSTER_COUNT) countLabel->setString(countText(slot));
    engine::RefPtr<engine::Label> label(countLabel);
    // Registers itself again with no purchase callback, so a later refresh can still update the
    // same label. The captured reference keeps that label alive for as long as the shop holds the
    // callback.
    callHook(hooks.boosterShopSetCallbacks, nullptr, [this, label, slot]() { refreshItemCount(label.get(), slot); });
}

namespace {

// What the collect booster carries between its steps.
struct CollectRun {
    // The run is shared by the closures of several actions. These references keep the nodes usable
    // until the last closure is gone, even after a node has left the scene.
    engine::RefPtr<wcustom::WSkeleton> skeleton;
    engine::RefPtr<WSprite> basket;
    // Same length and order as dropped: index i in both belongs to the same fruit.
    std::vector<engine::RefPtr<FruitSprite>> pictures;
    // A picture whose fruit was gone at its turn: back in its pool, never delivered.
    std::vector<bool> dropped;
    // The fruit ID being collected, also handed to doTask on delivery.
    int kind = 0;
    // What checkTask returned for this kind. A negative value means there is no task box to fly
    // to, so the basket leaves the screen.
    int task = -1;
};

// A short squash to 1.15 by 0.9, then an elastic return over one second. It ends at scale 1, so it
// suits only nodes whose resting scale is 1, such as the basket and its skeleton.
void bounce(engine::Node* node) {
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.15f, 0.9f),
                                             engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f), 0.3f)));
}

// The fruit at (column, row) goes into the basket: its score or star pop, its special, its
// destruction. A fruit already destroyed or gone from its cell is skipped: whatever took it has
// counted it.
bool collectFruit(GameScene& scene, const engine::RefPtr<FruitSprite>& fruit, int column, int row, int level, int kind) {
    if (!fruit || fruit->isDestroy() || scene.fruitAt(column, row) != fruit.get()) return false;
    // Quantity 1 with rate 2 gives 3: a zoomed fruit adds a star pop of 3, a plain one adds 300 to
    // the score and 1200 to resultScore. A dirty fruit that is not zoomed adds nothing.
    const int value = fruit->getQuantity() + fruit->getRate();
    if (fruit->isZoom()) {
        scene.starPops.push_back(value);
    } else if (!fruit->iisDirty()) {
        scene.addScore(value * 100);
        scene.resultScore += value * 400;
    }
    // createEffect is given the direction below, so a fruit that has none gets a random axis
    // first.
    if (fruit->getDirection() == engine::Vec2::ZERO) fruit->setDirection(randomAxis());
    const engine::Vec2 cell(static_cast<float>(column), static_cast<float>(row));
    // Kind 2 starts no special when collected. For the others the step count goes up by one, so
    // effects that follow can tell how far along the chain they are.
    if (kind != 2) {
        engine::Node* owner = dynamic_cast<engine::Node*>(fruit->getUserObject());
        scene.createEffect(cell, fruit->getDirection(), level, kind, fruit->getStepEffect() + 1, owner, nullptr);
    }
    scene.showEffectDestroy(fruit.get(), fruit->getPosition(), [] {});
    // The caller's reference keeps the fruit alive through these steps. Taking it out of
    // destroyQueue keeps the same fruit from being handled a second time from there.
    fruit->destroy();
    scene.deadFruits.push_back(fruit.get());
    scene.destroyQueue.eraseObject(fruit.get());
    // Tested again because the effect calls above may have changed the grid; another fruit in this
    // cell must not be wiped.
    if (scene.fruitAt(column, row) == fruit.get()) {
        scene.fruitGrid[static_cast<size_t>(column)][static_cast<size_t>(row)] = nullptr;
    }
    return true;
}

void deliverCollected(GameScene& scene, const std::shared_ptr<CollectRun>& run) {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    // Decides between the two endings: a box found means the fruits are delivered to the task,
    // none means that everything flies off the top of the screen.
    engine::Node* box = run->task >= 0 ? scene.getTaskBox(run->task) : nullptr;
    GameScene* self = &scene;
    wcustom::WSkeleton* skeleton = run->skeleton.get();
    const engine::Vec2 skeletonAt = skeleton->getPosition();
    // Both endings hang this on the skeleton's jump, so the busy count taken in collectKind is
    // returned once and the booster ends with it.
    auto finish = [self, skeleton]() {
        giveBackLater(self, skeleton);
        self->releaseBusy();
        self->boosterBusy = false;
    };
    if (box && scene.taskBar) {
        const float sT = scene.scaleTop;
        // Turns the box's place inside the scaled task bar into a scene position, 80 above the
        // box. With scale 1, box y 40, bar y 1800, bar height 200 and anchor 1, y is 40 + 80 +
        // 1800 - 200 = 1720.
        const engine::Vec2 target(box->getPositionX() * sT,
                                  box->getPositionY() * sT + 80.0f + scene.taskBar->getPositionY() -
                                      scene.taskBar->getContentSize().height * scene.taskBar->getAnchorPoint().y * sT);
        skeleton->runAction(engine::Sequence::create(engine::JumpTo::create(1.0f, target, 300.0f, 1),
                                                     engine::CallFunc::create(finish)));
        WSprite* basket = run->basket.get();
        // Same target, height and duration as the skeleton, so the two stay together in the air.
        basket->runAction(engine::Sequence::create(engine::JumpTo::create(1.0f, target, 300.0f, 1),
                                                   engine::CallFunc::create([self, basket]() { giveBackLater(self, basket); })));
        for (size_t i = 0; i < run->pictures.size(); ++i) {
            // A dropped picture was already given back at its turn; moving it again would act on a
            // node the pool may have handed out.
            if (run->dropped[i]) continue;
            FruitSprite* picture = run->pictures[i].get();
            // Keeps each picture's offset from the basket, so one lying 15 to the right lands 15
            // to the right of the target. The skeleton's position was read before any jump began.
            const engine::Vec2 landing = target + (picture->getPosition() - skeletonAt);
            const int kind = run->kind;
            // Each picture reports its own arrival, so five collected fruits make five doTask
            // calls. From there the picture is left to doTask and is not given back here.
            picture->runAction(engine::Sequence::create(
                engine::JumpTo::create(1.0f, landing, 300.0f, 1), engine::CallFunc::create([self, picture, kind]() {
                    picture->setLocalZOrder(9);
                    self->doTask(2, kind, picture, false);
                })));
        }
        return;
    }
    // A point 80 above the middle of the top edge, outside the visible area.
    const engine::Vec2 away(size.width / 2, size.height + 80.0f);
    skeleton->runAction(engine::Sequence::create(engine::JumpTo::create(1.0f, away, 600.0f, 1),
                                                 engine::CallFunc::create(finish)));
    auto flyOff = [self, away](engine::Node* node) {
        node->runAction(engine::Sequence::create(engine::JumpTo::create(1.0f, away, 600.0f, 1),
                                                 engine::CallFunc::create([self, node]() { giveBackLater(self, node); })));
    };
    flyOff(run->basket.get());
    for (size_t i = 0; i < run->pictures.size(); ++i) {
        if (!run->dropped[i]) flyOff(run->pictures[i].get());
    }
}

// Every matching fruit gets a picture that flies in its place, while the real fruit stays in its
// cell until its random turn. One timer on the scene then waits for the latest landing and starts
// the delivery.
void collectKind(GameScene& scene, wcustom::WSkeleton* skeleton, int kind) {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const float sC = scene.scaleCenter;
    const float sT = scene.scaleTop;
    scene.playEffect("snd_item_sp2.mp3");
    if (scene.boardClip) scene.boardClip->setEnable(true);
    auto run = std::make_shared<CollectRun>();
    run->skeleton = skeleton;
    run->kind = kind;
    scene.addChild(skeleton, 1);
    skeleton->addAnimation("item2", false);
    WSprite* basket = WSprite::create("ig_item2.png");
    run->basket = basket;
    scene.addChild(basket, 11);
    skeleton->setUserObject(basket);
    scene.boardDirty = true;
    const float clipY = scene.boardClip ? scene.boardClip->getPositionY() : size.height / 2;
    // The basket hovers 80 above the board's top edge, taking the clip's position as the board's
    // middle. With clip y 900, 9 rows of height 80 and scale 1 it sits at 900 + 360 + 80 = 1340.
    const engine::Vec2 basketAt(size.width / 2,
                                clipY + static_cast<float>(scene.rows()) * 0.5f * sC * scene.cellSize.height + 80.0f);
    skeleton->setPosition(basketAt);
    basket->setPosition(basketAt);
    run->task = scene.checkTask(2, kind);
    // Held for the whole flight; the finish step in deliverCollected is its counterpart.
    scene.holdBusy();

    GameScene* self = &scene;
    float longestWait = 0.0f;
    for (int r = scene.rows() - 1; r >= 0; --r) {
        for (int c = scene.columns() - 1; c >= 0; --c) {
            FruitSprite* fruit = scene.fruitAt(c, r);
            if (!fruit || fruit->isStack() || fruit->getID() != kind) continue;
            if (fruit->iisDirty()) {
                // Dirty fruits of the kind go at once, for nothing.
                engine::RefPtr<FruitSprite> keep(fruit);
                // The reference taken just above keeps the fruit alive while it leaves the queue
                // and the grid.
                scene.showEffectDestroy(fruit, fruit->getPosition(), [] {});
                fruit->destroy();
                scene.deadFruits.push_back(fruit);
                scene.destroyQueue.eraseObject(fruit);
                scene.fruitGrid[static_cast<size_t>(c)][static_cast<size_t>(r)] = nullptr;
                continue;
            }
            FruitSprite* picture = FruitSprite::createFruitBody("fruit%d");
            if (!picture) continue;
            picture->setID(kind, true);
            // The level is noted now and used at the fruit's turn, so a level change during the
            // wait does not alter the special it sets off.
            const int level = fruit->getLevel();
            picture->jump();
            // The turn finds its picture by index, and dropped is marked through the same index,
            // so the two vectors must grow together.
            const size_t index = run->pictures.size();
            run->pictures.emplace_back(picture);
            run->dropped.push_back(false);
            scene.addChild(picture, 11);
            picture->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
            picture->setScale(sC);
            // Turns a position on the centred, scaled board into a scene position, 40 lower. On a
            // 1080 x 1920 screen at scale 1, a fruit at (100, -50) starts at (640, 870).
            const engine::Vec2 start =
                fruit->getPosition() * sC + engine::Vec2(size.width / 2, size.height / 2) - engine::Vec2(0.0f, 40.0f);
            picture->setPosition(start);
            picture->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f * sC, sC),
                                                        engine::ScaleTo::create(0.5f, 1.2f * sC, 0.9f * sC),
                                                        engine::ScaleTo::create(0.9f, 0.8f * sT)));
            const int a = boardRandom(0, 2);
            // Spreads the fruits a little inside the basket: a = 0 lands 15 (scaled) to the left,
            // a = 1 in the middle and 15 higher.
            const engine::Vec2 landing(basketAt.x + static_cast<float>(a - 1) * 15.0f * sT,
                                       basketAt.y + 15.0f * static_cast<float>(a % 2));
            // Dropping from order 11 to 10 puts the picture behind the basket, which stays at 11.
            picture->runAction(engine::Sequence::create(
                engine::DelayTime::create(1.3f), engine::CallFunc::create([picture]() { picture->setLocalZOrder(10); })));
            picture->setVisible(false);
            // A draw of 7 waits 0.7 seconds. The longest wait is kept because the delivery has to
            // be timed by the last fruit to set off.
            const float wait = static_cast<float>(boardRandom(0, 10)) * 0.1f;
            longestWait = std::max(longestWait, wait);
            // Halfway through, a jump is at the midpoint of its ends plus this height, so every
            // arc passes 170 above its landing point there. From y 870 to 1340 the midpoint is
            // 1105 and the height 1510 - 1105 = 405.
            const float height = (landing.y + 170.0f) - (start.y + landing.y) / 2;
            // The board may destroy the fruit during the wait. Holding it keeps the pointer valid
            // for the checks in collectFruit.
            engine::RefPtr<FruitSprite> collected(fruit);
            auto turn = [self, run, index, collected, c, r, level, kind, landing, height]() {
                FruitSprite* flying = run->pictures[index].get();
                // The fruit is claimed before its picture is shown, so one that has meanwhile gone
                // never appears to fly.
                if (!collectFruit(*self, collected, c, r, level, kind)) {
                    run->dropped[index] = true;
                    giveBackLater(self, flying);
                    return;
                }
                flying->setVisible(true);
                flying->runAction(engine::Sequence::create(
                    engine::JumpTo::create(1.5f, landing, height, 1), engine::CallFunc::create([run]() {
                        bounce(run->skeleton.get());
                        bounce(run->basket.get());
                    })));
            };
            picture->runAction(engine::Sequence::create(engine::DelayTime::create(wait), engine::CallFunc::create(turn)));
        }
    }
    // A flight lasts 1.5 seconds, so with a longest wait of 0.7 the delivery starts at 2.2. The
    // timer sits on the scene, so it runs even if there was no picture at all.
    scene.runAction(engine::Sequence::create(engine::DelayTime::create(longestWait + 1.5f),
                                             engine::CallFunc::create([self, run]() { deliverCollected(*self, run); })));
}

// The hammer's hit on the fruit at the cell: it is released and destroyed by the frame loop.
void hammerHit(GameScene& scene, int column, int row) {
    // The fruit is looked up at the moment of the hit, so an emptied cell is simply left alone.
    if (FruitSprite* fruit = scene.fruitAt(column, row)) {
        fruit->setEffect(false);
        fruit->setDelayDestroy(0.001f);
    }
}

void hammer(GameScene& scene, wcustom::WSkeleton* skeleton, int column, int row) {
    scene.playEffect("snd_item_sp3.mp3");
    const engine::Vec2 cellPosition = scene.positionOfCell(column, row);
    if (FruitSprite* fruit = scene.fruitAt(column, row)) {
        if (FruitSprite* body = fruit->getBody()) body->setLocalZOrder(10000);
        // Marks the fruit as taken until hammerHit releases it; ploughRow, for one, passes over
        // fruits marked this way.
        fruit->setEffect(true);
        skeleton->setPosition(fruit->getPosition());
    } else {
        skeleton->setPosition(cellPosition);
        CellSprite* cell = scene.cellAt(column, row);
        // Without a fruit the cover takes the blow at once, not at the hit event. hammerHit then
        // finds the cell empty unless a fruit has arrived in it.
        if (CellSprite* cover = cell ? cell->getEffect() : nullptr) {
            if (CellSprite::DestroyCallback hit = cover->getLastFuncDestroyEffect()) hit(1);
        }
    }
    // Shared by the event and the end handler, so whichever comes first strikes and the other does
    // not strike again.
    auto struck = std::make_shared<bool>(false);
    GameScene* self = &scene;
    skeleton->setOnEvent([self, struck, column, row](int, const engine::SkeletonEvent& event) {
        if (event.name != "item_event3" || *struck) return;
        *struck = true;
        hammerHit(*self, column, row);
    });
    setSkeletonEndOnce(&scene, skeleton, [self, struck, skeleton, column, row]() {
        // Without its hit event the hammer still strikes, so the fruit is never left taken.
        if (!*struck) {
            *struck = true;
            hammerHit(*self, column, row);
        }
        // The clip returns only now, so the hammer can swing beyond the board's edge. Marking the
        // board dirty comes with the booster's end.
        if (self->boardClip) self->boardClip->setEnable(true);
        self->boosterBusy = false;
        self->boardDirty = true;
        WPoolManager::getInstance()->privateCleanObject(skeleton);
    });
    skeleton->addAnimation("item3", false);
}

void puffDust(GameScene& scene, const engine::Vec2& at) {
    if (!scene.boardNode) return;
    WSprite* puff = scene.showEffect("effect_earth%d.png", 3, 6, 0.1f, at, nullptr, nullptr, true, nullptr, false, 1);
    if (!puff) return;
    // A node can have one parent only, so the puff is detached before it joins the board node, in
    // whose coordinates the position is given.
    if (puff->getParent()) puff->removeFromParent(false);
    scene.boardNode->addChild(puff, 10000);
    puff->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    puff->setPosition(at);
}

void ploughRow(GameScene& scene, int row, engine::Vec2 start) {
    const int columns = scene.columns();
    const float w = scene.cellSize.width;
    const float h = scene.cellSize.height;
    for (int c = 0; c < columns; ++c) {
        // Delays follow the plough from left to right. With 9 columns, column 3 waits 3 * 1.5 / 9
        // = 0.5 seconds.
        const float wait = static_cast<float>(c) * PLOUGH_RUN / static_cast<float>(columns);
        FruitSprite* fruit = scene.fruitAt(c, row);
        // A fruit already being destroyed or held by another effect is left to it; the cell's
        // cover is then considered instead.
        if (fruit && !fruit->isDestroy() && !fruit->isEffect()) {
            fruit->setDirection(engine::Vec2(0.0f, 1.0f));
            // The small addition keeps the delay above zero for column 0 as well.
            fruit->setDelayDestroy(wait + 0.001f);
            continue;
        }
        CellSprite* cell = scene.cellAt(c, row);
        const CellSprite* cover = cell && cell->isVisible() ? cell->getEffect() : nullptr;
        // A cover is only reached where no fruit took the hit, and only types 0 and 1 give way,
        // each passing its own type to the timer. The cell cannot be null here, as the cover came
        // from it.
        if (cover && (cover->getType() == 0 || cover->getType() == 1)) cell->addDestroyTimer(wait, cover->getType());
    }
    if (!scene.boardNode) return;
    WSprite* plough = WSprite::create("effect_earth1.png");
    // The arrival step below normally ends the booster. Without a sprite there is no arrival, so
    // the booster ends here; the delays already set on the row still stand.
    if (!plough) {
        scene.boosterBusy = false;
        scene.boardDirty = true;
        return;
    }
    scene.boardNode->addChild(plough, 10000);
    // The lower right corner is the anchor, so the plough's front edge starts at the middle of the
    // first visible cell, on the row's bottom line.
    plough->setPosition(start.x, start.y - h / 2);
    plough->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    if (engine::Animate* frames = WSupport::createAnimateFrom("effect_earth%d.png", 1, 3, 0.1f, false)) {
        plough->runAction(engine::RepeatForever::create(frames));
    }
    GameScene* self = &scene;
    engine::RefPtr<WSprite> keepPlough(plough);
    // Runs every 0.1 seconds until it is unscheduled. Its own reference keeps the plough valid for
    // reading the position.
    scene.schedule([self, keepPlough](float) { puffDust(*self, keepPlough->getPosition()); }, 0.1f,
                   engine::Scheduler::REPEAT_FOREVER, 0.0f, DUST_KEY);
    // One last puff is placed at the end point, then the dust stops before the plough is given
    // back, so no puff follows a node that is back in its pool.
    auto arrived = [self, plough]() {
        puffDust(*self, plough->getPosition());
        self->unschedule(DUST_KEY);
        giveBackLater(self, plough);
        self->boosterBusy = false;
        self->boardDirty = true;
    };
    plough->runAction(engine::Sequence::create(
        engine::MoveTo::create(PLOUGH_RUN, engine::Vec2(static_cast<float>(columns) * w / 2, start.y - h / 2 - 10.0f)),
        engine::CallFunc::create(arrived)));
}

void plough(GameScene& scene, wcustom::WSkeleton* skeleton, int row) {
    scene.playEffect("snd_item_sp4.mp3");
    if (scene.boardClip) scene.boardClip->setEnable(true);
    engine::Vec2 start(-1.0f, -1.0f);
    // Looks for the row's first visible cell from the left, since a board may have hidden cells at
    // its edge. (-1, -1) stands for none found.
    for (int c = 0; c < scene.columns(); ++c) {
        const CellSprite* cell = scene.cellAt(c, row);
        if (cell && cell->isVisible()) {
            start = cell->getPosition();
            break;
        }
    }
    if (start != engine::Vec2(-1.0f, -1.0f)) {
        skeleton->setPosition(start.x - scene.cellSize.width, start.y - scene.cellSize.height / 2 + 40.0f);
    }
    GameScene* self = &scene;
    // The row is ploughed only when the skeleton has finished. The skeleton then stays for one
    // more second, while boosterBusy is cleared by the plough's arrival, not here.
    setSkeletonEndOnce(&scene, skeleton, [self, skeleton, row, start]() {
        ploughRow(*self, row, start);
        self->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                 engine::CallFunc::create([keep = engine::RefPtr<wcustom::WSkeleton>(skeleton)]() {
                                                     WPoolManager::getInstance()->privateCleanObject(keep.get());
                                                 })));
    });
    skeleton->addAnimation("item4", false);
}

void upgrade(GameScene& scene, wcustom::WSkeleton* skeleton, int column, int row) {
    scene.playEffect("snd_item_sp5.mp3");
    // Held so that the event handler can later compare it with the grid, even if the fruit has
    // been destroyed by then.
    engine::RefPtr<FruitSprite> fruit(scene.fruitAt(column, row));
    const engine::Vec2 at = fruit ? fruit->getPosition() : scene.positionOfCell(column, row);
    skeleton->setPosition(at - engine::Vec2(0.0f, scene.cellSize.height / 2));
    GameScene* self = &scene;
    auto done = std::make_shared<bool>(false);
    skeleton->setOnEvent([self, fruit, done, column, row](int, const engine::SkeletonEvent& event) {
        if (event.name != "item_event5" || *done) return;
        *done = true;
        // The upgrade applies only if the same fruit is still in the same cell when the event
        // comes.
        if (!fruit || fruit->isDestroy() || self->fruitAt(column, row) != fruit.get()) return;
        if (fruit->iisDirty()) {
            const CellSprite* cell = self->cellAt(column, row);
            const CellSprite* cover = cell ? cell->getEffect() : nullptr;
            // A dirty fruit is cleaned instead of raised, and under a cover of type 8 it stays
            // dirty.
            if (!(cover && cover->getType() == 8)) fruit->setDirtyy(false);
            return;
        }
        // Kind 8 has no level above 3.
        const int top = fruit->getID() == 8 ? 3 : 4;
        // Level 2 becomes 3. An ordinary fruit stops at 4, while kind 8 stays at 3 if it is
        // already there.
        const int level = std::min(fruit->getLevel() + 1, top);
        fruit->setLevel(level, false);
        fruit->activeEffectLevel(nullptr, nullptr);
        fruit->setDirection(randomAxis());
        if (fruit->getID() == 4) self->refreshTomato();
        // Kind 8 is queued for destruction as soon as it stands at level 3. The contains test
        // keeps it from being queued twice.
        if (fruit->getID() == 8 && level == 3 && !self->destroyQueue.contains(fruit.get())) {
            self->destroyQueue.push_back(fruit.get());
        }
    });
    // Ends the booster when the animation ends, whether the event raised the fruit, cleaned it or
    // found it gone.
    setSkeletonEndOnce(&scene, skeleton, [self, skeleton]() {
        if (self->boardClip) self->boardClip->setEnable(true);
        self->boosterBusy = false;
        WPoolManager::getInstance()->privateCleanObject(skeleton);
    });
    skeleton->addAnimation("item5", false);
}

}  // namespace

// Checks its arguments itself, so it does not rely on the panel's checks. The stock is not touched
// here: the caller has already paid.
void GameScene::doSuportItem(engine::Vec2 cell, int item) {
    const int column = static_cast<int>(cell.x);
    const int row = static_cast<int>(cell.y);
    if (item < 1 || item > BOOSTER_COUNT || !isOnBoard(column, row)) return;
    FruitSprite* fruit = fruitAt(column, row);
    // Collecting needs a kind to collect.
    if (item == 2 && !fruit) return;
    clearSuggest();
    // Blocks further slot touches until the chosen booster clears it at its own end, which for
    // most comes long after this method has returned.
    boosterBusy = true;
    wcustom::WSkeleton* skeleton = wcustom::WSkeleton::createWithFile("item_sp.json", "item_sp.atlas", 1.0f);
    if (!skeleton) {
        boosterBusy = false;
        return;
    }
    // Boosters 3 to 5 position the skeleton in board coordinates, so it belongs to the board node.
    // collectKind adds its skeleton to the scene instead, because the basket flies out to the task
    // bar.
    if (item >= 3 && boardNode) boardNode->addChild(skeleton, 9999);
    switch (item) {
    case 1:
        playEffect("snd_item_sp1.mp3");
        if (boardClip) boardClip->setEnable(true);
        holdBusy();
        // The curtain's end gives the busy count back and ends the booster.
        startCurtain();
        break;
    case 2:
        // The fruit is known to exist because of the early return for booster 2 above.
        collectKind(*this, skeleton, fruit->getID());
        break;
    case 3:
        hammer(*this, skeleton, column, row);
        break;
    case 4:
        plough(*this, skeleton, row);
        break;
    // Only booster 5 can arrive here, as the range was checked at the top.
    default:
        upgrade(*this, skeleton, column, row);
        break;
    }
}
