/*
 * Shows what appears on top of the other screens: toasts that slide in, paint splashes, mission
 * banners, and a dimmed gate that holds the player until it may go on. Other code reaches it
 * through hooks that are set in init and emptied in the destructor. The gate starts in
 * processShowResult, which checks the level, the network, the login and the poke count in that
 * order, and puts a notice on overlayDim for the first check that holds the player up. It ends in
 * endGate, which calls the continue or the cancel callback. Replies, timeouts and taps carry the
 * number of the gate run they belong to and do nothing once gateRun has moved on.
 */
#include "scenes/NotificationLayer.h"

#include <cstdio>
#include <new>

#include "engine/actions/Actions.h"
#include "engine/base/Creation.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Animate.h"
#include "gameplay/GameSceneHooks.h"
#include "scenes/HeadsUpEvents.h"
#include "scenes/ItemPokeNotify.h"
#include "scenes/TopLayer.h"
#include "dialogs/BoxInappPurchase.h"
#include "dialogs/BoxPokeList.h"
#include "state/AvatarObj.h"
#include "state/DatabaseController.h"
#include "state/MissionController.h"
#include "state/RequestController.h"
#include "state/StateHooks.h"
#include "state/WHelper.h"
#include "toolkit/CustomActions.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"
#include "toolkit/WXmlReader.h"

using engine::Vec2;

namespace {

constexpr const char* kFont = "Showcard Gothic.ttf";
constexpr int kToastZ = 99;
constexpr float kToastStartY = 500;
constexpr float kToastOffset = 190;
// A toast starts kToastOffset outside the screen, so it comes to rest 410 - 190 = 220 units
// inside, measured from the left edge or, for pokes, from the right one.
constexpr float kToastTravel = 410;
constexpr float kNoticeFall = 100;
constexpr float kNoticeSeconds = 0.3f;
const engine::Color4B kRed(255, 0, 0, 255);
const engine::Color4B kGreen(0, 255, 0, 255);
const engine::Color4B kYellow(255, 255, 0, 255);

// Does not own the layer; the destructor empties it so that getInstance can build a new one.
NotificationLayer* instance = nullptr;

// Sends a node back to the pool, which may hand it out again, so callers must drop their pointers
// to it.
void giveBack(engine::Node* node) { WPoolManager::getInstance()->privateCleanObject(node); }

}  // namespace

NotificationLayer* NotificationLayer::getInstance() {
    if (instance == nullptr) {
        auto* layer = new (std::nothrow) NotificationLayer();
        // Set before init runs, so a call to getInstance from inside init would get this layer
        // instead of building a second one. A failed init takes it back.
        instance = layer;
        const bool ok = layer && layer->init();
        if (!engine::autoreleasedOrNull(layer, ok)) instance = nullptr;
    }
    return instance;
}

NotificationLayer::NotificationLayer() { WHelper::getInstance()->pokeReplyOnce = nullptr; }

NotificationLayer::~NotificationLayer() {
    if (instance == this) instance = nullptr;
    WHelper::getInstance()->pokeReplyOnce = nullptr;
    // The handlers set in init capture this layer and would outlive it. One added there needs its
    // line here too.
    StateHooks& state = StateHooks::get();
    state.processShowPoke = nullptr;
    state.processShowMail = nullptr;
    state.notificationGetCombo = nullptr;
    state.notificationAddPokeServer = nullptr;
    state.actionMissionSuccess = nullptr;
    state.notificationAddVideoMoney = nullptr;
    GameSceneHooks::get().processShowResult = nullptr;
}

bool NotificationLayer::init() {
    if (!engine::Node::init()) return false;
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    overlayDim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 255));
    if (!overlayDim) return false;
    // Fully transparent at the start, which onDimTouchBegan takes as a sign to let touches
    // through.
    overlayDim->setOpacity(0);
    addChild(overlayDim, 0);
    auto* listener = engine::OneByOneTouchListener::create();
    // A touch accepted by onDimTouchBegan stops here and does not reach what lies beneath.
    listener->setSwallowTouches(true);
    listener->onBegan = [this](engine::Touch* touch, engine::Event* event) { return onDimTouchBegan(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener, overlayDim);

    StateHooks& state = StateHooks::get();
    state.processShowPoke = [this](const std::vector<StructPokeMyServer>& pokes) { processShowPoke(pokes); };
    state.processShowMail = [this](const std::vector<StructMail>& mails) { processShowPoke(mails); };
    state.notificationGetCombo = [this](const std::string& kind) { notificationGetCombo(kind); };
    state.notificationAddPokeServer = [this](int n) { notificationAddPokeServer(n); };
    state.actionMissionSuccess = [this](int id) { action_mission_success(id); };
    state.notificationAddVideoMoney = [this](int n) { notificationAddVideoMoney(n); };
    GameSceneHooks::get().processShowResult = [this](bool show, GameSceneHooks::Callback win,
                                                     GameSceneHooks::Callback lose, bool keepTap) {
        processShowResult(show, std::move(win), std::move(lose), keepTap);
    };
    return true;
}

