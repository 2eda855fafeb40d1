/*
 * Runs a fruit as a short chain of pieces: a placeholder without pictures in front and a body with
 * the pictures at its end. Calls that draw go to the last body through lastBody(), while flags
 * such as effect, enabled and destroyed are written along the chain by forEachPiece(). A body has
 * no skeleton until setID() loads one, so level, emo and skin calls made earlier have nothing to
 * animate. Level animations finish in deferred actions that compare a running serial number, so an
 * overtaken one leaves the skeleton alone. Pieces come from a pool and resetContent() prepares
 * them for their next use.
 */
#include "gameplay/FruitSprite.h"

#include <algorithm>
#include <memory>
#include <new>

#include "engine/actions/Actions.h"
#include "engine/label/Label.h"
#include "engine/sprite/Animate.h"
#include "gameplay/BoardSupport.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSkeleton.h"
#include "toolkit/WSupport.h"

namespace {

// Covers sit above the quantity box, so a covered fruit has its number behind the cover.
// sparkleAt() draws one above the box, level with the covers.
constexpr int kQuantityBoxZ = 5;
constexpr int kCoverZ = 6;
constexpr int kQuantityLabelTag = 1;
// Longest chain of placeholder and bodies walked; a longer one is a broken link.
constexpr int kMaxChain = 8;

// Asked before the number is drawn in setQuantity() and before the level smoke is attached or
// shown; kinds 8 and 9 get neither there.
bool showsNoQuantity(int kind) { return kind == 8 || kind == 9; }

}  // namespace

// The reference that came with the pooled object passes to the autorelease pool, so the caller
// must add the fruit to a parent or retain it to keep it.
FruitSprite* FruitSprite::createFruit() {
    auto* fruit = dynamic_cast<FruitSprite*>(WPoolManager::getInstance()->getObject(WPoolManager::FRUIT_SPRITE));
    if (fruit == nullptr) {
        return nullptr;
    }
    fruit->engine::Sprite::init();
    fruit->inArrayPool = false;
    fruit->setName(WPoolManager::FRUIT_SPRITE);
    fruit->autorelease();
    return fruit;
}

// Builds the pictures hidden and without a skeleton; `format` is only stored, and setID() later
// turns it into file names. A picture that cannot be created leaves its pointer null, which is why
// the methods below test each one before use.
FruitSprite* FruitSprite::createFruitBody(const std::string& format) {
    auto* fruit = dynamic_cast<FruitSprite*>(WPoolManager::getInstance()->getObject(WPoolManager::FRUIT_SPRITE));
    if (fruit == nullptr) {
        return nullptr;
    }
    fruit->engine::Sprite::init();
    fruit->inArrayPool = false;
    fruit->isBody_ = true;
    if (WSprite* hint = WSprite::create("")) {
        hint->setVisible(false);
        fruit->addChild(hint);
        fruit->hintSprite = hint;
    }
    fruit->frameString = format;
    if (WSprite* box = WSprite::create("ig_box_quantity_fruit0.png")) {
        box->setVisible(false);
        fruit->addChild(box, kQuantityBoxZ);
        // The label is not kept in a field: quantityLabel() finds it again by this tag, so it has
        // to stay a direct child of the box.
        if (engine::Label* label = engine::Label::createWithBitmapFont("font_quantity.fnt", "0")) {
            const engine::Size boxSize = box->getContentSize();
            label->setPosition(engine::Vec2(boxSize.width / 2.0f, boxSize.height / 2.0f));
            label->setScale(0.9f);
            box->addChild(label, 0, kQuantityLabelTag);
        }
        fruit->quantityBox = box;
    }
    if (WSprite* smoke = WSprite::create("effect_smoke1.png")) {
        smoke->setVisible(false);
        smoke->setPosition(0.0f, -10.0f);
        smoke->setLocalZOrder(5);
        if (engine::Animate* frames = WSupport::createAnimateFrom("effect_smoke%d.png", 1, 4, 0.1f, true)) {
            // Only an animation with some length is repeated; without one the smoke stays a still
            // picture.
            if (frames->getDuration() > 0.0f) {
                smoke->runAction(engine::RepeatForever::create(frames));
            }
        }
        // Unlike the hint and the box, the smoke has no parent yet: setLevel() attaches it from
        // level 2 on. The counted pointer keeps it alive until then.
        fruit->smoke = smoke;
    }
    fruit->autorelease();
    return fruit;
}

// Yields null instead of throwing when memory runs out, and the create methods check for null.
FruitSprite* FruitSprite::newForPool() {
    return new (std::nothrow) FruitSprite();
}

