// One fruit: a placeholder that sits in the board grid and forwards to its body, and the body
// that carries the skeleton, the quantity box, the level smoke and the hint. Dialogs use a body
// alone. Covers stack on a fruit as overlays stack on a cell.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "gameplay/CellSprite.h"

namespace wcustom {
class WSkeleton;
}
namespace engine {
class Label;
}

class FruitSprite : public CellSprite {
public:
    // Fruit code of a kind and level: kind + 9 x (level - 1).
    static int codeOf(int kind, int level) { return kind + 9 * (level - 1); }

    // A placeholder from the "fruitsprite" pool, without a picture; autoreleased or null.
    static FruitSprite* createFruit();
    // A body from the "fruitsprite" pool with its pictures; `format` names the skeleton
    // ("fruit%d"); autoreleased or null.
    static FruitSprite* createFruitBody(const std::string& format);
    // A new fruit for the pool's constructor (one reference for the caller).
    static FruitSprite* newForPool();

    FruitSprite();
    ~FruitSprite() override;

    const engine::Size& getContentSize() const override;
    // Gives back only what the fruit owns (its body, fake body once when it is not the body,
    // its covers, skeleton, quantity box, hint and smoke); links to other fruits are dropped.
    void resetContent() override;
    void setID(int kind, bool showPicture) override;
    int getID() const override;

    void addEffect(CellSprite* cover) override;
    CellSprite* getEffect() const override;
    virtual float getDelayAddQuantity() const;
    virtual void setDelayAddQuantity(float value);
    virtual float getDelayBonusScore() const;
    virtual void setDelayBonusScore(float value);
    virtual engine::Vec2 getDirection() const;
    virtual void setDirection(engine::Vec2 value);
    virtual float getSpeed() const;
    virtual void setSpeed(float value);
    virtual int getStepEffect() const;
    virtual void setStepEffect(int value);
    virtual int getTempleLevel() const;
    virtual void setTempleLevel(int value);
    virtual unsigned char getcheckCheck() const;
    virtual void setcheckCheck(unsigned char value);
    virtual bool getDirtyMove() const;
    virtual void setDirtyMove(bool value);
    virtual bool getEnableDoubleClick() const;
    virtual void setEnableDoubleClick(bool value);
    virtual bool getExploreAround() const;
    virtual void setExploreAround(bool value);
    virtual std::vector<std::vector<engine::Vec2>> getRelative() const;
    virtual void setRelative(std::vector<std::vector<engine::Vec2>> value);
    virtual engine::RefCounted* getDataObject() const;
    virtual void setDataObject(engine::RefCounted* object);
    virtual FruitSprite* getTempleBody() const;
    virtual void setTempleBody(FruitSprite* value);
    virtual FruitSprite* getFruitBoss() const;
    virtual void setFruitBoss(FruitSprite* value);
    virtual std::vector<engine::Vec2> getListRandomTomatoo() const;
    virtual void setListRandomTomatoo(std::vector<engine::Vec2> value);
    virtual std::string getEffectLast() const;
    virtual void setEffectLast(std::string value);

    // Chain: the placeholder forwards to its last body.
    void setBody(FruitSprite* value);
    // A non-null fake body also marks the picture as travelling.
    void setFakeBody(FruitSprite* value);
    FruitSprite* getFakeBody() const;
    // The fake body while the old body finishes; once the old body is destroyed the fake
    // body becomes the body.
    FruitSprite* getBody();
    // The piece at the end of the chain (this fruit when it has no body).
    FruitSprite* lastBody();
    const FruitSprite* lastBody() const;
    // The body link as stored, without the fake-body hand-over of getBody().
    FruitSprite* getBodyLink() const { return body; }
    // Made by createFruitBody (carries the pictures).
    bool isBodyPiece() const { return isBody_; }

    // First cover (bottom first) of `type`, taken off the stack and returned; null if none.
    CellSprite* getEffect(int type, bool take);
    // The top cover exists and is of type 2.
    bool isSnowEffect() const;
    // Covers of the last body, bottom first.
    const engine::RefVector<CellSprite>& getCovers() const;
    // Held exactly while one of the covers is of a type other than 2; recomputed on every
    // cover taken off.
    void refreshHeldByCovers();