// Decides whether the dim layer takes a touch. With no fade running and opacity 0 the touch passes
// on to the screen below. Otherwise it is kept, even when no tapAction is set, as during the wait
// for a reply.
bool NotificationLayer::onDimTouchBegan(engine::Touch*, engine::Event*) {
    if (overlayDim->runningActionCount() == 0 && overlayDim->getOpacity() == 0) return false;
    // A copy: the action may start the gate again, which sets a new one.
    if (std::function<void()> action = tapAction) action();
    return true;
}

std::string NotificationLayer::text(const std::string& key) const {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

std::string NotificationLayer::formatted(const std::string& key, int n) const {
    return WSupport::formatText(text(key), n);
}

void NotificationLayer::_setLayerColorVisible(const bool& visible) {
    // The new fade replaces a running one and starts from the opacity reached so far. When a gate
    // opens and ends in the same call, the opacity is still 0, so the screen does not darken;
    // touches are still held for the 0.4 s the second fade runs.
    overlayDim->stopAllActions();
    overlayDim->runAction(engine::FadeTo::create(0.4f, visible ? DIM_OPACITY : 0));
}

// --- Toasts ---

ItemPokeNotify* NotificationLayer::makeToast(const std::string& socialId, const std::string& first,
                                             const std::string& second, const std::string& icon) {
    // Only fills in the card. Parent, place and movement are left to the caller, because the two
    // kinds of toast come from opposite sides. On null the callers show nothing.
    ItemPokeNotify* card = ItemPokeNotify::create(socialId, first);
    if (!card) return nullptr;
    card->subLabel->setString(second);
    if (!icon.empty()) card->createIcon(icon);
    headsup::report("toast", first + " | " + second);
    return card;
}

void NotificationLayer::addLeftToast(const std::string& icon, const std::string& first, const std::string& second) {
    ItemPokeNotify* card = makeToast("", first, second, icon);
    if (!card) return;
    // These toasts belong to no person, so there is no picture to show.
    if (card->avatar) card->avatar->setVisible(false);
    card->textLabel->setTextColor(kRed);
    card->setPosition(Vec2(-kToastOffset, visibleSize.height - kToastStartY));
    addChild(card, kToastZ);
    card->setVisibleEffect(true, 0.4f);
    // In 0.5 s, still for 1 s, then up 300 units in 2 s; at 3.5 s the card goes back to the pool.
    card->runAction(engine::Sequence::create(
        engine::EaseElasticInOut::create(engine::MoveBy::create(0.5f, Vec2(kToastTravel, 0)), 0.3f),
        engine::DelayTime::create(1.0f), engine::MoveBy::create(2.0f, Vec2(0, 300)),
        engine::CallFunc::create([card] { giveBack(card); })));
    // Runs beside the movement. The fade begins at 0.5 + 1.0 = 1.5 s, when the card starts to
    // rise, and takes the same 2 s, so it is done when the card is given back. Change the times in
    // both sequences together.
    card->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f),
                                             engine::CallFunc::create([card] { card->setVisibleEffect(false, 2.0f); })));
}

// A count below 1 means nothing was gained, so no toast appears; the next two methods keep the
// same rule.
void NotificationLayer::notificationAddVideoMoney(const int& n) {
    if (n < 1) return;
    addLeftToast("img_map_top_item_3.png", text("txt_notification_change_video_money"), formatted("txt_add_gold", n));
}

void NotificationLayer::notificationAddMissionMoney(const int& n) {
    if (n < 1) return;
    addLeftToast("img_map_top_item_2.png", text("txt_notification_change_mission_complete"),
                 formatted("txt_add_bean", n));
}

void NotificationLayer::notificationAddPokeServer(const int& n) {
    if (n < 1) return;
    addLeftToast("img_map_bottom_foke.png", text("txt_notification_change_poke_turn"), formatted("txt_add_turn", n));
}

// A kind other than these two is passed over without a toast.
void NotificationLayer::notificationGetCombo(const std::string& kind) {
    if (kind == "background") addLeftToast("img_combo_gift_2.png", text("txt_gift_unlock_background"), "");
    else if (kind == "item") addLeftToast("img_combo_gift_2.png", text("txt_gift_add_item"), "");
}

