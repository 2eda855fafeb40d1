/*
 * Builds and owns the one layer that holds the top bar, the sync indicator, the gift video button,
 * the purchase layer and the dialog boxes over a dimming sheet. getInstance makes it on first use,
 * init builds the fixed nodes, and only then are its methods published through StateHooks and
 * GameSceneHooks; the destructor takes those hooks back. Boxes are made at their first showing,
 * and their setVisible methods funnel into showOrHide, which clears other boxes, sets the running
 * scene's sleep, slides the box and fades the dim. A one-second timer copies lives and balances
 * from DatabaseController to the bar.
 */
#include "scenes/TopLayer.h"

#include <cctype>
#include <new>
#include <typeinfo>

#include "dialogs/BoxBoosterItems.h"
#include "dialogs/BoxBuyHeath.h"
#include "dialogs/BoxBuyMoves.h"
#include "dialogs/BoxHelp.h"
#include "dialogs/BoxInappPurchase.h"
#include "dialogs/BoxIntroGame.h"
#include "dialogs/BoxInviteBig.h"
#include "dialogs/BoxInviteSmall.h"
#include "dialogs/BoxMail.h"
#include "dialogs/BoxMissionMap.h"
#include "dialogs/BoxNewGame.h"
#include "dialogs/BoxPauseGame.h"
#include "dialogs/BoxPokeFriend.h"
#include "dialogs/BoxPokeList.h"
#include "dialogs/BoxQuitLevel.h"
#include "dialogs/BoxResult.h"
#include "dialogs/BoxSendLive.h"
#include "dialogs/BoxThemeSelect.h"
#include "dialogs/BoxWebContent.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/DialogHooks.h"
#include "engine/actions/Actions.h"
#include "engine/base/Creation.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Animate.h"
#include "gameplay/GameSceneHooks.h"
#include "scenes/BaseScene.h"
#include "scenes/HeadsUpEvents.h"
#include "scenes/PurchaseLayer.h"
#include "state/DatabaseController.h"
#include "state/SettingController.h"
#include "state/StateHooks.h"
#include "state/VideoController.h"
#include "toolkit/CustomActions.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSkeleton.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"

using engine::Vec2;

namespace {

constexpr const char* kFont = "Showcard Gothic.ttf";
// Height over width above which a screen counts as tall: 1080 by 2340 gives about 2.17 and is
// tall, 1080 by 1920 gives about 1.78 and is not.
constexpr float kTallRatio = 2.06f;
// How much lower the shown bar rests on a tall screen; the cloud picture sits at the bar's top
// edge, where this opens a gap.
constexpr float kTallDrop = 100.0f;
constexpr float kPanelInset = 194.0f;
// From this count up the bar reads FULL, the lives plus button is hidden and a tap on the lives
// panel does nothing.
constexpr int kFullLives = 5;

// A plain pointer that holds no reference of its own. The destructor clears it, so the next
// getInstance builds a new layer instead of returning a dead one.
TopLayer* instance = nullptr;

// The box's class name for the event line: the ABI's name of a class at global scope is its
// length followed by the name.
std::string className(const std::type_info& type) {
    std::string name = type.name();
    std::size_t i = 0;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    // With that naming, "13BoxMissionMap" stops the scan at index 2 and gives "BoxMissionMap"; a
    // name with no leading digits comes back whole.
    return name.substr(i);
}

}  // namespace

// Returns null when allocation or init fails, and the pointer is reset so that a later call tries
// again. Code that init reaches gets the layer while it is still half built.
TopLayer* TopLayer::getInstance() {
    if (instance == nullptr) {
        auto* layer = new (std::nothrow) TopLayer();
        // Stored before the initialiser so that code it reaches finds the one layer.
        instance = layer;
        const bool ok = layer && layer->init();
        if (!engine::autoreleasedOrNull(layer, ok)) instance = nullptr;
    }
    return instance;
}

// Never creates the layer, so the result may be null; for callers that must not bring the layer
// into being just by asking.
TopLayer* TopLayer::existingInstance() { return instance; }

TopLayer::TopLayer() = default;

