/*
 * Builds the single root node, swaps the screen under it and passes state changes and host
 * callbacks on to what is showing. A normal change runs on the curtain: the sequence darkens,
 * calls the immediate swap, then clears, with touch dispatch off meanwhile. The swap empties the
 * overlay, returns the old screen to the pools and records the new one, tagged with its type; the
 * map and home updates read that tag before they cast. State hooks reach the root only while the
 * running scene holds it, whereas the level's hooks fetch the singleton directly.
 */
#include "scenes/BaseScene.h"

#include <new>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameSceneHooks.h"
#include "scenes/HomeScene.h"
#include "scenes/MapScene.h"
#include "scenes/NotificationLayer.h"
#include "scenes/SplashScene.h"
#include "scenes/TopLayer.h"
#include "state/AvatarFacebookManager.h"
#include "state/DatabaseController.h"
#include "state/DownloadImageController.h"
#include "state/RequestController.h"
#include "state/SettingController.h"
#include "state/StateHooks.h"
#include "state/StructFriendFacebook.h"
#include "state/WHelper.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSupport.h"

namespace {

BaseScene* rootInstance = nullptr;

void setTouchDispatch(bool on) { engine::Director::getInstance()->getEventDispatcher()->setEnabled(on); }

// A node taken off the tree may be the one whose handler is running (a button giving back its
// own screen); it lives on until the end of the frame.
void keepUntilFrameEnd(engine::Node* node) {
    // The extra reference is handed to the autorelease pool, so the caller has nothing to release
    // and the count evens out when the pool drains.
    node->retain();
    node->autorelease();
}

}  // namespace

BaseScene* BaseScene::getInstance() {
    if (rootInstance == nullptr) {
        auto* root = new (std::nothrow) BaseScene();
        if (root == nullptr) return nullptr;
        // Stored first: the initialiser's screens and layers may ask for the root. The
        // reference from construction is the one kept for the whole run.
        rootInstance = root;
        root->init();
        root->setTag(ROOT_TAG);
    }
    return rootInstance;
}

BaseScene* BaseScene::onRunningScene() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running == nullptr || rootInstance == nullptr) return nullptr;
    return running->getChildByTag(ROOT_TAG) == rootInstance ? rootInstance : nullptr;
}

BaseScene::BaseScene() {
    SettingController::getInstance();
    WPoolManager::getInstance()->funcOnCleanObject = &BaseScene::onPoolCleaned;
}

void BaseScene::onPoolCleaned(const engine::RefVector<engine::Node>& nodes) {
    AvatarFacebookManager* avatars = AvatarFacebookManager::getInstance();
    DownloadImageController* pictures = DownloadImageController::getInstance();
    // Counting down from size() and indexing i - 1 keeps the unsigned index from wrapping; an
    // empty vector skips the loop.
    for (size_t i = nodes.size(); i > 0; --i) {
        engine::Node* node = nodes.at(i - 1);
        avatars->earseNode(node);
        pictures->earseImage(node);
    }
}

bool BaseScene::init() {
    if (!WScene::init()) return false;
    engine::Node* parking = engine::Node::create();
    parking->setVisible(false);
    addChild(parking, Z_PARKING);
    WPoolManager::getInstance()->setParent(parking);

    // Created before the first swap below, because attackChangeScene empties the overlay and would
    // otherwise go through a null pointer.
    overlay = engine::Node::create();
    // The game state is up before any layer or screen reads it.
    DatabaseController::getInstance();
    addChild(TopLayer::getInstance(), Z_TOP_LAYER);
    addChild(NotificationLayer::getInstance(), Z_NOTIFICATION);
    addChild(overlay, Z_OVERLAY);
    curtain = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 255));
    curtain->setOpacity(0);
    addChild(curtain, Z_CURTAIN);
    installHooks();

    attackChangeScene(SCENE_SPLASH);
    updateMail();
    updatePoke();
    return true;
}

// The lambdas capture nothing and look the root up when they fire. Until the running scene holds
// the root a state hook does nothing, so the state may report changes during start-up.
void BaseScene::installHooks() {
    StateHooks& state = StateHooks::get();
    state.updateMoney = [] {
        if (BaseScene* root = onRunningScene()) root->updateMoney();
    };
    state.updateMap = [] {
        if (BaseScene* root = onRunningScene()) root->updateMap();
    };
    state.updateMail = [] {
        if (BaseScene* root = onRunningScene()) root->updateMail();
    };
    state.updatePoke = [] {
        if (BaseScene* root = onRunningScene()) root->updatePoke();
    };
    state.setListStar = [](const std::string& digits) {
        if (BaseScene* root = onRunningScene()) root->setListStar(digits);
    };
    state.reloadContent = [] {
        if (BaseScene* root = onRunningScene()) root->reloadContent();
    };
    state.updateForNumberMap = [] {
        if (BaseScene* root = onRunningScene()) root->updateForNumberMap();
    };
    state.setListFriend = [](const std::string& friends) {
        if (BaseScene* root = onRunningScene()) root->setListFriend(friends);
    };
    GameSceneHooks& level = GameSceneHooks::get();
    level.changeScene = [](SceneType type) { BaseScene::getInstance()->changeScene(type); };
    level.popScene = [] { BaseScene::getInstance()->popScene(); };
}