FruitSprite::FruitSprite() {
    heal = 1;
}

FruitSprite::~FruitSprite() = default;

// Follows at most kMaxChain links and stops at a missing body or at a piece linked to itself.
// Callers compare the result with `this` to tell whether to forward or to do the work themselves.
FruitSprite* FruitSprite::lastBody() {
    FruitSprite* piece = this;
    for (int i = 0; i < kMaxChain && piece->body != nullptr && piece->body != piece; ++i) {
        piece = piece->body;
    }
    return piece;
}

// The cast only shares the walk above, which changes no piece.
const FruitSprite* FruitSprite::lastBody() const {
    return const_cast<FruitSprite*>(this)->lastBody();
}

// Calls `fn` on the first piece and then down the chain. It uses the stored link because getBody()
// may swap in the fake body and so change the chain during the walk.
template <typename Fn>
static void forEachPiece(FruitSprite* first, Fn fn) {
    FruitSprite* piece = first;
    for (int i = 0; i < kMaxChain && piece != nullptr; ++i) {
        fn(piece);
        FruitSprite* next = piece->getBodyLink();
        if (next == piece) break;
        piece = next;
    }
}

// A placeholder reports the size of its last body. A visible skeleton counts as the fixed `size`
// of 129 by 129, whatever its animation covers; otherwise the sprite's own size is used.
const engine::Size& FruitSprite::getContentSize() const {
    if (body != nullptr && body != this) {
        return lastBody()->getContentSize();
    }
    if (skeleton != nullptr && skeleton->isVisible()) {
        return size;
    }
    return WSprite::getContentSize();
}

// ---- Reuse and return ----

void FruitSprite::resetFruitFields() {
    // Shared by resetFruit() and resetContent(). The body link, the skeleton and the other
    // pictures are left alone, because the first keeps them in use and the second gives them back
    // itself.
    listBound.clear();
    relative.clear();
    effectLast.clear();
    checkCheck = 0;
    dataObject.reset();
    zoom = false;
    moving = true;
    queue = true;
    enabled = true;
    stack = false;
    dirty = false;
    enableDoubleClick = false;
    exploreAround = false;
    speed = 0.0f;
    quantity = 1;
    fakeBody = nullptr;
    templeBody = nullptr;
    fruitBoss = nullptr;
    // Covers go back top first, their hit reactions with them.
    const engine::RefVector<CellSprite> covers = overlays;
    // The stack is emptied before the covers go back, so nothing called on the way finds a
    // returned cover in it; the loop runs over the copy.
    overlays.clear();
    for (size_t i = covers.size(); i > 0; --i) {
        giveBackToPool(covers.at(i - 1));
    }
    destroyCallbacks.clear();
    destroyTimers.clear();
    dirtyMove = false;
    effect = false;
    level = 1;
    id = 1;
    heal = 1;
    rate = 0;
    templeLevel = 1;
    object = nullptr;
    destroyed = false;
    emo = false;
    hole = false;
    stepEffect = 0;
    direction = engine::Vec2();
    delayAddQuantity = 0.0f;
    delayBonusScore = 0.0f;
    delayDestroy = 0.0f;
    listRandomTomatoo.clear();
}

// Ends what suggest(), jump() and fadeTo() may have left running. The label text "1" matches the
// quantity that resetFruitFields() has just stored.
void FruitSprite::resetBodyPictures() {
    if (hintSprite != nullptr) {
        hintSprite->stopAllActions();
        hintSprite->setVisible(false);
    }
    if (skeleton != nullptr) {
        skeleton->stopAllActions();
        skeleton->setOpacity(255);
    }
    if (quantityBox != nullptr) {
        quantityBox->setVisible(false);
        if (engine::Label* label = quantityLabel()) {
            label->setString("1");
        }
    }
}

// Restarts a fruit in place, keeping its chain. A placeholder passes the reset on to its body. A
// body comes out as kind 1, level 1 with a freshly loaded skeleton, so another kind or level has
// to be set afterwards.
void FruitSprite::resetFruit() {
    resetFruitFields();
    setOpacity(255);
    if (isBody_) {
        updateSkin();
        resetBodyPictures();
        return;
    }
    // The fields were reset just above, so `destroyed` is false here and the fruit becomes visible
    // again.
    setVisible(!destroyed);
    if (body != nullptr && body != this) {
        body->resetFruit();
    }
}