// The hooks hold lambdas that capture this, so each one must be emptied here or a later call would
// run on a destroyed layer. A hook added in registerHooks needs its matching line here.
TopLayer::~TopLayer() {
    if (instance == this) instance = nullptr;
    StateHooks& state = StateHooks::get();
    state.setSyncWifi = nullptr;
    state.setPurchaseState = nullptr;
    state.setContentPurchase = nullptr;
    GameSceneHooks& level = GameSceneHooks::get();
    level.setVisibleShowHealth = nullptr;
    level.setVisibleIntroGame = nullptr;
    level.setVisiblePauseGame = nullptr;
    level.isResultBoxShown = nullptr;
    level.setVisibleResult = nullptr;
    level.setVisibleBoosterItem = nullptr;
    // The rows of the boxes this layer owns.
    level.introSetMission = nullptr;
    level.setPauseCallbacks = nullptr;
    level.resultShowStar = nullptr;
    level.resultSetScore = nullptr;
    level.resultSetReward = nullptr;
    level.resultSetPercent = nullptr;
    level.resultSetMissionFailed = nullptr;
    level.resultSetCallbacks = nullptr;
    level.boosterShopSetType = nullptr;
    level.boosterShopSetCallbacks = nullptr;
    level.makeHelpRow = nullptr;
}

// Needs visibleSize, which init reads before anything else. The width test keeps a size not yet
// set from causing a division by zero.
bool TopLayer::isTall() const {
    return visibleSize.width > 0 && visibleSize.height / visibleSize.width > kTallRatio;
}