void NotificationLayer::action_buy_item_success(const int& price, const int& amount, const bool& byBean,
                                                const int& itemType) {
    // Chooses the second line. Paid in gold, an amount of 1 takes txt_get_item_1 and 5 takes
    // txt_get_item_2, while itemType 0 has a text of its own.
    std::string second;
    if (byBean) second = formatted("txt_get_item_2", amount);
    else if (itemType == 0) second = formatted("txt_get_bean_1", amount);
    else second = formatted(amount == 1 ? "txt_get_item_1" : "txt_get_item_2", amount);
    addLeftToast(byBean ? "img_map_top_item_2.png" : "img_map_top_item_3.png",
                 formatted(byBean ? "txt_sub_bean" : "txt_sub_gold", price), second);
}

void NotificationLayer::action_poke_total(const int& count) {
    if (count != 0) {
        addLeftToast("img_map_bottom_foke.png", text("txt_poked_success"), formatted("txt_total_user_poke", count));
    } else {
        addLeftToast("img_map_bottom_foke.png", text("txt_out_of_poke"), text("txt_more_poke"));
    }
}

// The toast from the right. An empty socialId marks a message about no single person: the second
// line stays empty and the avatar is hidden, as in the summary processShowPoke shows.
void NotificationLayer::action_poke_me(float delay, const std::string& socialId, const std::string& message) {
    ItemPokeNotify* card = makeToast(socialId, message, socialId.empty() ? "" : "HAVE POKED YOU", "");
    if (!card) return;
    if (socialId.empty() && card->avatar) card->avatar->setVisible(false);
    card->setPosition(Vec2(visibleSize.width + kToastOffset, visibleSize.height - kToastStartY));
    // Later toasts lie above earlier ones: a delay of 0 gives 99, a delay of 1.25 s gives 125 + 99
    // = 224.
    addChild(card, static_cast<int>(delay * 100) + kToastZ);
    card->setVisibleEffect(true, 0);
    card->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::EaseElasticInOut::create(engine::MoveBy::create(0.5f, Vec2(-kToastTravel, 0)), 0.3f),
        engine::DelayTime::create(1.0f), engine::MoveBy::create(2.0f, Vec2(0, 300)),
        engine::CallFunc::create([card] { giveBack(card); })));
    // The same timing as in addLeftToast, moved back by the delay so that the fade still starts
    // with the rise.
    card->runAction(engine::Sequence::create(engine::DelayTime::create(delay + 1.5f),
                                             engine::CallFunc::create([card] { card->setVisibleEffect(false, 2.0f); })));
}

void NotificationLayer::action_mission_success(const int& missionId) {
    WSprite* banner = WSprite::create("img_notification_mission_bg.png");
    if (!banner) return;
    banner->setCascadeOpacityEnabled(true);
    // A picture that cannot be made is left out, and the rest of the banner still shows.
    auto add = [banner](const std::string& image, const Vec2& at) {
        if (WSprite* part = WSprite::create(image)) {
            part->setPosition(at);
            banner->addChild(part);
        }
    };
    add("img_mission_light.png", Vec2(769.5f, 108.5f));
    add("img_booster_bean_1.png", Vec2(769, 128));
    add("txt_missioncomplete.png", Vec2(518.5f, 205));
    add(WSupport::formatText("img_help_ico_%d.png", missionId), Vec2(148, 154));
    WLabel* gift = WLabel::createWithTTF(text("txt_gift_for_mission"), kFont, 25);
    gift->setAnchorPoint(Vec2(0, 0.5f));
    gift->setPosition(Vec2(280, 78));
    banner->addChild(gift);
    WLabel* reward = WLabel::createWithTTF(
        WSupport::formatText("%d", MissionController::getInstance()->_getBeanById(missionId)), kFont, 50);
    reward->setAnchorPoint(Vec2(0, 0.5f));
    reward->setTextColor(kYellow);
    // Placed after the measured width of the text before it, because that text comes from a table
    // and its length can vary: a width of 200 gives 280 + 200 + 10 = 490.
    reward->setPosition(Vec2(gift->getPositionX() + gift->getContentSize().width + 10, 78));
    banner->addChild(reward);

    const float height = banner->getContentSize().height;
    banner->setPosition(Vec2(visibleSize.width / 2, visibleSize.height + height));
    addChild(banner);
    // Whatever the height, the top edge comes to rest 100 units above the screen's top. With a
    // height of 300 the centre starts 300 above the top, moves by 100 - 450 = -350 and ends 50
    // below it. The reversed move takes the banner out again.
    auto* drop = engine::EaseElasticOut::create(engine::MoveBy::create(1.0f, Vec2(0, 100 - 1.5f * height)), 0.3f);
    banner->runAction(engine::Sequence::create(drop, engine::DelayTime::create(1.0f), drop->reverse(),
                                               engine::CallFunc::create([banner] { giveBack(banner); })));
}

// --- Pokes ---