// Each link is cleared before its object is given back, so code reached from giveBackToPool()
// cannot come upon a returned object through this fruit. A body linked to itself is only unlinked;
// giving it back would re-enter this reset.
void FruitSprite::resetContent() {
    // Only what this fruit owns goes back; its boss, its bound fruits and a fake body that is
    // another fruit's live body stay where they are.
    FruitSprite* ownBody = body != this ? body : nullptr;
    body = nullptr;
    giveBackToPool(ownBody);
    wcustom::WSkeleton* oldSkeleton = skeleton;
    skeleton = nullptr;
    giveBackToPool(oldSkeleton);
    WSprite* box = quantityBox;
    quantityBox = nullptr;
    giveBackToPool(box);
    WSprite* hint = hintSprite;
    hintSprite = nullptr;
    giveBackToPool(hint);
    // This local reference holds the smoke after the field is reset. A smoke that was never
    // attached has no parent to keep it alive until giveBackToPool() gets it.
    const engine::RefPtr<WSprite> oldSmoke = smoke;
    smoke.reset();
    giveBackToPool(oldSmoke.get());
    resetFruitFields();
    // createFruit() does not set this flag, so a former body can serve as a placeholder only
    // because it is cleared here.
    isBody_ = false;
    physical_ = false;
    // Counted up and not set to zero: a level step queued during the old use still holds an
    // earlier number and so does not touch the skeleton or `emo` of the next one.
    ++levelAnimationSerial_;
    size = engine::Size(129.0f, 129.0f);
    setOpacity(255);
    CellSprite::resetContent();
    // Set again after the base class reset, so a fruit starts with 1 whatever that reset leaves in
    // the field.
    heal = 1;
}

// ---- Chain ----

void FruitSprite::setBody(FruitSprite* value) { body = value; }

// Passing null only drops the link; `dirtyMove` keeps its value until setDirtyMove() or a reset
// changes it.
void FruitSprite::setFakeBody(FruitSprite* value) {
    fakeBody = value;
    if (value != nullptr) {
        dirtyMove = true;
    }
}

FruitSprite* FruitSprite::getFakeBody() const { return fakeBody; }

// Not a plain getter. With a fake body waiting and the old body missing or destroyed, the call
// makes the fake body the real one and clears the fake link. While the old body still lives, it
// returns the fake one and changes nothing. Use getBodyLink() to look without this effect.
FruitSprite* FruitSprite::getBody() {
    if (fakeBody == nullptr) {
        return body;
    }
    if (body == nullptr || body->isDestroy()) {
        body = fakeBody;
        fakeBody = nullptr;
        return body;
    }
    return fakeBody;
}

// ---- Forwarded and own operations ----

void FruitSprite::setID(int kind, bool showPicture) {
    // The kind is stored on this piece and on the last body. The body then replaces its skeleton,
    // even for an unchanged kind, so animation handlers, scale and position set on the old one are
    // gone. With the format "fruit%d", kind 3 loads fruit3.json and fruit3.atlas. If loading fails
    // the skeleton stays null and later animation calls skip it.
    id = kind;
    FruitSprite* target = lastBody();
    if (target != this) {
        target->setID(kind, showPicture);
        return;
    }
    // A placeholder that has no body yet just remembers the kind.
    if (!isBody_) {
        return;
    }
    wcustom::WSkeleton* old = skeleton;
    skeleton = nullptr;
    giveBackToPool(old);
    const std::string name = fillNumbers(frameString, {kind});
    skeleton = wcustom::WSkeleton::createWithFile(name + ".json", name + ".atlas", 1.0f);
    if (skeleton != nullptr) {
        addChild(skeleton);
        // "skin2" is the skin of a fruit that is not dirty; setDirtyy() switches between it and
        // "skin1".
        skeleton->changeSkin("skin2");
    }
}

int FruitSprite::getID() const {
    const FruitSprite* target = lastBody();
    return target != this ? target->getID() : id;
}

void FruitSprite::addEffect(CellSprite* cover) {
    FruitSprite* target = lastBody();
    if (target != this) {
        target->addEffect(cover);
        // The forwarded call refreshes the held flag of the last body alone. Repeating it from
        // here also updates this placeholder and the pieces between.
        if (cover == nullptr) {
            refreshHeldByCovers();
        }
        return;
    }
    if (cover != nullptr) {
        // A node has one parent at a time, so a cover is detached from its former one before it
        // joins the body.
        cover->removeFromParent(false);
        addChild(cover, kCoverZ);
    }
    CellSprite::addEffect(cover);
    if (cover == nullptr) {
        refreshHeldByCovers();
    }
}