// Order matters: visibleSize comes first because the positions and isTall use it, and the labels
// must exist before the first refresh. A missing bar, dim or purchase layer makes the whole layer
// fail.
bool TopLayer::init() {
    if (!engine::Node::init()) return false;
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    topBar = WSprite::create("img_map_top_bar.png");
    if (!topBar) return false;
    const engine::Size bar = topBar->getContentSize();
    topBar->setPosition(Vec2(w / 2, h - bar.height / 2));
    topBar->registerTouch();
    topBar->enableSwallow(true);
    addChild(topBar, Z_BAR);
    if (isTall()) {
        cloudCover = WSprite::create("img_cover_cloud.png");
        // As a child of the bar the cover slides along with it, and its negative order puts it
        // behind the bar's own picture.
        cloudCover->setPosition(Vec2(bar.width / 2, bar.height));
        topBar->addChild(cloudCover, -1);
    }

    syncIndicator = WSprite::create("btn_wifi_status.png");
    // Parked beyond the left edge until setSyncWifi slides it in. The two heights are repeated
    // there and must stay the same, or the indicator would drift up or down as it slides.
    syncIndicator->setPosition(Vec2(-100, isTall() ? 830 : 730));
    addChild(syncIndicator, Z_BAR);
    WSprite* wave = WSprite::create("");
    wave->setPosition(Vec2(syncIndicator->getContentSize().width / 2, syncIndicator->getContentSize().height / 2));
    syncIndicator->addChild(wave);
    if (engine::Animate* frames = WSupport::createAnimateFrom("img_wifi_%d.png", 1, 4, 0.1f, false))
        wave->runAction(engine::RepeatForever::create(engine::Sequence::create(frames, engine::DelayTime::create(0.5f))));

    dimLayer = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 255));
    if (!dimLayer) return false;
    // Opacity is also the touch gate: at zero, onDimTouchBegan lets touches through. The sheet
    // therefore has to start fully transparent.
    dimLayer->setOpacity(0);
    addChild(dimLayer, Z_DIM);
    auto* listener = engine::OneByOneTouchListener::create();
    // With swallowing on, a touch that the callback claims goes no further to the listeners behind
    // the sheet.
    listener->setSwallowTouches(true);
    listener->onBegan = [this](engine::Touch* touch, engine::Event* event) { return onDimTouchBegan(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener, dimLayer);

    resultSkeleton = SkeletonAnimationCustom::createWithName("");
    // The skeleton is optional: without it init still succeeds and setSkeletonState simply
    // returns.
    if (resultSkeleton) {
        resultSkeleton->setVisible(false);
        addChild(resultSkeleton, Z_SKELETON);
    }

    purchaseLayer = PurchaseLayer::create();
    if (!purchaseLayer) return false;
    purchaseLayer->setPosition(Vec2(w / 2, h / 2));
    addChild(purchaseLayer, Z_PURCHASE);

    DatabaseController* db = DatabaseController::getInstance();
    initialFreeMoney = db->getNowMoneyFree();
    initialPaidMoney = db->getNowMoneyPurchase();
    livesPanel = addPanel(kPanelInset, [this] { onLivesPanel(); }, livesIcon, "img_map_top_item_1.png",
                          &livesPlusButton, livesText, "");
    freeMoneyPanel = addPanel(bar.width / 2, [this] { onFreeMoneyPanel(); }, freeMoneyIcon, "img_map_top_item_2.png",
                              nullptr, freeMoneyLabel, WSupport::formatText("%d", initialFreeMoney));
    paidMoneyPanel = addPanel(bar.width - kPanelInset, [this] { onPaidMoneyPanel(); }, paidMoneyIcon,
                              "img_map_top_item_3.png", nullptr, paidMoneyLabel,
                              WSupport::formatText("%d", initialPaidMoney));
    // rollMoney compares the tag with the balance, so the tags must match the starting texts
    // before the first refresh; otherwise the labels would roll from an unrelated number.
    freeMoneyLabel->setTag(initialFreeMoney);
    paidMoneyLabel->setTag(initialPaidMoney);
    livesCountLabel = engine::Label::createWithBitmapFont("font_4.fnt", "");
    livesCountLabel->setPosition(
        Vec2(livesIcon->getContentSize().width / 2 + 2, livesIcon->getContentSize().height / 2));
    livesIcon->addChild(livesCountLabel);

    // Fills the bar at once instead of leaving it blank for the timer's first second. It uses the
    // lives text, the plus button, the count label and both money labels, so it must follow their
    // creation.
    updateInformation();
    // Dropping the key first keeps a single refresh timer running under it.
    unschedule(REFRESH_KEY);
    schedule([this](float) { updateInformation(); }, 1.0f, REFRESH_KEY);
    setVisibleShowHealth(false, 0.5f);

    giftVideoButton = WButtonSprite::create("btn_gift_video.png", "");
    giftVideoButton->setEffect(7, 1.0f);
    // Starts invisible; updateStateGiftVideo fades it in when a video can be played.
    giftVideoButton->setOpacity(0);
    giftVideoButton->setPosition(Vec2(w - giftVideoButton->getContentSize().width / 2 - 30, h / 2 + 200));
    giftVideoButton->registerTouch();
    giftVideoButton->setOnTouchFunc([this] { onGiftVideo(); });
    addChild(giftVideoButton, Z_GIFT_VIDEO);

    // Comes last, so outside code reaches the layer only once its nodes exist, and an init that
    // failed earlier has published nothing.
    registerHooks();
    return true;
}

// Hands the icon and the label back through references, so the caller's fields are filled when it
// returns. The x is measured within the bar, not on the screen, and plus may be null when the
// caller has no use for the button.
WSprite* TopLayer::addPanel(float x, const std::function<void()>& handler, WSprite*& icon, const char* iconImage,
                            WButtonSprite** plus, WLabel*& label, const std::string& text) {
    WSprite* panel = WSprite::create("img_map_top_itembg.png");
    panel->setPosition(Vec2(x, topBar->getContentSize().height / 2));
    panel->registerTouch();
    panel->enableSwallow(true);
    panel->setOnTouchFunc(handler);
    topBar->addChild(panel);
    const engine::Size size = panel->getContentSize();

    icon = WSprite::create(iconImage);
    icon->setPosition(Vec2(40, size.height / 2 + 10));
    panel->addChild(icon);

    // Every panel has its plus button; only the lives one is kept, to be shown and hidden.
    WButtonSprite* button = WButtonSprite::create("img_map_top_item_add.png", "");
    button->setEffect(2, 1.0f);
    button->setPosition(Vec2(size.width - 15, size.height - 15));
    button->registerTouch();
    // The button lies on a panel that carries the same handler; swallowing its touch keeps one tap
    // from running the handler twice.
    button->enableSwallow(true);
    button->setOnTouchFunc(handler);
    panel->addChild(button);
    if (plus) *plus = button;

    label = WLabel::createWithTTF(text, kFont, 50);
    label->setPosition(Vec2(size.width / 2 + 30, size.height / 2 - 7));
    panel->addChild(label);
    return panel;
}