void NotificationLayer::_addPaint(const Vec2& position, const std::string& id, const std::string& name) {
    engine::Random& random = engine::Random::shared();
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    Vec2 target = position;
    // The point (0, 0) stands for no wish, and a random place is drawn in steps of a tenth: on a
    // width of 1080 a draw of 5403 gives x = 540.3.
    if (target.x == 0 && target.y == 0) {
        target.x = static_cast<float>(random.uniformInt(0, static_cast<int>(10 * w))) / 10;
        target.y = static_cast<float>(random.uniformInt(0, static_cast<int>(10 * h))) / 10;
    }
    // At the limit the poke gets neither a splash nor its toast. The caller still counts it.
    if (paintCount >= MAX_PAINTS) return;
    ++paintCount;
    // Flight time between 0.5 and 3 s: draws of 75 and 50 give 0.75 + 1.0 = 1.75. The toast waits
    // just as long, so it comes in when the paint lands.
    const float t = static_cast<float>(random.uniformInt(50, 100)) / 100 + static_cast<float>(random.uniformInt(0, 100)) / 50;
    const float startX = random.uniformInt(0, 1) == 1 ? 0 : w;
    if (!name.empty()) action_poke_me(t, id, name);
    const auto r = static_cast<std::uint8_t>(random.uniformInt(0, 255));
    const auto g = static_cast<std::uint8_t>(random.uniformInt(0, 255));
    const auto b = static_cast<std::uint8_t>(random.uniformInt(0, 255));
    WSprite* paint = WSprite::create("img_poke_paint_1.png");
    if (!paint) {
        // No action will run for this splash, so its place is given up here.
        --paintCount;
        return;
    }
    paint->setPosition(Vec2(startX, 0));
    paint->setColor(engine::Color3B(r, g, b));
    addChild(paint);
    // A step that cannot be made is left out, so the paint still fades and reaches the closing
    // callback.
    std::vector<engine::Action*> steps;
    if (auto* jump = JumpToCustom::create(t, target, t * h / 2, 1, true)) steps.push_back(jump);
    if (auto* frames = WSupport::createAnimateFrom("img_poke_paint_%d.png", 1, 4, 0.1f, false)) steps.push_back(frames);
    steps.push_back(engine::DelayTime::create(2.5f));
    steps.push_back(engine::FadeOut::create(1.5f));
    // The counter falls only here once a splash is running, together with the return to the pool.
    // Stopping the paint's actions early would keep its place taken.
    steps.push_back(engine::CallFunc::create([this, paint] {
        --paintCount;
        giveBack(paint);
    }));
    paint->runAction(engine::Sequence::create(steps));
}

void NotificationLayer::processShowPoke(const std::vector<StructPokeMyServer>& pokes) {
    DatabaseController* db = DatabaseController::getInstance();
    const int n = static_cast<int>(pokes.size());
    std::vector<StructPokeMyServer>& received = db->getPokesReceived();
    // With -1 here the list is taken as a whole: one summary toast, and the count is set to n.
    // Otherwise the pokes are new ones, each may get a splash of its own, and n is added to the
    // count: 3 held and 2 new make 5.
    if (db->getLastIdFacebookPoke() == -1) {
        if (n == 0) {
            db->setValuePokeMe(0);
            received.clear();
        } else {
            action_poke_me(0, "", formatted("txt_has_poke", n));
            db->setValuePokeMe(n);
            received.insert(received.end(), pokes.begin(), pokes.end());
        }
    } else {
        // Runs through the list from its end, so when MAX_PAINTS is reached it is the pokes at the
        // front that go without a splash.
        for (auto it = pokes.rbegin(); it != pokes.rend(); ++it) _addPaint(Vec2(), it->id, it->name);
        db->setValuePokeMe(db->getValuePokeMe() + n);
        received.insert(received.end(), pokes.begin(), pokes.end());
    }
    // Only passes the pokes on if a top bar and its list box are there already.
    if (TopLayer* top = TopLayer::existingInstance())
        if (top->boxPokeList) top->boxPokeList->changeContent(pokes);
}

void NotificationLayer::processShowPoke(const std::vector<StructMail>&) {}

void NotificationLayer::setVisiblePokeLayer(bool) {}

std::vector<StructMail> NotificationLayer::_filterMail(const std::vector<StructMail>& mails) const {
    auto same = [](const StructMail& a, const StructMail& b) {
        return a.senderId == b.senderId && a.senderName == b.senderName && a.message == b.message &&
               a.kind == b.kind && a.requestId == b.requestId;
    };
    std::vector<StructMail> out;
    for (auto it = mails.rbegin(); it != mails.rend(); ++it) {
        bool held = false;
        for (const StructMail& m : heldMails) held = held || same(*it, m);
        if (!held) out.push_back(*it);
    }
    return out;
}

// --- Notices ---