CellSprite* FruitSprite::getEffect() const {
    const FruitSprite* target = lastBody();
    return target != this ? target->getEffect() : CellSprite::getEffect();
}

// With covers of types 2, 5, 2 and a wanted type 2, the bottom one is returned and 5, 2 remain. It
// leaves the stack only: its node is still a child of the body, and removing it from the screen is
// up to the caller.
CellSprite* FruitSprite::getEffect(int wanted, bool) {
    FruitSprite* target = lastBody();
    CellSprite* found = nullptr;
    for (size_t i = 0; i < target->overlays.size(); ++i) {
        CellSprite* cover = target->overlays.at(i);
        if (cover->getType() == wanted) {
            found = cover;
            target->overlays.erase(i);
            break;
        }
    }
    if (found != nullptr) {
        refreshHeldByCovers();
    }
    return found;
}

const engine::RefVector<CellSprite>& FruitSprite::getCovers() const { return lastBody()->overlays; }

bool FruitSprite::isSnowEffect() const {
    const CellSprite* top = getEffect();
    return top != nullptr && top->getType() == 2;
}

// Covers of type 2 and covers whose ID is DIRT_ID do not hold a fruit; a single other cover does.
// The result is written from this piece downwards, so call it on the placeholder to keep the whole
// chain in step.
void FruitSprite::refreshHeldByCovers() {
    bool held = false;
    for (CellSprite* cover : lastBody()->overlays) {
        if (cover->getID() != DIRT_ID && cover->getType() != 2) {
            held = true;
            break;
        }
    }
    forEachPiece(this, [held](FruitSprite* piece) { piece->setStack(held); });
}

// The accessors from here to setEffectLast() use this piece's own field and do not follow the
// chain: a value set on a placeholder is not visible on its body.
float FruitSprite::getDelayAddQuantity() const { return delayAddQuantity; }
void FruitSprite::setDelayAddQuantity(float value) { delayAddQuantity = value; }
float FruitSprite::getDelayBonusScore() const { return delayBonusScore; }
void FruitSprite::setDelayBonusScore(float value) { delayBonusScore = value; }
engine::Vec2 FruitSprite::getDirection() const { return direction; }
void FruitSprite::setDirection(engine::Vec2 value) { direction = value; }
float FruitSprite::getSpeed() const { return speed; }
void FruitSprite::setSpeed(float value) { speed = value; }
int FruitSprite::getStepEffect() const { return stepEffect; }
void FruitSprite::setStepEffect(int value) { stepEffect = value; }
int FruitSprite::getTempleLevel() const { return templeLevel; }
void FruitSprite::setTempleLevel(int value) { templeLevel = value; }
unsigned char FruitSprite::getcheckCheck() const { return checkCheck; }
void FruitSprite::setcheckCheck(unsigned char value) { checkCheck = value; }
bool FruitSprite::getDirtyMove() const { return dirtyMove; }
void FruitSprite::setDirtyMove(bool value) { dirtyMove = value; }
bool FruitSprite::getEnableDoubleClick() const { return enableDoubleClick; }
void FruitSprite::setEnableDoubleClick(bool value) { enableDoubleClick = value; }
bool FruitSprite::getExploreAround() const { return exploreAround; }
void FruitSprite::setExploreAround(bool value) { exploreAround = value; }
std::vector<std::vector<engine::Vec2>> FruitSprite::getRelative() const { return relative; }
void FruitSprite::setRelative(std::vector<std::vector<engine::Vec2>> value) { relative = std::move(value); }
// The data object is held by a counted reference. The temple body and the boss below are bare
// pointers to fruits this one does not own, so they must be cleared or reset before those fruits
// go away.
engine::RefCounted* FruitSprite::getDataObject() const { return dataObject.get(); }
void FruitSprite::setDataObject(engine::RefCounted* object) { dataObject = object; }
FruitSprite* FruitSprite::getTempleBody() const { return templeBody; }
void FruitSprite::setTempleBody(FruitSprite* value) { templeBody = value; }
FruitSprite* FruitSprite::getFruitBoss() const { return fruitBoss; }
void FruitSprite::setFruitBoss(FruitSprite* value) { fruitBoss = value; }
std::vector<engine::Vec2> FruitSprite::getListRandomTomatoo() const { return listRandomTomatoo; }
void FruitSprite::setListRandomTomatoo(std::vector<engine::Vec2> value) { listRandomTomatoo = std::move(value); }
std::string FruitSprite::getEffectLast() const { return effectLast; }
void FruitSprite::setEffectLast(std::string value) { effectLast = std::move(value); }