void TopLayer::registerHooks() {
    StateHooks& state = StateHooks::get();
    state.setSyncWifi = [this](bool on) { setSyncWifi(on); };
    // The hook carries the state as a plain int and the cast does no range check, so callers must
    // pass a value of PurchaseStateType.
    state.setPurchaseState = [this](int value) { setPurchaseState(static_cast<PurchaseStateType>(value)); };
    state.setContentPurchase = [this](const std::string& text) { setContentPurchase(text); };
    GameSceneHooks& level = GameSceneHooks::get();
    level.setVisibleShowHealth = [this](bool visible, float delay) { setVisibleShowHealth(visible, delay); };
    level.setVisibleIntroGame = [this](bool visible, bool keep) { setVisibleIntroGame(visible, keep); };
    level.setVisiblePauseGame = [this](bool visible, bool keep) { setVisiblePauseGame(visible, keep); };
    // Stays true while the box slides out, because showOrHide hides or drops a box only after its
    // slide has ended.
    level.isResultBoxShown = [this] { return boxResult != nullptr && boxResult->isVisible(); };
    level.setVisibleResult = [this](bool visible, bool keep) { setVisibleResult(visible, keep); };
    level.setVisibleBoosterItem = [this](bool visible, bool keep) { setVisibleBoosterItem(visible, keep); };
    // The intro, pause, result and shop boxes are this layer's: their rows reach them through it.
    installDialogHooks(level);
}

// Returning true claims the touch, and the swallowing listener then stops it. DIM_OPACITY must
// stay above zero for this to block anything.
bool TopLayer::onDimTouchBegan(engine::Touch*, engine::Event*) {
    // While a box is up or the dim still fades, nothing below it may be touched.
    return dimLayer->getOpacity() != 0;
}

// --- The bar ---

void TopLayer::setVisibleShowHealth(const bool& show, const float& delay) {
    const int state = show ? BAR_SHOWN : BAR_HIDDEN;
    // The tag remembers the last requested state, so repeating a request neither restarts the
    // slide nor its delay. A request for the other state stops the slide and starts from wherever
    // the bar is.
    if (topBar->getTag() == state) return;
    topBar->setTag(state);
    topBar->stopAllActions();
    const float barHeight = topBar->getContentSize().height;
    if (show) {
        // A finished hide leaves the node invisible, so it has to be switched on before it moves.
        topBar->setVisible(true);
        // For a bar 200 high, a screen of 1080 by 2340 gives y = 2340 - 100 - 100 = 2140, while
        // 1080 by 1920 has no drop and gives 1820.
        const Vec2 target(visibleSize.width / 2, visibleSize.height - barHeight / 2 - (isTall() ? kTallDrop : 0));
        topBar->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::EaseExponentialInOut::create(engine::MoveTo::create(SLIDE_SECONDS, target))));
    } else {
        // The delay applies to showing only; hiding starts at once. Hide runs after the move, so
        // the bar is seen leaving.
        topBar->runAction(engine::Sequence::create(
            engine::EaseExponentialIn::create(engine::MoveTo::create(SLIDE_SECONDS, hiddenPosition())),
            engine::Hide::create()));
    }
}