void BaseScene::changeScene(const SceneType& type) {
    TopLayer::getInstance()->setVisibleShowHealth(type == SCENE_MAP, 0.5f);
    setTouchDispatch(false);
    // This drops an earlier request whole, its pending swap and its touch step included. Input
    // still comes back, because the new sequence ends with a touch step of its own.
    curtain->stopAllActions();
    // Fading to a level rather than in from 0 lets a later request start where the curtain is.
    curtain->runAction(engine::Sequence::create(
        engine::FadeTo::create(0.4f, 255), engine::DelayTime::create(0.1f),
        engine::CallFunc::create([this, type] { attackChangeScene(type); }), engine::FadeTo::create(0.5f, 0),
        engine::CallFunc::create([] { setTouchDispatch(true); })));
}

void BaseScene::clearOverlay() {
    WPoolManager* pools = WPoolManager::getInstance();
    // Each pass relies on cleanObject taking the child off the overlay, or the loop would not end.
    // Updates and timers are stopped first, so nothing scheduled fires on a node that has been
    // given back.
    while (!overlay->getChildren().empty()) {
        engine::Node* child = overlay->getChildren().back();
        keepUntilFrameEnd(child);
        child->unscheduleFrameUpdate();
        child->unscheduleAll();
        pools->cleanObject(child, true, true);
    }
}

void BaseScene::attackChangeScene(const SceneType& type) {
    DatabaseController* state = DatabaseController::getInstance();
    state->setHelping(false);
    TopLayer::getInstance()->updateStateGiftVideo(false);
    // A help level left up would go on running with help mode off and could end as a normal
    // level; it goes back with the screen under it.
    clearOverlay();
    if (currentScreen != nullptr) {
        engine::Node* old = currentScreen;
        // Cleared before the clean-up, so code reached from there finds no current screen instead
        // of one being taken apart. It stays null when no new screen is built.
        currentScreen = nullptr;
        keepUntilFrameEnd(old);
        old->unscheduleFrameUpdate();
        old->unscheduleAll();
        WPoolManager::getInstance()->cleanObject(old, true, true);
    }
    engine::Node* screen = nullptr;
    int z = Z_SCREEN;
    switch (type) {
        case SCENE_SPLASH:
            screen = SplashScene::scene();
            // At 999 the splash lies above the curtain at 52, so the darkening that leaves the
            // splash is hidden behind it until the swap takes it away.
            z = Z_SPLASH;
            break;
        case SCENE_HOME:
            screen = HomeScene::scene();
            break;
        case SCENE_MAP:
            screen = MapScene::scene();
            break;
        case SCENE_LEVEL:
            screen = GameScene::scene();
            TopLayer::getInstance()->setSyncWifi(false);
            state->subHeath();
            break;
    }
    if (screen == nullptr) {
        engine::log("BaseScene: no screen built for type %d", static_cast<int>(type));
        return;
    }
    // The enum value doubles as the tag that reloadContent, updateMap and others compare before
    // casting currentScreen, so it must match the class built above.
    screen->setTag(type);
    addChild(screen, z);
    currentScreen = screen;
}

void BaseScene::pushScene(const SceneType& type) {
    TopLayer* top = TopLayer::getInstance();
    top->setVisibleShowHealth(false, 0.5f);
    // Set before the screen is built, so that whatever it reads from the state during construction
    // already sees help mode. currentScreen is left alone, so the map updates still go to the
    // screen underneath.
    DatabaseController::getInstance()->setHelping(true);
    top->updateStateGiftVideo(false);
    engine::Scene* holder = engine::Scene::create();
    switch (type) {
        case SCENE_HOME:
            holder->addChild(HomeScene::scene());
            break;
        case SCENE_MAP:
            holder->addChild(MapScene::scene());
            break;
        case SCENE_LEVEL:
            top->setSyncWifi(false);
            holder->addChild(GameScene::scene());
            break;
        case SCENE_SPLASH:
            break;
    }
    clearOverlay();
    overlay->addChild(holder);
}

void BaseScene::popScene() {
    DatabaseController::getInstance()->setHelping(false);
    // Through the pools, so the level's pieces are parked again and no download lands in one.
    clearOverlay();
    setTouchDispatch(false);
    curtain->stopAllActions();
    // The help screen is already gone here, so the curtain jumps to opaque and then only clears,
    // over 1.5 s; changeScene darkens gradually because its old screen is still showing.
    curtain->setOpacity(255);
    curtain->runAction(engine::Sequence::create(engine::FadeTo::create(1.5f, 0),
                                                engine::CallFunc::create([] { setTouchDispatch(true); })));
    WAudioControl::getInstance()->playBackgroundMusic("snd_bg_home.mp3", true, nullptr);
    TopLayer::getInstance()->setVisibleShowHealth(true, 0.5f);
}