    void showEmo(const std::string& name, int times);
    bool isEmo() const;
    int getLevel() const;
    void setLevel(int value, bool animate);
    void jump();
    void fall();
    void setQuantity(int value, bool show);
    int getQuantity() const;
    void setRate(int value);
    int getRate() const;
    void zoomFruit(bool on);
    bool isZoom() const;
    void suggest(bool on);
    std::vector<engine::Vec2> getListRandom() const;
    void setListRandom(std::vector<engine::Vec2> value);
    void setDirtyy(bool value);
    bool iisDirty() const;
    unsigned char getIndexCheck() const;
    void setIndexCheck(unsigned char value);
    bool isEffect() const;
    bool isEnabledFruit() const;
    bool isQueue() const;
    void fadeTo(float seconds, int from, int to);
    // Plays the level-up animation; onDone runs exactly once, one action step after it ends
    // (also when the skeleton lacks it). With an empty onDone the level animation just plays.
    void activeEffectLevel(std::function<void()> onDone, std::function<void(std::string)> onEvent);
    void disableEffectLevel(bool off);
    void setEffect(bool value);
    void enableFruit(bool value);
    void activeQueue(bool value);
    void setDestroy(bool value);

    bool destroy();
    void setMoving(bool value);
    bool isMoving() const;
    // Keeps the smaller pending delay; true when `d` was smaller than a pending one.
    bool setDelayDestroy(float d);
    float getDelayDestroy() const;
    void setListBound(std::vector<FruitSprite*> list);
    const std::vector<FruitSprite*>& getListBound() const { return listBound; }
    int isBound();
    void updateSkin();
    void resetFruit();

    // Present as the game ships them; nothing calls them for play.
    bool isLock() const;
    void lockFruit(bool on);
    void intiFruit();
    void enablePhysical(bool on);
    bool isPhysical() const;
    void setStep(int value);
    void defaultSkin();
    void boundFruit(FruitSprite* other);

    wcustom::WSkeleton* getSkeleton() const { return skeleton; }
    WSprite* getQuantityBox() const { return quantityBox; }
    WSprite* getSmoke() const { return smoke.get(); }
    WSprite* getHintSprite() const { return hintSprite; }

protected:
    float delayAddQuantity = 0.0f;
    float delayBonusScore = 0.0f;
    engine::Vec2 direction;
    float speed = 0.0f;
    int stepEffect = 0;
    int templeLevel = 1;
    unsigned char checkCheck = 0;
    bool dirtyMove = false;
    bool enableDoubleClick = false;
    bool exploreAround = false;
    std::vector<std::vector<engine::Vec2>> relative;
    engine::RefPtr<engine::RefCounted> dataObject;
    FruitSprite* templeBody = nullptr;
    FruitSprite* fruitBoss = nullptr;
    std::vector<engine::Vec2> listRandomTomatoo;
    std::string effectLast;
    std::vector<FruitSprite*> listBound;
    FruitSprite* fakeBody = nullptr;
    FruitSprite* body = nullptr;
    engine::Size size{129.0f, 129.0f};
    wcustom::WSkeleton* skeleton = nullptr;
    WSprite* quantityBox = nullptr;
    engine::RefPtr<WSprite> smoke;
    WSprite* hintSprite = nullptr;
    bool moving = true;
    bool effect = false;
    bool zoom = false;
    bool enabled = true;
    bool queue = true;
    bool dirty = false;
    bool emo = false;
    int level = 1;
    int quantity = 1;
    int rate = 0;
    float delayDestroy = 0.0f;
    bool physical_ = false;
    bool isBody_ = false;
    // Counts the calls of activeEffectLevel, so a stale deferred handler does nothing.
    int levelAnimationSerial_ = 0;

private:
    void resetFruitFields();
    void resetBodyPictures();
    engine::Label* quantityLabel() const;
    void sparkleAt(engine::Vec2 position);
};