// Same field as getListRandomTomatoo(), but taken from the last body; on a placeholder the two can
// differ.
std::vector<engine::Vec2> FruitSprite::getListRandom() const { return lastBody()->listRandomTomatoo; }
void FruitSprite::setListRandom(std::vector<engine::Vec2> value) { lastBody()->listRandomTomatoo = std::move(value); }

bool FruitSprite::isEmo() const { return lastBody()->emo; }
int FruitSprite::getLevel() const { return lastBody()->level; }
bool FruitSprite::iisDirty() const { return lastBody()->dirty; }
// Reads the field behind getcheckCheck(), only at the end of the chain, so the two pairs agree
// only on a piece without a body.
unsigned char FruitSprite::getIndexCheck() const { return lastBody()->checkCheck; }
void FruitSprite::setIndexCheck(unsigned char value) { lastBody()->checkCheck = value; }
bool FruitSprite::isEffect() const { return lastBody()->effect; }
bool FruitSprite::isEnabledFruit() const { return lastBody()->enabled; }
bool FruitSprite::isQueue() const { return lastBody()->queue; }
bool FruitSprite::isZoom() const { return lastBody()->zoom; }
int FruitSprite::getRate() const { return lastBody()->rate; }

// Kind 9 counts as one whatever quantity was stored. The rate is not included; only the number on
// the box adds it.
int FruitSprite::getQuantity() const {
    const FruitSprite* target = lastBody();
    return target->getID() == 9 ? 1 : target->quantity;
}

void FruitSprite::setEffect(bool value) {
    forEachPiece(this, [value](FruitSprite* piece) { piece->effect = value; });
}

void FruitSprite::enableFruit(bool value) {
    forEachPiece(this, [value](FruitSprite* piece) { piece->enabled = value; });
}

void FruitSprite::activeQueue(bool value) {
    forEachPiece(this, [value](FruitSprite* piece) { piece->queue = value; });
}

// Marking the body along with the placeholder matters for getBody(), which tests the body's own
// flag before it lets a fake body take over.
void FruitSprite::setDestroy(bool value) {
    forEachPiece(this, [value](FruitSprite* piece) { piece->destroyed = value; });
}

// The level is stored first because the animation names are built from it. The smoke is attached
// at most once, from level 2 on, and stays hidden here; activeEffectLevel() makes it visible, so
// with `animate` false no smoke shows.
void FruitSprite::setLevel(int value, bool animate) {
    FruitSprite* target = lastBody();
    if (target != this) {
        level = value;
        target->setLevel(value, animate);
        return;
    }
    level = value;
    if (skeleton != nullptr && smoke) {
        smoke->setVisible(false);
        if (level >= 2 && !showsNoQuantity(id) && smoke->getParent() == nullptr) {
            addChild(smoke.get(), 5);
        }
    }
    if (animate) {
        // The empty function is deliberate input: it selects the path with the level-up animation,
        // while a null one would play just the resting animation of the level.
        activeEffectLevel([] {}, nullptr);
    }
}