void TopLayer::updateInformation() {
    DatabaseController* db = DatabaseController::getInstance();
    // Asked for before the lives are read, the same order as in onLivesPanel and onPlayMissionMap;
    // keep it so.
    const std::string countdown = db->getTimeCountDown();
    const int lives = db->getNowHeath();
    if (lives < kFullLives) {
        livesText->setString(countdown);
        livesPlusButton->setVisible(true);
        livesCountLabel->setString(WSupport::formatText("%d", lives));
    } else {
        livesText->setString("FULL");
        livesPlusButton->setVisible(false);
        // Shows the full count even when more lives are stored: 7 lives still read as 5.
        livesCountLabel->setString(WSupport::formatText("%d", kFullLives));
    }
    rollMoney(freeMoneyLabel, db->getNowMoneyFree());
    rollMoney(paidMoneyLabel, db->getNowMoneyPurchase());
}

void TopLayer::rollMoney(WLabel* label, int balance) {
    // The label's tag is the value it shows, also during a roll, so a change in mid-roll rolls
    // on from what the player sees.
    if (label->getTag() == balance) return;
    label->stopAllActions();
    // With tag 100 and balance 150 the label rolls from 100 to 150 in half a second. The start
    // value must be read here, before the next line moves the tag to the target.
    label->runAction(ScoreJumpTo::create(0.5f, label->getTag(), balance));
    label->setTag(balance);
}

void TopLayer::setSyncWifi(const bool& on) {
    // Stops a slide still under way, so that two moves never pull the indicator in different
    // directions; the new one starts from its present place.
    syncIndicator->stopActionByTag(MOTION_TAG);
    engine::Action* move = engine::MoveTo::create(SLIDE_SECONDS, Vec2(on ? 100 : -100, isTall() ? 830 : 730));
    move->setTag(MOTION_TAG);
    syncIndicator->runAction(move);
}

void TopLayer::updateStateGiftVideo(const bool& show) {
    giftVideoButton->stopActionByTag(MOTION_TAG);
    engine::Action* fade = nullptr;
    if (show) {
        // Readiness is read once per call. With no video ready, a request to show fades to zero
        // just like hiding, so call again when one may have become available.
        const bool ready = VideoController::getInstance()->isCanPlayVideo(VIDEO_GOLD);
        fade = engine::FadeTo::create(SLIDE_SECONDS, ready ? 255 : 0);
    } else {
        fade = engine::FadeTo::create(0.5f, 0);
    }
    fade->setTag(MOTION_TAG);
    giftVideoButton->runAction(fade);
}

void TopLayer::setSkeletonState(const bool& visible, const std::string& skeleton, const std::string& animation,
                                const Vec2& position) {
    if (!resultSkeleton) return;
    // A position of (0, 0) means leave the skeleton where it is, so it can't be used to move it to
    // the origin; (0, 300) is applied. The names are ignored when hiding.
    if (position.x != 0 || position.y != 0) resultSkeleton->setPosition(position);
    if (visible) {
        resultSkeleton->setFrameWithName(skeleton);
        resultSkeleton->addAnimation(animation, true);
    }
    resultSkeleton->setVisible(visible);
}

void TopLayer::setContentPurchase(const std::string& text) {
    // Kept because setPurchaseState writes it to the layer again and adds it to the event line.
    // Set the text before the state, or the state appears with the previous message.
    purchaseMessage = text;
    purchaseLayer->setContentText(text);
}

void TopLayer::setPurchaseState(const PurchaseStateType& state) {
    purchaseLayer->setContentText(purchaseMessage);
    // Lifts the purchase layer to its raised order before the new state is applied.
    purchaseLayer->setLocalZOrder(Z_PURCHASE_RAISED);
    purchaseLayer->setPurchaseState(state);
    headsup::report("purchase", std::to_string(static_cast<int>(state)) + " " + purchaseMessage);
}

// --- Panels ---

void TopLayer::onLivesPanel() {
    DatabaseController* db = DatabaseController::getInstance();
    // The returned text is dropped; the call is made for its effect on the stored data, ahead of
    // the lives check. With full lives the tap then ends without a box or a click.
    db->getTimeCountDown();
    if (db->getNowHeath() >= kFullLives) return;
    setVisibleBuyHeath(true, false);
    DialogFrame::playClick();
}