void BaseScene::updateMail() {
    // Stopping the tagged action first leaves one timer at most and restarts its 3 s. The timer
    // fires once, so another fetch needs another call.
    stopActionByTag(MAIL_POLL_TAG);
    engine::Action* poll = runAction(engine::Sequence::create(
        engine::DelayTime::create(3.0f), engine::CallFunc::create([] { DatabaseController::getInstance()->updateMail(); })));
    poll->setTag(MAIL_POLL_TAG);
}

void BaseScene::updatePoke() {
    // The poke timer has its own tag, so arming it does not cancel the mail timer.
    stopActionByTag(POKE_POLL_TAG);
    engine::Action* poll = runAction(engine::Sequence::create(
        engine::DelayTime::create(3.0f), engine::CallFunc::create([] { RequestController::getInstance()->requestPoke(); })));
    poll->setTag(POKE_POLL_TAG);
}

void BaseScene::startEffect() {
    if (!WHelper::getInstance()->isNetworked()) return;
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
        RequestController* client = RequestController::getInstance();
        client->_getAllInformation(false);
        client->requestPoke();
        // The poll armed at start-up met the loading guard and stopped; without this a run that
        // starts logged in would never fetch its mail.
        updateMail();
        // Checked when the delay ends, not when it is armed, as the screen may change in that half
        // second.
        if (currentScreen != nullptr && currentScreen->getTag() == SCENE_HOME) {
            static_cast<HomeScene*>(currentScreen)->startEffect(0.5f);
        }
    })));
}

void BaseScene::updateMoney() { TopLayer::getInstance()->updateInformation(); }

void BaseScene::reloadContent() {
    if (currentScreen != nullptr && currentScreen->getTag() == SCENE_MAP) {
        static_cast<MapScene*>(currentScreen)->preloadContent();
    }
}

void BaseScene::updateMap() {
    if (currentScreen != nullptr && currentScreen->getTag() == SCENE_MAP) {
        static_cast<MapScene*>(currentScreen)->updateCurrentMap();
    }
    reloadContent();
}

void BaseScene::updateForNumberMap() {
    if (currentScreen != nullptr && currentScreen->getTag() == SCENE_MAP) {
        static_cast<MapScene*>(currentScreen)->updateForNumberMap();
    }
    reloadContent();
}

void BaseScene::setListStar(std::string digits) {
    // The state bounds the levels and the star counts; a server text of any length is safe.
    DatabaseController::getInstance()->applyStarDigits(digits);
}

void BaseScene::setListFriend(std::string list) {
    const std::vector<std::string> items = WSupport::split(list, '|');
    std::vector<StructFriendFacebook> friends;
    // Walking backwards here and again when joining restores the received order: "7,x|9,y" is
    // stored as 9, 7 and sent as "7,9,". Empty items and items without an id are dropped; with
    // none left the request still goes out, with an empty text.
    for (size_t i = items.size(); i > 0; --i) {
        const std::string& item = items[i - 1];
        if (item.empty()) continue;
        const std::vector<std::string> fields = WSupport::split(item, ',');
        if (fields.empty() || fields.front().empty()) continue;
        StructFriendFacebook one;
        one.id = fields.front();
        friends.push_back(one);
    }
    std::string ids;
    for (size_t i = friends.size(); i > 0; --i) ids += friends[i - 1].id + ",";
    // The client percent-encodes every value it sends.
    RequestController::getInstance()->requestLeaderboardMyFriend(ids);
}

void BaseScene::setSleep(const bool&) {}

void BaseScene::callbackRequest(int code, std::string s1, std::string s2, std::string s3, std::string s4,
                                std::string s5) {
    QueuedCallback record;
    record.code = code;
    record.s[0] = std::move(s1);
    record.s[1] = std::move(s2);
    record.s[2] = std::move(s3);
    record.s[3] = std::move(s4);
    record.s[4] = std::move(s5);
    // The record is copied into the posted task, so the queue itself is changed only on the GL
    // thread, whichever thread the host calls from. Scheduling the frame update wakes update(),
    // which turns itself off once the queue is drained.
    engine::Director::getInstance()->getScheduler()->postToGLThread([record] {
        BaseScene* root = BaseScene::getInstance();
        root->callbackQueue.push_back(record);
        root->scheduleFrameUpdate();
    });
}

void BaseScene::update(float) {
    if (callbackQueue.empty()) {
        unscheduleFrameUpdate();
        return;
    }
    // Copied out and removed before the dispatch, since erase invalidates a reference to the front
    // and the handler may lead back to the root. Three waiting records take three frames, and the
    // third pass also turns the frame update off.
    const QueuedCallback record = callbackQueue.front();
    callbackQueue.erase(callbackQueue.begin());
    if (callbackQueue.empty()) unscheduleFrameUpdate();
    WHelper::getInstance()->callbackRequest(record.code, record.s[0], record.s[1], record.s[2], record.s[3],
                                            record.s[4]);
}

void BaseScene::backScene() {
    // This is the director's popScene, which acts on the engine's scene stack; the root's own
    // popScene closes the help overlay.
    engine::Director::getInstance()->popScene();
    resume();
}

void BaseScene::captureBefore() {}
void BaseScene::captureNow() {}
void BaseScene::captureAfter() {}