// Sets `emo` and then takes one of three paths: without onDone the resting animation is queued;
// without a skeleton only the end is reported; otherwise the level-up animation plays and its end
// leads to the resting one. `level` must already hold the new level. The event callback is not
// passed on.
void FruitSprite::activeEffectLevel(std::function<void()> onDone, std::function<void(std::string)>) {
    FruitSprite* target = lastBody();
    if (target != this) {
        target->activeEffectLevel(std::move(onDone), nullptr);
        return;
    }
    if (smoke && smoke->getParent() != nullptr) {
        smoke->setVisible(level >= 2 && !showsNoQuantity(id));
    }
    emo = true;
    // Say two calls get the numbers 4 and 5: when a step queued by the first one runs, it sees 5
    // and leaves the skeleton and `emo` to the second.
    const int serial = ++levelAnimationSerial_;
    if (skeleton != nullptr) {
        skeleton->stopAnimation();
    }
    if (!onDone) {
        runAction(engine::CallFunc::create([this, serial] {
            if (serial == levelAnimationSerial_ && skeleton != nullptr) {
                skeleton->addAnimation(formatName("level%d", level), false);
            }
        }));
        return;
    }
    if (skeleton == nullptr) {
        // Nothing to wait for: the caller still hears the end one action step later.
        runAction(engine::CallFunc::create([this, serial, onDone] {
            if (serial == levelAnimationSerial_) emo = false;
            onDone();
        }));
        return;
    }
    // One handler for both ways an animation can end; it runs at most once per call, also
    // when the level animation it plays next is missing and calls back again.
    auto fired = std::make_shared<bool>(false);
    // The handler is copied into both callbacks below. They share one flag through the pointer; a
    // flag captured by value would let each copy fire once.
    auto handler = [this, serial, onDone, fired] {
        if (*fired) return;
        *fired = true;
        // Put off to an action so that the skeleton is not stopped, nor its handlers replaced,
        // from inside its own callback.
        runAction(engine::CallFunc::create([this, serial, onDone] {
            // A newer call owns the skeleton now; this call's caller still hears its end.
            const bool current = serial == levelAnimationSerial_;
            if (current) {
                emo = false;
                if (skeleton != nullptr) {
                    skeleton->stopAnimation();
                    skeleton->addAnimation(formatName("level%d", level), false);
                }
            }
            // The copy keeps the function alive during done(), even if that call removes the
            // action whose closure holds onDone.
            const std::function<void()> done = onDone;
            if (current && skeleton != nullptr) {
                // The handlers are cleared before done(), because done() may start another level
                // animation; clearing them afterwards would wipe the new ones.
                skeleton->setOnEnd(nullptr);
                skeleton->setFuncOnEndAnimation(nullptr);
            }
            // Comes last, since the caller may reset this fruit or give it back, and no member is
            // touched after it.
            done();
        }));
    };
    skeleton->setOnEnd([handler](int) { handler(); });
    skeleton->setFuncOnEndAnimation(handler);
    // Going to level 3 plays "up2-3", after which the handler starts "level3".
    skeleton->addAnimation(formatName("up%d-%d", level - 1, level), false);
}

// Affects only a smoke that setLevel() has already attached.
void FruitSprite::disableEffectLevel(bool off) {
    FruitSprite* target = lastBody();
    if (target != this) {
        target->disableEffectLevel(off);
        return;
    }
    if (smoke && smoke->getParent() != nullptr) {
        smoke->setVisible(!off);
    }
}

// Restarts the resting animation, which also makes pending level steps stale, then changes the
// skin. Cleaning a fruit does not bring its quantity box back; the next setQuantity() with `show`
// does, as it shows the box only while `dirty` is false.
void FruitSprite::setDirtyy(bool value) {
    FruitSprite* target = lastBody();
    if (target != this) {
        target->setDirtyy(value);
        return;
    }
    activeEffectLevel(nullptr, nullptr);
    if (value && quantityBox != nullptr) {
        quantityBox->setVisible(false);
    }
    if (skeleton != nullptr) {
        skeleton->changeSkin(value ? "skin1" : "skin2");
    }
    dirty = value;
}

// Loops the named animation until a completion reports at least `times` loops, then returns to the
// resting animation. With `times` 2, a report of 1 is passed over and a report of 2 ends it.
// Without a skeleton `emo` is set and nothing plays.
void FruitSprite::showEmo(const std::string& name, int times) {
    FruitSprite* target = lastBody();
    if (target != this) {
        target->showEmo(name, times);
        return;
    }
    emo = true;
    if (skeleton == nullptr) {
        return;
    }
    skeleton->setOnComplete([this, times](int, int loops) {
        // Deferred, as in activeEffectLevel(), to keep the skeleton from being changed inside its
        // callback. The handler is removed first, so the resting animation's own completions are
        // not counted.
        runAction(engine::CallFunc::create([this, times, loops] {
            if (loops < times || skeleton == nullptr) return;
            skeleton->setOnComplete(nullptr);
            emo = false;
            skeleton->stopAnimation();
            skeleton->addAnimation(formatName("level%d", level), false);
        }));
    });
    skeleton->addAnimation(name, true);
}

// Moves the skeleton down and anchors it at its bottom edge, so the squash keeps the base in
// place. It widens to 1.2 by 0.8 in 0.1 seconds, then springs back to full size in 0.8.
void FruitSprite::jump() {
    FruitSprite* target = lastBody();
    if (target != this) {
        target->jump();
        return;
    }
    if (skeleton == nullptr) {
        return;
    }
    skeleton->setPosition(engine::Vec2(0.0f, -64.0f));
    skeleton->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    skeleton->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1.2f, 0.8f),
        engine::EaseElasticOut::create(engine::ScaleTo::create(0.8f, 1.0f, 1.0f), 0.6f)));
}