void TopLayer::onFreeMoneyPanel() {
    setVisibleBoosterItem(true, false);
    // Has to follow the showing, since the box may only be created there; the pointer is still
    // null if creation failed.
    if (boxBoosterItems) boxBoosterItems->setTypeItemBuy(ITEM_BEAN);
    DialogFrame::playClick();
}

void TopLayer::onPaidMoneyPanel() {
    setVisibleInapp(true, false);
    DialogFrame::playClick();
}

void TopLayer::onGiftVideo() {
    VideoController::getInstance()->playVideo(VIDEO_GOLD);
    updateStateGiftVideo(false);
    DialogFrame::playClick();
}

void TopLayer::onPlayMissionMap() {
    DatabaseController* db = DatabaseController::getInstance();
    db->getTimeCountDown();
    // Closing the map also wakes the scene and starts lifting the dim. It must come before the
    // lives check, because the purchase box opened for zero lives puts both back.
    setVisibleInformationMap(false, false);
    if (db->getNowHeath() != 0) {
        // Cleared before the scene change, so the level scene does not start with it set.
        db->setHelping(false);
        if (BaseScene* root = BaseScene::onRunningScene()) root->changeScene(SCENE_LEVEL);
    } else {
        setVisibleBuyHeath(true, false);
    }
}

void TopLayer::openInviteBig() {
    setVisibleInviteSmall(false, false);
    setVisibleInviteBig(true, false);
}

// --- The dialog controller ---

Vec2 TopLayer::hiddenPosition() const { return Vec2(visibleSize.width / 2, 2 * visibleSize.height); }

// On a screen 1920 high a centred box rests at y 960 and a lowered one at 960 - 96 = 864.
Vec2 TopLayer::shownPosition(const BoxPlace& place) const {
    const float y = visibleSize.height / 2 - (place.lowered ? visibleSize.height / 20 : 0);
    return Vec2(visibleSize.width / 2, y);
}

// Does not stop a fade already running; showOrHide does that first, so two fades never compete for
// the opacity.
void TopLayer::fadeDim(std::uint8_t opacity) { dimLayer->runAction(engine::FadeTo::create(SLIDE_SECONDS, opacity)); }

// Fills the member only when creation succeeds, so after a failure it stays null and the next
// showing tries again.
template <class Box>
Box* TopLayer::createBox(Box*& member, const BoxPlace& place, const std::function<void()>& close) {
    Box* box = Box::create();
    if (!box) return nullptr;
    member = box;
    // Twice the screen height, well above the top edge, so the first showing slides down into
    // view: from 3840 on a screen 1920 high.
    box->setPosition(hiddenPosition());
    addChild(box, Z_BOX);
    if (place.scaled) box->setScale(SettingController::getInstance()->getScale());
    // Wired once, at creation. The box asks the layer to close it, which keeps the slide, the dim
    // and the scene's sleep in step.
    box->onClose = close;
    return box;
}

// The one path for showing and hiding a box. The member must be a field of this layer, never a
// local, because the give-back step below keeps a reference to it and runs after this function has
// returned.
template <class Box>
void TopLayer::showOrHide(Box*& member, const BoxPlace& place, const bool& visible, const bool& keepOthers,
                          const std::function<void()>& close) {
    // Every call made by setVisibleAll passes keepOthers true, so this goes one level deep. It
    // also starts a slide-out of the box about to be shown, which the show branch then stops.
    if (!keepOthers) setVisibleAll(false);
    dimLayer->stopAllActions();
    // Comes after the clearing above, whose hides each wake the scene, so this call has the last
    // word. Sleep and dim follow the latest request, not a count of boxes still up.
    if (BaseScene* root = BaseScene::onRunningScene()) root->setSleep(visible);
    // Hiding a box that does not exist is not reported, which spares the event line an entry for
    // each absent box whenever setVisibleAll runs.
    if (visible || member) headsup::report("dialog", className(typeid(Box)) + (visible ? " shown" : " hidden"));
    if (visible) {
        Box* box = member ? member : createBox(member, place, close);
        if (box) {
            box->setLocalZOrder(Z_BOX);
            box->stopAllActions();
            // Through the box's own type: its setVisible refreshes its content on show.
            box->setVisible(true);
            // Moves from the present position, so a box caught while leaving turns back from there
            // instead of jumping.
            box->runAction(engine::EaseBackOut::create(engine::MoveTo::create(SLIDE_SECONDS, shownPosition(place))));
        }
        fadeDim(DIM_OPACITY);
        return;
    }
    if (Box* box = member) {
        box->stopAllActions();
        engine::Action* after = nullptr;
        if (place.giveBack) {
            // A showing during the slide-out stops this step with the slide, so the same box
            // comes back and the member stays set.
            after = engine::CallFunc::create([this, box, &member] {
                // The member is emptied before the box goes to the pool, so nothing can reach a
                // returned box through it; the next showing makes a new one.
                if (member == box) member = nullptr;
                WPoolManager::getInstance()->cleanObject(box, true, true);
            });
        } else {
            // A kept box is hidden only after its slide, and the member stays set, so the next
            // showing reuses it with its state and callbacks.
            after = engine::CallFunc::create([box] { box->setVisible(false); });
        }
        box->runAction(engine::Sequence::create(
            engine::EaseBackIn::create(engine::MoveTo::create(SLIDE_SECONDS, hiddenPosition())), after));
    }
    fadeDim(0);
}