void NotificationLayer::dismissNotices() {
    // Sends off whatever stands on the dim layer. The nodes leave the layer in a callback after
    // 0.3 s, not inside this loop, so the list of children is not changed while it is being read.
    for (engine::Node* child : overlayDim->getChildren()) {
        // Already on its way out; starting again would stop its return to the pool and drop it a
        // second time.
        if (child->getTag() == DISMISSED_TAG) continue;
        child->setTag(DISMISSED_TAG);
        child->stopAllActions();
        child->runAction(engine::Spawn::create(
            engine::FadeOut::create(kNoticeSeconds),
            engine::Sequence::create(engine::MoveBy::create(kNoticeSeconds, Vec2(0, -kNoticeFall)),
                                     engine::CallFunc::create([child] { giveBack(child); }))));
    }
    // The nodes remain on screen for 0.3 s more, but the members let go of them now, so later
    // calls cannot touch a notice that is leaving or already in the pool.
    waitLabel = nullptr;
    resetOkButton = nullptr;
    resetCancelButton = nullptr;
    stopConnecting();
}

void NotificationLayer::stopConnecting() {
    // Also empties the member, so a caller that wants to give the label back has to copy the
    // pointer first.
    if (!connectingLabel) return;
    // The letters are the label's own children, not pooled: their wave stops here.
    for (int i = 0; i < connectingLabel->letterCount(); ++i)
        if (engine::Sprite* letter = connectingLabel->letterSprite(i)) letter->stopAllActions();
    connectingLabel = nullptr;
}

// Call this after the notices have been added at their final places. A child at y 700 is lifted to
// 800 and falls 100 back to 700 while it fades in.
void NotificationLayer::slideInNotices() {
    for (engine::Node* child : overlayDim->getChildren()) {
        // Leaves out notices that are leaving and nodes that already run an action of their own.
        if (child->getTag() == DISMISSED_TAG || child->runningActionCount() > 0) continue;
        child->setPosition(child->getPosition() + Vec2(0, kNoticeFall));
        child->setOpacity(0);
        child->runAction(engine::Spawn::create(engine::FadeIn::create(kNoticeSeconds),
                                               engine::MoveBy::create(kNoticeSeconds, Vec2(0, -kNoticeFall))));
    }
}

void NotificationLayer::addNoticeText(const std::string& key) {
    WLabel* label = WLabel::createWithTTF(text(key), kFont, 50, engine::Size(800, 500), engine::TextHAlignment::CENTER,
                                          engine::TextVAlignment::TOP);
    // Anchored at its top, so the first line stays at the same height and longer texts grow
    // downwards.
    label->setAnchorPoint(Vec2(0.5f, 1));
    label->setPosition(Vec2(visibleSize.width / 2, 746));
    overlayDim->addChild(label);
}

// --- The gate ---

std::function<void()> NotificationLayer::forThisRun(std::function<void()> fn) const {
    // Taken when the function is wrapped and compared when it is called: wrapped in run 4 and
    // called after endGate has made it 5, it does nothing.
    const int run = gateRun;
    return [this, run, fn = std::move(fn)] {
        if (isCurrentRun(run)) fn();
    };
}

// The callbacks are parameters by value, so they are copied before processShowResult overwrites
// the members they come from.
void NotificationLayer::rerunGate() { processShowResult(true, onContinue, onCancel, false); }

void NotificationLayer::endGate(bool won) {
    // Taken out before the members are emptied, and called as the very last step: the callback may
    // open a new gate, whose callbacks and timeouts must not be wiped by this one.
    std::function<void()> next = won ? onContinue : onCancel;
    onContinue = nullptr;
    onCancel = nullptr;
    tapAction = nullptr;
    stopActionByTag(POKE_TIMEOUT_TAG);
    stopActionByTag(CLEAR_TIMEOUT_TAG);
    // Moves the run on, so nothing handed out for this one acts any more.
    ++gateRun;
    headsup::report("gate", won ? "continue" : "cancel");
    _setLayerColorVisible(false);
    if (next) next();
}

void NotificationLayer::armTimeout(int tag, std::function<void()> onTimeout) {
    // One wait for each tag: arming it again replaces the earlier one instead of adding a second.
    stopActionByTag(tag);
    const auto seconds = static_cast<float>(RequestController::getInstance()->getReplyTimeout());
    engine::Action* wait = engine::Sequence::create(engine::DelayTime::create(seconds),
                                                    engine::CallFunc::create(forThisRun(std::move(onTimeout))));
    wait->setTag(tag);
    runAction(wait);
}