// The skeleton stays at 0.9 of its width afterwards; the second step of jump() brings it back to
// 1.0.
void FruitSprite::fall() {
    FruitSprite* target = lastBody();
    if (target != this) {
        target->fall();
        return;
    }
    if (skeleton != nullptr) {
        skeleton->runAction(engine::ScaleTo::create(0.1f, 0.9f, 1.0f));
    }
}

void FruitSprite::fadeTo(float seconds, int from, int to) {
    FruitSprite* target = lastBody();
    if (target != this) {
        target->fadeTo(seconds, from, to);
        return;
    }
    if (skeleton == nullptr) {
        return;
    }
    // Clamped before the cast, which would otherwise wrap: 300 would turn into 44 instead of 255.
    // The start value applies at once, the end value after `seconds`.
    skeleton->setOpacity(static_cast<std::uint8_t>(std::clamp(from, 0, 255)));
    skeleton->runAction(engine::FadeTo::create(seconds, static_cast<std::uint8_t>(std::clamp(to, 0, 255))));
}

engine::Label* FruitSprite::quantityLabel() const {
    if (quantityBox == nullptr) {
        return nullptr;
    }
    return dynamic_cast<engine::Label*>(quantityBox->getChildByTag(kQuantityLabelTag));
}

// The sparkle gives itself back as the last step of its own sequence, so no field refers to it and
// several can play together.
void FruitSprite::sparkleAt(engine::Vec2 position) {
    WSprite* sparkle = WSprite::create("");
    engine::Animate* frames = WSupport::createAnimateFrom("effect_bonus5_%d.png", 1, 4, 0.1f, true);
    if (sparkle == nullptr || frames == nullptr) {
        return;
    }
    sparkle->setPosition(position);
    addChild(sparkle, kQuantityBoxZ + 1);
    sparkle->runAction(engine::Sequence::create(frames, engine::CallFunc::create([sparkle] {
        giveBackToPool(sparkle);
    })));
}

// Stores at most 9 and, when shown, writes quantity plus rate, also capped at 9. Quantity 1 with
// rate 0 hides the box, 1 with rate 1 shows "2", and 9 with rate 1 still shows "9". With `show`
// false the box stays as it is.
void FruitSprite::setQuantity(int value, bool show) {
    FruitSprite* target = lastBody();
    if (target != this) {
        target->setQuantity(value, show);
        return;
    }
    quantity = std::min(value, 9);
    if (!show || showsNoQuantity(id) || quantityBox == nullptr) {
        return;
    }
    if (quantity + rate < 2) {
        quantityBox->setVisible(false);
        return;
    }
    // Stops an earlier pop-up that is still scaling the box, as two scale actions would pull
    // against each other.
    quantityBox->stopAllActions();
    quantityBox->setVisible(!dirty);
    quantityBox->setScale(0.0f);
    quantityBox->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f), 0.3f));
    const engine::Size boxSize = quantityBox->getContentSize();
    // Puts a centred box into the lower right corner of the fruit. A box of 40 by 30 goes to (44,
    // -49), so its edges end at 64 and -64.
    quantityBox->setPosition(64.0f - boxSize.width / 2.0f, boxSize.height / 2.0f - 64.0f);
    if (engine::Label* label = quantityLabel()) {
        label->setString(formatName("%d", std::min(quantity + rate, 9)));
    }
    sparkleAt(quantityBox->getPosition());
}

void FruitSprite::setRate(int value) {
    FruitSprite* target = lastBody();
    if (target != this) {
        target->setRate(value);
        return;
    }
    if ((value != rate && value == 1) || value == 0) {
        // The rate is stored before the call because setQuantity() adds it to the number. With
        // quantity 3, changing the rate to 1 shows "4"; setting 1 again does not replay the
        // pop-up, and rates above 1 are only stored.
        rate = value;
        setQuantity(getQuantity(), value == 1);
    }
    rate = value;
}

void FruitSprite::zoomFruit(bool on) {
    FruitSprite* target = lastBody();
    if (target != this) {
        target->zoomFruit(on);
        return;
    }
    zoom = on;
    if (quantityBox == nullptr) {
        return;
    }
    if (!quantityBox->isVisible()) {
        quantityBox->setVisible(true);
        quantityBox->setScale(0.0f);
        quantityBox->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f), 0.3f));
    }
    quantityBox->setFrame(formatName("ig_box_quantity_fruit%d.png", on ? 1 : 0), true);
    // Measured after the frame change, since the two box pictures may differ in size.
    const engine::Size boxSize = quantityBox->getContentSize();
    const engine::Size own = getContentSize();
    quantityBox->setPosition(own.width / 2.0f - boxSize.width / 2.0f, boxSize.height / 2.0f - own.height / 2.0f);
    // Decides the final state: switching zoom off hides the box even if a quantity was on show,
    // until setQuantity() shows it again.
    quantityBox->setVisible(on);
    engine::Label* label = quantityLabel();
    if (on) {
        sparkleAt(quantityBox->getPosition());
        if (label != nullptr) label->setColor(engine::Color3B(75, 0, 130));
    } else if (label != nullptr) {
        label->setColor(engine::Color3B::WHITE);
    }
}