// The pattern of the box methods below: a member, a placement and a close callback. That callback
// passes keepOthers false, so closing one box sends the others away too.
void TopLayer::setVisibleInapp(const bool& visible, const bool& keepOthers) {
    showOrHide(boxInappPurchase, LOWERED, visible, keepOthers,
               [this] { setVisibleInapp(false, false); });
}

void TopLayer::setVisibleInformationMap(const bool& visible, const bool& keepOthers) {
    showOrHide(boxMissionMap, CENTRED, visible, keepOthers,
               [this] { setVisibleInformationMap(false, false); });
    // Done after showOrHide, which may just have created the box, and skipped if creation failed.
    if (visible && boxMissionMap) {
        boxMissionMap->showTop(0.4f);
        boxMissionMap->onPlay = [this] { onPlayMissionMap(); };
    }
}

void TopLayer::setVisibleSendLive(const bool& visible, const bool& keepOthers) {
    showOrHide(boxSendLive, LOWERED, visible, keepOthers,
               [this] { setVisibleSendLive(false, false); });
}

void TopLayer::setVisiblePokeFriend(const bool& visible, const bool& keepOthers) {
    showOrHide(boxPokeFriend, LOWERED, visible, keepOthers,
               [this] { setVisiblePokeFriend(false, false); });
}

void TopLayer::setVisibleInviteSmall(const bool& visible, const bool& keepOthers) {
    // Read before showOrHide can fill the member, to tell a new box from a reused one. A box made
    // again after being given back counts as new and gets its callback too.
    const bool created = boxInviteSmall == nullptr;
    showOrHide(boxInviteSmall, LOWERED, visible, keepOthers,
               [this] { setVisibleInviteSmall(false, false); });
    if (created && boxInviteSmall) boxInviteSmall->onInvite = [this] { openInviteBig(); };
}

void TopLayer::setVisibleSetting(const bool&, const bool&) {}

void TopLayer::setVisibleNewGame(const bool& visible, const bool& keepOthers) {
    showOrHide(boxNewGame, LOWERED, visible, keepOthers,
               [this] { setVisibleNewGame(false, false); });
}

void TopLayer::setVisibleMail(const bool& visible, const bool& keepOthers) {
    showOrHide(boxMail, LOWERED, visible, keepOthers, [this] { setVisibleMail(false, false); });
}

void TopLayer::setVisibleInviteBig(const bool& visible, const bool& keepOthers) {
    showOrHide(boxInviteBig, LOWERED, visible, keepOthers,
               [this] { setVisibleInviteBig(false, false); });
}

void TopLayer::setVisibleResult(const bool& visible, const bool& keepOthers) {
    showOrHide(boxResult, LOWERED, visible, keepOthers,
               [this] { setVisibleResult(false, false); });
    // Also reached through setVisibleAll, so opening any box with keepOthers false switches the
    // skeleton off at once. That includes showing the result itself: call setSkeletonState after
    // it, not before.
    if (!visible) setSkeletonState(false, "", "", Vec2());
}