void NotificationLayer::processShowResult(bool show, std::function<void()> continueWith,
                                          std::function<void()> cancelWith, const bool& keepTap) {
    // The new number cuts off everything handed out by the previous gate, even if that one was
    // never ended. From here each check either puts up its notice and returns, or ends the gate.
    ++gateRun;
    stopActionByTag(POKE_TIMEOUT_TAG);
    stopActionByTag(CLEAR_TIMEOUT_TAG);
    onContinue = std::move(continueWith);
    onCancel = std::move(cancelWith);
    gateShow = show;
    if (!keepTap) tapAction = nullptr;
    dismissNotices();
    _setLayerColorVisible(true);

    if (!show) {
        endGate(false);
        return;
    }
    DatabaseController* db = DatabaseController::getInstance();
    const int level = db->getPlayTarget();
    // The gate holds only at levels that are multiples of GATE_SPACING and equal to getNowTarget.
    // With a spacing of 10, level 20 is checked while the target is 20 too; level 21, or level 20
    // with the target at 35, goes straight on.
    if (level % GATE_SPACING != 0 || level != db->getNowTarget()) {
        endGate(true);
        return;
    }
    WHelper* helper = WHelper::getInstance();
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    if (!helper->isNetworked()) {
        // A tap goes through all the checks again from the start, so the player gets past this
        // notice once the network is back.
        tapAction = forThisRun([this] { rerunGate(); });
        if (WSprite* picture = WSprite::create("img_check_mobilerconnecting.png")) {
            picture->setPosition(Vec2(w / 2, h / 2 + 70));
            overlayDim->addChild(picture);
        }
        addNoticeText("txt_check_network");
        headsup::report("gate", "network");
        slideInNotices();
        return;
    }
    if (!helper->isFacebookLogined()) {
        tapAction = forThisRun([this] { onGateLoginTap(); });
        if (WSprite* light = WSprite::create("img_check_mslight.png")) {
            light->setScale(1.3f);
            light->setPosition(Vec2(w / 2, h / 2 + 70));
            overlayDim->addChild(light);
        }
        if (WSprite* logo = WSprite::create("btn_home_facebook.png")) {
            logo->setPosition(Vec2(w / 2, h / 2 + 70));
            overlayDim->addChild(logo);
        }
        addNoticeText("txt_check_facebook");
        headsup::report("gate", "login");
        slideInNotices();
        return;
    }
    // No pokes are known yet, so the server is asked before the player is let through or held.
    if (db->getValuePokeMe() < 1) {
        // Touches are still swallowed by the dim layer, but do nothing during the wait.
        tapAction = nullptr;
        waitLabel = WLabel::createWithTTF(text("txt_wait_poke"), kFont, 50, engine::Size::ZERO,
                                          engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        waitLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        waitLabel->setPosition(Vec2(w / 2, h / 2));
        waitLabel->setOpacity(0);
        waitLabel->runAction(engine::FadeIn::create(0.3f));
        overlayDim->addChild(waitLabel);
        headsup::report("gate", "wait");
        // The handler and the timeout are both in place before the request goes out, so a quick
        // reply is not lost. Whichever comes first settles the wait.
        const int run = gateRun;
        helper->pokeReplyOnce = [this, run](const bool& ok) { onGatePokeReply(run, ok); };
        // A reply that never comes must not hold the player here: the wait ends as unanswered.
        armTimeout(POKE_TIMEOUT_TAG, [this, run] {
            WHelper::getInstance()->pokeReplyOnce = nullptr;
            onGatePokeReply(run, false);
        });
        RequestController::getInstance()->requestPoke();
        return;
    }
    // Pokes are already known, so there is nothing to ask; a handler left from an earlier wait is
    // dropped and the panel comes up at once.
    helper->pokeReplyOnce = nullptr;
    _showBuyResetPoke(true);
    tapAction = nullptr;
}

void NotificationLayer::onGateLoginTap() {
    WHelper::getInstance()->loginFacebook();
    // The first tap starts the login, the next one runs the gate again and asks afresh whether the
    // player is logged in.
    tapAction = forThisRun([this] { rerunGate(); });
}

// Writes over the wait text instead of adding a notice, and turns the next tap into another try.
void NotificationLayer::showCannotConnect() {
    tapAction = forThisRun([this] { rerunGate(); });
    if (waitLabel) waitLabel->setString(text("txt_cannot_connect_server"));
}

// Reached by the reply or by the timeout, which passes ok as false. A failure offers another try,
// a count of 0 lets the player go on, and pokes bring up the reset panel.
void NotificationLayer::onGatePokeReply(int run, bool ok) {
    if (!isCurrentRun(run)) return;
    // The wait is settled, so its timeout must not report a failure later.
    stopActionByTag(POKE_TIMEOUT_TAG);
    if (!ok) {
        showCannotConnect();
        return;
    }
    tapAction = nullptr;
    const int count = DatabaseController::getInstance()->getValuePokeMe();
    if (count == 0) {
        if (waitLabel) waitLabel->setVisible(false);
        dismissNotices();
        _showBuyResetPoke(false);
        endGate(true);
        return;
    }
    WHelper::getInstance()->pokeReplyOnce = nullptr;
    // The reply came, but there is still no count to decide by, so it is handled like a missing
    // reply.
    if (count == -1) {
        showCannotConnect();
        return;
    }
    // Hidden but still a child of the dim layer; the next dismissNotices takes it away.
    if (waitLabel) waitLabel->setVisible(false);
    TopLayer::getInstance()->setVisibleShowHealth(true, 0.5f);
    _showBuyResetPoke(true);
    tapAction = nullptr;
}

// Puts up the panel that offers to clear the pokes for CLEAR_PRICE; with false it just dismisses
// what is shown.
void NotificationLayer::_showBuyResetPoke(const bool& show) {
    if (!show) {
        dismissNotices();
        return;
    }
    DatabaseController* db = DatabaseController::getInstance();
    WSprite* panel = WSprite::create("img_purchase_showbg.png");
    if (!panel) return;
    panel->setCascadeOpacityEnabled(true);
    panel->setPosition(Vec2(visibleSize.width / 2, visibleSize.height / 2));
    overlayDim->addChild(panel);
    const engine::Size size = panel->getContentSize();
    // The panel's height, used as a y, is its upper edge: the name, anchored at its lower left
    // corner, stands on that edge.
    const float p = size.height;
    if (WSprite* mark = WSprite::create("img_poke_bg_ico.png")) {
        mark->setPosition(Vec2(size.width - 50, p / 2 + 20));
        panel->addChild(mark);
    }
    if (AvatarObj* own = AvatarObj::create()) {
        own->setAvatarFacebook(db->getFacebookId());
        own->setPosition(Vec2(175, p));
        own->setScale(2);
        panel->addChild(own);
    }
    auto addText = [panel](const std::string& value, float fontSize, const Vec2& at, const engine::Color4B* colour) {
        WLabel* label = WLabel::createWithTTF(value, kFont, fontSize, engine::Size::ZERO, engine::TextHAlignment::LEFT,
                                              engine::TextVAlignment::BOTTOM);
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(at);
        // Null keeps the label's own colour.
        if (colour) label->setTextColor(*colour);
        panel->addChild(label);
        return label;
    };
    addText(db->getFacebookName(), 50, Vec2(325, p), &kRed);
    addText(text("txt_so_sorry"), 100, Vec2(325, 140), nullptr);
    // The program's own format, the table's text only as its argument.
    char counter[512];
    // At most 511 characters are kept; a longer text is cut, not written past the buffer.
    std::snprintf(counter, sizeof counter, "%d %s", db->getValuePokeMe(), text("txt_counter_poke_me").c_str());
    addText(counter, 40, Vec2(325, 120), &kGreen);
    // The price shown is the same constant that onResetOk compares with and onClearPokeReply
    // takes.
    addText(formatted("txt_using_clear_map", CLEAR_PRICE), 40, Vec2(325, 80), &kGreen);

    // Fixed when the panel is built, so a button still visible while its panel slides away does
    // nothing once the gate has moved on.
    const int run = gateRun;
    auto addButton = [panel](const std::string& image, const Vec2& at, std::function<void()> action) {
        WButtonSprite* button = WButtonSprite::create(image, "");
        button->setEffect(2, 1.0f);
        button->setScale(0.65f);
        button->setPosition(at);
        button->registerTouch();
        button->enableSwallow(true);
        button->setOnTouchFunc(std::move(action));
        panel->addChild(button);
        return button;
    };
    resetOkButton = addButton("btn_ok.png", Vec2(visibleSize.width - 480, 20), [this, run] { onResetOk(run); });
    resetCancelButton =
        addButton("btn_cancel.png", Vec2(visibleSize.width - 200, 20), [this, run] { onResetCancel(run); });
    headsup::report("gate", "reset");
    slideInNotices();
}

// Locks or frees both buttons together, so that no second request can be started while one is
// under way. Dismissed buttons are null and are skipped.
void NotificationLayer::setResetButtonsEnabled(bool enabled) {
    for (WButtonSprite* button : {resetOkButton, resetCancelButton}) {
        if (!button) continue;
        button->enableTouch(enabled);
        button->setOpacity(enabled ? 255 : 150);
    }
}

void NotificationLayer::onResetOk(int run) {
    if (!isCurrentRun(run)) return;
    // Only chooses between clearing and the store. The gold is taken in onClearPokeReply, after
    // the server has answered.
    if (DatabaseController::getInstance()->getNowMoneyPurchase() >= CLEAR_PRICE) {
        _clearPokeMe(true, run);
        setResetButtonsEnabled(false);
        return;
    }
    // Off to the store; its close brings the gate back once, then the store is its own again.
    _setLayerColorVisible(false);
    // The notices go but the gate is not ended: the run number stays, and the store's close can
    // still find its gate.
    _showBuyResetPoke(false);
    TopLayer* top = TopLayer::getInstance();
    top->setVisibleInapp(true, false);
    if (BoxInappPurchase* store = top->boxInappPurchase) {
        // The store's own handler is saved once, until the store has closed. Saving it again on a
        // second visit would store the gate's handler in its place.
        if (!storeCloseTaken) storeClose = store->onClose;
        storeCloseTaken = true;
        store->onClose = [this, run] { onInappClosedDuringGate(run); };
    }
}

void NotificationLayer::onInappClosedDuringGate(int run) {
    TopLayer* top = TopLayer::getInstance();
    // Takes the saved handler out and puts it back on the store first, so that both paths below
    // leave the store as it was.
    std::function<void()> own = std::move(storeClose);
    storeClose = nullptr;
    storeCloseTaken = false;
    if (top->boxInappPurchase) top->boxInappPurchase->onClose = own;
    // The gate has ended or started anew in the meantime, so this is an ordinary close and just
    // the store's own handler runs.
    if (!isCurrentRun(run)) {
        if (own) own();
        return;
    }
    top->setVisibleInapp(false, false);
    // Starts a fresh run with the same callbacks, so the checks and the gold are looked at again
    // after the visit.
    processShowResult(gateShow, onContinue, onCancel, false);
}

// Cancelling sends the clear request too; it differs in that no gold is taken and the gate ends
// with the cancel callback.
void NotificationLayer::onResetCancel(int run) {
    if (!isCurrentRun(run)) return;
    _clearPokeMe(false, run);
    setResetButtonsEnabled(false);
}

void NotificationLayer::_clearPokeMe(bool okPressed, int run) {
    // Clears away a label left from an earlier try. The pointer is copied because stopConnecting
    // empties the member.
    if (WLabel* label = connectingLabel) {
        stopConnecting();
        giveBack(label);
    }
    connectingLabel = WLabel::createWithTTF(text("txt_connecting"), kFont, 50, engine::Size::ZERO,
                                            engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    connectingLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    connectingLabel->setPosition(Vec2(visibleSize.width / 2, visibleSize.height / 2 - 250));
    connectingLabel->setOpacity(0);
    overlayDim->addChild(connectingLabel);
    const int letters = connectingLabel->letterCount();
    for (int i = 0; i < letters; ++i) {
        engine::Sprite* letter = connectingLabel->letterSprite(i);
        if (!letter) continue;
        letter->runAction(engine::FadeIn::create(0.5f));
        // A wave through the letters. Whatever its place, a letter's round lasts the same: with 10
        // letters, the one at i = 3 waits 0.45 s, hops for 0.3 s and waits 1.05 s, 1.8 s in all,
        // so the wave keeps its shape.
        letter->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(0.15f * static_cast<float>(i)), engine::MoveBy::create(0.15f, Vec2(0, 30)),
            engine::MoveBy::create(0.15f, Vec2(0, -30)),
            engine::DelayTime::create(0.15f * static_cast<float>(letters - i)))));
    }
    // Set before the request is sent, and carrying okPressed, because the reply itself does not
    // say which button started it.
    WHelper::getInstance()->clearPokeOnce = [this, run, okPressed](const bool& replied) {
        onClearPokeReply(run, okPressed, replied);
    };
    // An answer that does not come in time counts as a refusal; the handler is dropped first so
    // that a late one finds nothing to call.
    armTimeout(CLEAR_TIMEOUT_TAG, [this, run, okPressed] {
        WHelper::getInstance()->clearPokeOnce = nullptr;
        onClearPokeReply(run, okPressed, false);
    });
    RequestController::getInstance()->requestPokeMyServer("", "clear_poke_me", "");
}

void NotificationLayer::onClearPokeReply(int run, bool okPressed, bool replied) {
    if (!isCurrentRun(run)) return;
    stopActionByTag(CLEAR_TIMEOUT_TAG);
    if (WLabel* label = connectingLabel) {
        stopConnecting();
        // The label's own actions have to end before the pool gets it.
        label->stopAllActions();
        giveBack(label);
    }
    // The condition below stops at the first part that settles it: without a reply, or after
    // Cancel, addMoneyPurchase is not called and no gold is touched.
    DatabaseController* db = DatabaseController::getInstance();
    // The win is granted only once the gold has really been taken.
    if (!replied || (okPressed && !db->addMoneyPurchase(-CLEAR_PRICE))) {
        // The panel is still up and the run has not changed, so the player can press either button
        // again.
        setResetButtonsEnabled(true);
        return;
    }
    db->setValuePokeMe(0);
    db->getPokesReceived().clear();
    _showBuyResetPoke(false);
    // OK leads to the continue callback, Cancel to the cancel one. The count is already 0 by then,
    // so whatever the callback starts sees the pokes as cleared.
    endGate(okPressed);
}