// Plays the focus animation once, then swaps to a glow that fades between 55 and 255 without end.
// Switching off only hides the hint; the next switch on stops the old actions before starting
// over.
void FruitSprite::suggest(bool on) {
    FruitSprite* target = lastBody();
    if (target != this) {
        target->suggest(on);
        return;
    }
    if (hintSprite == nullptr) {
        return;
    }
    if (on) {
        hintSprite->stopAllActions();
        hintSprite->setScale(0.8f);
        WSprite* hint = hintSprite;
        std::vector<engine::Action*> steps;
        if (engine::Animate* frames = WSupport::createAnimateFrom("ig_effect_focus_destroy%d.png", 1, 7, 0.05f, true)) {
            steps.push_back(frames);
        }
        // Runs as the first step when the focus frames are missing, so the glow still appears.
        steps.push_back(engine::CallFunc::create([hint] {
            hint->setFrame("img_splash_shadow.png", true);
            hint->setScale(1.0f);
            hint->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::FadeTo::create(1.0f, 55), engine::FadeTo::create(1.0f, 255))));
        }));
        hintSprite->runAction(engine::Sequence::create(steps));
    }
    hintSprite->setVisible(on);
}

// Only a piece without a body gives its smoke back here; a placeholder leaves that to its body. A
// repeated call finds the smoke already gone.
bool FruitSprite::destroy() {
    setVisible(false);
    if (body != nullptr && body != this) {
        body->destroySprite(true);
    } else if (smoke) {
        const engine::RefPtr<WSprite> oldSmoke = smoke;
        smoke.reset();
        giveBackToPool(oldSmoke.get());
    }
    destroyed = true;
    return true;
}

void FruitSprite::setMoving(bool value) { moving = value; }
bool FruitSprite::isMoving() const { return moving; }

// A pending delay of 0 or less counts as none. Starting from 0, 0.5 is stored and returns false,
// then 0.3 replaces it and returns true, then 0.8 is ignored and returns false.
bool FruitSprite::setDelayDestroy(float d) {
    if (delayDestroy > 0.0f) {
        const bool smaller = d < delayDestroy;
        delayDestroy = std::min(delayDestroy, d);
        return smaller;
    }
    delayDestroy = d;
    return false;
}

float FruitSprite::getDelayDestroy() const { return delayDestroy; }

void FruitSprite::setListBound(std::vector<FruitSprite*> list) { listBound = std::move(list); }

// Counts this fruit and its bound fruits that are in effect: itself plus one of two others gives
// 2. At zero the list is emptied, so the group is dissolved by asking. The pointers are not owned
// and must still be valid.
int FruitSprite::isBound() {
    int total = isEffect() ? 1 : 0;
    for (FruitSprite* other : listBound) {
        if (other != nullptr && other->isEffect()) {
            ++total;
        }
    }
    if (total == 0) {
        listBound.clear();
    }
    return total;
}

// The order matters: zoomFruit() places the box by getContentSize(), which gives the fixed fruit
// size only once setID() has put a visible skeleton in place.
void FruitSprite::updateSkin() {
    setVisible(!destroyed);
    setLevel(level, false);
    setID(id, true);
    zoomFruit(zoom);
}

bool FruitSprite::isLock() const { return false; }
void FruitSprite::lockFruit(bool) {}
void FruitSprite::intiFruit() {}
void FruitSprite::enablePhysical(bool on) { physical_ = on; }
bool FruitSprite::isPhysical() const { return physical_; }
void FruitSprite::setStep(int value) { stepEffect = value; }

// Changes the picture only; the `dirty` flag keeps its value.
void FruitSprite::defaultSkin() {
    if (wcustom::WSkeleton* own = lastBody()->skeleton) {
        own->changeSkin("skin2");
    }
}

// Skips null and fruits already listed; a fruit listed twice would be counted twice by isBound().
void FruitSprite::boundFruit(FruitSprite* other) {
    if (other != nullptr && std::find(listBound.begin(), listBound.end(), other) == listBound.end()) {
        listBound.push_back(other);
    }
}