void TopLayer::setVisibleBoosterItem(const bool& visible, const bool& keepOthers) {
    showOrHide(boxBoosterItems, LOWERED, visible, keepOthers,
               [this] { setVisibleBoosterItem(false, false); });
    // An opener that wants its own callbacks must set them after this call, because each showing
    // overwrites them.
    if (visible && boxBoosterItems) {
        // The level takes the close over for its own shop visits; every showing starts plain.
        boxBoosterItems->onClose = [this] { setVisibleBoosterItem(false, false); };
        boxBoosterItems->onAfterClose = nullptr;
        // An after-buy left by an earlier opener may belong to a level that is gone.
        boxBoosterItems->onAfterBuy = nullptr;
    }
}

void TopLayer::setVisibleBuyMoves(const bool& visible, const bool& keepOthers) {
    showOrHide(boxBuyMoves, LOWERED, visible, keepOthers,
               [this] { setVisibleBuyMoves(false, false); });
}

void TopLayer::setVisibleQuitLevel(const bool& visible, const bool& keepOthers) {
    showOrHide(boxQuitLevel, LOWERED, visible, keepOthers,
               [this] { setVisibleQuitLevel(false, false); });
}

void TopLayer::setVisiblePauseGame(const bool& visible, const bool& keepOthers) {
    showOrHide(boxPauseGame, LOWERED, visible, keepOthers,
               [this] { setVisiblePauseGame(false, false); });
}

void TopLayer::setVisibleIntroGame(const bool& visible, const bool& keepOthers) {
    showOrHide(boxIntroGame, LOWERED, visible, keepOthers,
               [this] { setVisibleIntroGame(false, false); });
}

void TopLayer::setVisibleHelp(const bool& visible, const bool& keepOthers) {
    showOrHide(boxHelp, CENTRED, visible, keepOthers, [this] { setVisibleHelp(false, false); });
}

void TopLayer::setVisibleBuyHeath(const bool& visible, const bool& keepOthers) {
    showOrHide(boxBuyHeath, CENTRED, visible, keepOthers,
               [this] { setVisibleBuyHeath(false, false); });
}

void TopLayer::setVisiblePokeList(const bool& visible, const bool& keepOthers) {
    showOrHide(boxPokeList, LOWERED, visible, keepOthers,
               [this] { setVisiblePokeList(false, false); });
}

void TopLayer::setVisibleThemeSelect(const bool& visible, const bool& keepOthers) {
    showOrHide(boxThemeSelect, LOWERED, visible, keepOthers,
               [this] { setVisibleThemeSelect(false, false); });
}

void TopLayer::setVisibleBoxWebContent(const bool& visible, const bool& keepOthers) {
    showOrHide(boxWebContent, WEB_PAGE, visible, keepOthers,
               [this] { setVisibleBoxWebContent(false, false); });
}

// Passing keepOthers true is essential: with false, each call would come back here without end. A
// new box needs a line in this list, or it stays up when another one opens.
void TopLayer::setVisibleAll(const bool& visible) {
    setVisibleInapp(visible, true);
    setVisibleInformationMap(visible, true);
    setVisibleSendLive(visible, true);
    setVisiblePokeFriend(visible, true);
    setVisibleInviteSmall(visible, true);
    setVisibleSetting(visible, true);
    setVisibleNewGame(visible, true);
    setVisibleMail(visible, true);
    setVisibleInviteBig(visible, true);
    setVisibleResult(visible, true);
    setVisibleBoosterItem(visible, true);
    setVisibleBuyMoves(visible, true);
    setVisibleQuitLevel(visible, true);
    setVisiblePauseGame(visible, true);
    setVisibleIntroGame(visible, true);
    setVisibleHelp(visible, true);
    setVisibleBuyHeath(visible, true);
    setVisiblePokeList(visible, true);
    setVisibleThemeSelect(visible, true);
    setVisibleBoxWebContent(visible, true);
}
