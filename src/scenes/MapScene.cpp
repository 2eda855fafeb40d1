/*
 * Builds and runs the scrolling map of levels: stacked background pictures, a node per level, the
 * player's marker and friends' pictures. scene() sets the order: init makes the scroll view and
 * marker, addMap fills items_, and the marker walk, the centring and the friends then look their
 * nodes up there. The newest unlocked level, read from DatabaseController, decides how nodes look,
 * what a tap does and where the marker stands. Once running, update hides what is far off the
 * screen and steps the scroll view, while a tap on an open node, or the end of a walk, can lead to
 * onClickTarget.
 */
#include "scenes/MapScene.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "dialogs/BoxMissionMap.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/ui/ScrollView.h"
#include "gameplay/FruitSprite.h"
#include "gameplay/MissionPictures.h"
#include "gameplay/StructMission.h"
#include "scenes/HeadsUpEvents.h"
#include "scenes/MapLayout.h"
#include "scenes/TopLayer.h"
#include "state/AvatarObj.h"
#include "state/DatabaseController.h"
#include "state/RequestController.h"
#include "state/StructFriendFacebook.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WSprite.h"

namespace {

constexpr int kTileCount = 18;
// The scroll view is stepped by this much each frame, whatever the frame's own time.
constexpr float kScrollStep = 0.1f;
// How far beyond the screen's lower and upper edges nodes and tiles are still drawn.
constexpr float kNodeBand = 100.0f;
// Compared with a tile's nearer edge, whereas kNodeBand is compared with a node's position point.
constexpr float kTileBand = 200.0f;
// Becomes part of the node's own position, so the marker and the centring follow the raised place.
constexpr float kBigRaise = 20.0f;
// Where the marker stands relative to the node of its level.
const engine::Vec2 kMarkerOffset(50.0f, 30.0f);
// Action tag of the marker walk's input lock on the map; a new walk replaces the pending one,
// which always ends by switching input back on.
constexpr int kMarkerLockTag = 5556;
constexpr int kFriendsPerLevel = 3;

// Offset and z inside the level node a friend's picture is added to; the z falls from place to
// place, so later friends lie behind earlier ones.
struct FriendPlace {
    float x;
    float y;
    int z;
};
const FriendPlace kFriendPlaces[kFriendsPerLevel] = {{0.0f, 100.0f, -1}, {-20.0f, 130.0f, -2}, {20.0f, 160.0f, -3}};

// Acts on the director's shared dispatcher, not just on this map, so whoever switches it off must
// see that it comes on again.
void setTouchDispatch(bool on) { engine::Director::getInstance()->getEventDispatcher()->setEnabled(on); }

// Levels 30, 60 and so on up to 360; callers pass levels from 1, as 0 would count as big too.
bool isBigLevel(int level) { return level % 30 == 0; }

// A reached level as the friend list carries it: the whole text a decimal number in
// 1..kLevelCount; anything else (empty, signs, spaces, trailing letters, too many digits) is
// no level.
int friendLevel(const std::string& text) {
    // Three digits are enough for the last level, and the limit also keeps the sum below from
    // overflowing.
    if (text.empty() || text.size() > 3) return 0;
    int level = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        // "120" grows as 1, 12, 120; leading zeros are accepted, so "045" is level 45.
        level = level * 10 + (c - '0');
    }
    // "400" passes the digit test but ends here as 0, for which getMapItem has no node.
    return level >= 1 && level <= MapScene::kLevelCount ? level : 0;
}

}  // namespace

MapScene* MapScene::scene() {
    auto* map = new (std::nothrow) MapScene();
    if (map == nullptr) return nullptr;
    map->init();
    map->addMap();
    map->startMoveAvatar();
    map->scrollToCenter();
    map->updateForNumberMap();
    map->preloadMyFriend();
    map->autorelease();
    RequestController::getInstance()->_getAllInformation(false);
    return map;
}

MapScene::~MapScene() {
    releaseInterface();
    // The authoring listener, when debug() installed one, holds this map.
    if (scrollView_ != nullptr) engine::Director::getInstance()->getEventDispatcher()->removeListenersFor(scrollView_);
}

bool MapScene::init() {
    if (!WScene::init()) return false;
    // Must be set before createMap, which sizes the scroll view and places the cloud by it.
    visibleSize_ = visibleSize;
    playBackground("snd_bg_home.mp3");
    mapLayer_ = engine::Node::create();
    interfaceLayer_ = engine::Node::create();
    if (mapLayer_ == nullptr || interfaceLayer_ == nullptr) return false;
    addChild(mapLayer_, 0);
    addChild(interfaceLayer_, 1);
    createMap();
    createUI();
    addResources();
    // Without this update would not run, and the scroll view, whose own frame update createMap
    // takes away, would stand still.
    scheduleFrameUpdate();
    return true;
}

// Stacks the tiles upwards from y 0, and the sum of their heights becomes the height of the
// scrolled area. A tile that can't be made adds no height, so those after it move down, while the
// level points keep their fixed map places.
void MapScene::createMap() {
    scrollView_ = engine::ScrollView::create();
    if (scrollView_ == nullptr) return;
    mapLayer_->addChild(scrollView_);
    float height = 0.0f;
    for (int i = 1; i <= kTileCount; ++i) {
        WSprite* tile = WSprite::create("img_map_bg_" + std::to_string(i) + ".png");
        if (tile == nullptr) continue;
        const engine::Size size = tile->getContentSize();
        // Positions are tile centres: heights of 500 and 300 give centres at 250 and 650 and a
        // total of 800. cull relies on this when it works out a tile's edges.
        tile->setPosition(size.width / 2, height + size.height / 2);
        scrollView_->addChild(tile);
        tiles_.emplace_back(tile);
        height += size.height;
    }
    scrollView_->setPosition(engine::Vec2(0.0f, 0.0f));
    scrollView_->setContentSize(visibleSize_);
    scrollView_->setInnerContainerSize(engine::Size(visibleSize_.width, height));
    scrollView_->setBounceEnabled(false);
    scrollView_->setDirection(engine::ScrollView::Direction::VERTICAL);
    scrollView_->setLoopFocus(false);
    scrollView_->setClippingEnabled(false);
    scrollView_->setClippingType(engine::ScrollView::ClippingType::SCISSOR);
    scrollView_->setPropagateTouchEvents(false);
    scrollView_->jumpToBottom();
    scrollView_->setSwallowTouches(false);
    scrollView_->setInertiaScrollEnabled(true);
    scrollView_->setScrollBarEnabled(false);
    // The map steps the view itself at a fixed step and hands it the touches of its own
    // listener, which the level nodes' buttons are asked before.
    scrollView_->unscheduleFrameUpdate();
    scrollView_->setTouchEnabled(false);
    registerTouch(true);
    // These handlers use scrollView_ unchecked; the early return at the top of createMap ensures
    // it is set.
    funcOnTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return scrollView_->onTouchBegan(touch, event);
    };
    funcOnTouchMoved = [this](engine::Touch* touch, engine::Event* event) { scrollView_->onTouchMoved(touch, event); };
    funcOnTouchEnded = [this](engine::Touch* touch, engine::Event* event) { scrollView_->onTouchEnded(touch, event); };

    lowerDecorations_ = engine::Node::create();
    upperDecorations_ = engine::Node::create();
    if (lowerDecorations_ != nullptr) scrollView_->addChild(lowerDecorations_, 1);
    // Level nodes take z 9998 down to 9636, so this layer, the cloud and the marker lie above them
    // and the lower layer at 1 lies below.
    if (upperDecorations_ != nullptr) scrollView_->addChild(upperDecorations_, kNodeZBase);

    if (WSprite* cloud = WSprite::create("img_cover_cloud.png")) {
        cloud->setPosition(visibleSize_.width / 2, height - cloud->getContentSize().height / 2);
        scrollView_->addChild(cloud, kNodeZBase);
    }
    marker_ = WSprite::create("img_user_avatar_border.png");
    if (marker_ != nullptr) {
        // Anchored at the middle of its lower edge, so kMarkerOffset says where the marker's foot
        // stands.
        marker_->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        marker_->setScale(0.9f);
        scrollView_->addChild(marker_, kNodeZBase);
        markerPicture_ = AvatarObj::create();
        if (markerPicture_ != nullptr) {
            markerPicture_->setVisibleBorder(false);
            markerPicture_->setPosition(engine::Vec2(62.0f, 111.0f));
            marker_->addChild(markerPicture_, -1);
            markerPicture_->setAvatarFacebook(DatabaseController::getInstance()->getFacebookId());
        }
    }
}

// The order of the points is what numbers the levels, because addPositionInMap gives each new node
// the next free number.
void MapScene::addMap() {
    for (const engine::Vec2& point : maplayout::levelPoints()) addPositionInMap(point);
}

// With now at 5, level 4 is open and shows its stars, level 5 is open without stars and level 6 is
// locked. The tap handler is replaced on each call, so a node that has been unlocked must be
// dressed again before it opens anything.
void MapScene::dressNode(MapItem* item, int level, int now) {
    item->setType(isBigLevel(level) ? 1 : 0, level <= now);
    item->setShowStar(level < now);
    item->setNumberStar(level < now ? DatabaseController::getInstance()->getStar(level) : 0);
    item->setNumberTarget(level);
    WButtonSprite* button = item->getButton();
    if (button == nullptr) return;
    if (level <= now) {
        button->setOnTouchFunc([this, level] {
            headsup::report("map", "level " + std::to_string(level) + " tapped");
            onClickTarget(level);
        });
    } else {
        // A locked level answers nothing, not even the click.
        button->setOnTouchFunc([level] { headsup::report("map", "level " + std::to_string(level) + " tapped, locked"); });
    }
}

// The level is the count of nodes so far plus one, which keeps items_ indexed by level - 1 as
// getMapItem expects.
void MapScene::addPositionInMap(const engine::Vec2& point) {
    const int level = static_cast<int>(items_.size()) + 1;
    if (level > kLevelCount || scrollView_ == nullptr) return;
    MapItem* item = MapItem::create();
    if (item == nullptr) return;
    scrollView_->addChild(item, kNodeZBase - level);
    dressNode(item, level, DatabaseController::getInstance()->getNowTarget());
    item->setPosition(isBigLevel(level) ? point + engine::Vec2(0.0f, kBigRaise) : point);
    items_.emplace_back(item);
    // Map place plus container position gives the screen place: y 5000 with the container at -4500
    // is 500. The test has no band yet; cull applies it from the next frame on.
    const engine::Vec2 p = item->getPosition() + scrollView_->getInnerContainerPosition();
    item->setVisible(p.x >= 0.0f && p.x <= visibleSize_.width && p.y >= 0.0f && p.y <= visibleSize_.height);
}

MapItem* MapScene::getMapItem(int level) const {
    if (level < 1 || level > static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(level - 1)].get();
}

// On a screen 1000 high a node stays shown from y -100 to 1100, judged by its position alone. A
// tile 400 high centred at -350 has its upper edge at -150 and stays; centred at -450 the edge is
// at -250, beyond the band, and it is hidden.
void MapScene::cull() {
    if (scrollView_ == nullptr) return;
    const engine::Vec2 offset = scrollView_->getInnerContainerPosition();
    const float w = visibleSize_.width;
    const float h = visibleSize_.height;
    for (const auto& item : items_) {
        const engine::Vec2 p = item->getPosition() + offset;
        item->setVisible(p.x >= 0.0f && p.x <= w && p.y >= -kNodeBand && p.y <= h + kNodeBand);
    }
    for (const auto& tile : tiles_) {
        const float y = tile->getPositionY() + offset.y;
        const float half = tile->getContentSize().height / 2;
        tile->setVisible(!(y + half < -kTileBand || y - half > h + kTileBand));
    }
}

void MapScene::update(float /*dt*/) {
    // Works with the scroll position as it stands before this frame's step.
    cull();
    if (scrollView_ != nullptr) scrollView_->update(kScrollStep);
}

// Puts the current level's node at mid-screen unless that would show space beyond the map. For a
// map 10000 high and a screen of 1000, a node at 5000 gives y 4500, one at 293 is held at 0 and
// one at 9900 at 9000. The container moves down to show higher parts, hence the minus sign.
void MapScene::scrollToCenter() {
    if (items_.empty() || scrollView_ == nullptr) return;
    const int count = static_cast<int>(items_.size());
    const int now = std::max(1, std::min(DatabaseController::getInstance()->getNowTarget(), count));
    const float top = std::max(0.0f, scrollView_->getInnerContainerSize().height - visibleSize_.height);
    const float y = std::min(top, std::max(0.0f, getMapItem(now)->getPositionY() - visibleSize_.height / 2));
    scrollView_->setInnerContainerPosition(engine::Vec2(0.0f, -y));
}

// Picks the node to start from, then walks if it differs from the current one. Last 7 and now 8
// walks from 7; last 3 and now 8 also starts at 7; last 8 and now 8 just places the marker. A last
// level of 0 or less counts as 1, and one beyond now is cut to now, so the marker doesn't walk
// backwards. Both are limited to the nodes present, which keeps the getMapItem calls here from
// returning null.
void MapScene::startMoveAvatar() {
    if (items_.empty() || marker_ == nullptr) return;
    DatabaseController* state = DatabaseController::getInstance();
    const int count = static_cast<int>(items_.size());
    const int last = std::min(state->getLastTarget(), count);
    const int now = std::max(1, std::min(state->getNowTarget(), count));
    int start = last <= 0 ? 1 : std::min(last, now);
    // The marker never walks more than one level.
    if (std::abs(start - now) > 1) start = now - 1;
    marker_->setPosition(getMapItem(start)->getPosition() + kMarkerOffset);
    if (start == now) return;

    playEffect("snd_new_target.mp3");
    headsup::report("map", "walk " + std::to_string(start) + " -> " + std::to_string(now));
    // Drops an earlier walk, so that two moves don't pull the marker at once. The input lock runs
    // on the map itself and isn't touched by this.
    marker_->stopAllActions();
    marker_->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5f),
        engine::ScaleTo::create(0.5f, std::abs(marker_->getScaleX()), marker_->getScaleY())));
    marker_->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5f), engine::MoveTo::create(1.5f, getMapItem(now)->getPosition() + kMarkerOffset),
        engine::CallFunc::create([now] { headsup::report("map", "walk ended at " + std::to_string(now)); })));
    getMapItem(start)->showEffectStar(0.8f);
    // Stored as the walk begins, so a later call for the same level finds start equal to now and
    // doesn't walk again.
    state->setLastTarget(now);

    stopActionByTag(kMarkerLockTag);
    // Input goes off after 0.5 s and on again at 3 s, the moment the marker's 1.5 s wait and 1.5 s
    // move are over.
    engine::Action* lock = engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([] { setTouchDispatch(false); }),
        engine::DelayTime::create(2.5f), engine::CallFunc::create([this] {
            // Input comes back before the box is opened. The flag is cleared first as well, so one
            // request opens the box once.
            setTouchDispatch(true);
            DatabaseController* db = DatabaseController::getInstance();
            if (db->getNexting()) {
                db->setNexting(false);
                onClickTarget(db->getNowTarget());
            }
        }));
    lock->setTag(kMarkerLockTag);
    runAction(lock);
}

void MapScene::updateCurrentMap() {
    const int now = DatabaseController::getInstance()->getNowTarget();
    for (std::size_t i = 0; i < items_.size(); ++i) dressNode(items_[i].get(), static_cast<int>(i) + 1, now);
    startMoveAvatar();
}

void MapScene::preloadMyFriend() {
    for (const StructFriendFacebook& person : DatabaseController::getInstance()->getMyFriend()) {
        const int level = friendLevel(person.target);
        MapItem* item = getMapItem(level);
        if (item == nullptr) continue;
        // Starts at 0 for a level not seen before and lasts as long as the map. Friends take
        // places in list order; a fourth on the same level gets no picture.
        int& placed = friendsOnLevel_[level];
        if (placed >= kFriendsPerLevel) continue;
        AvatarObj* picture = AvatarObj::create();
        if (picture == nullptr) continue;
        const FriendPlace& place = kFriendPlaces[placed];
        // Counted only once the picture exists, so a failed creation leaves the place free for the
        // next friend.
        ++placed;
        picture->setScale(0.65f);
        picture->setPosition(engine::Vec2(place.x, place.y));
        item->addChild(picture, place.z);
        picture->setAvatarFacebook(person.id);
    }
}

void MapScene::onClickTarget(const int& level) {
    DatabaseController* state = DatabaseController::getInstance();
    // Checked against the current state, not the one the node was dressed with, because the call
    // may also come from the end of a walk.
    if (level < 1 || level > state->getNowTarget()) return;
    playEffect("snd_button_click.mp3");
    TopLayer* top = TopLayer::getInstance();
    top->setVisibleInformationMap(true, false);
    BoxMissionMap* box = top->boxMissionMap;
    if (box == nullptr) return;
    box->showStar(0.5f, state->getStar(level), true);
    state->setPlayTarget(level);
    box->setInformation(level);
    std::vector<StructMission> missions;
    // The level data is indexed from 0, so level 1 reads entry 0. Tasks of kind 1 or less are left
    // out, and the list may end up empty; the box and its pictures are given the same list.
    for (const TaskGame& task : state->getInformationMap(level - 1).tasks) {
        if (task.kind > 1) missions.push_back(StructMission{"fruit%d", task.progress, task.quantity, task.kind, task.type});
    }
    box->setMission(missions);
    std::vector<FruitSprite*> pictures;
    for (FruitSprite* picture : box->listObject) pictures.push_back(picture);
    dressMissionPictures(pictures, missions, false, {});
}

void MapScene::callbackAvatar(const std::string& id, std::string url) {
    // Replies for other ids, friends included, are ignored here.
    if (markerPicture_ != nullptr && id == DatabaseController::getInstance()->getFacebookId()) {
        markerPicture_->setAvatarUrl(url);
    }
}

void MapScene::debug() {
    if (scrollView_ == nullptr) return;
    engine::OneByOneTouchListener* listener = engine::OneByOneTouchListener::create();
    if (listener == nullptr) return;
    listener->setSwallowTouches(true);
    listener->onBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onEnded = [this](engine::Touch* touch, engine::Event*) {
        // Takes the scrolling out of the touch: screen y 500 with the container at -4500 is logged
        // as 5000, in the same space as the path points. The node added may stand 20 higher than
        // the logged point if its level is a big one, and once the last level is placed a tap only
        // logs.
        const engine::Vec2 point = scrollView_->getInnerContainer()->toNodeSpace(touch->getLocation());
        engine::log("map point: %.2f %.2f", static_cast<double>(point.x), static_cast<double>(point.y));
        addPositionInMap(point);
    };
    // Tied to scrollView_, which is how the destructor finds and removes it.
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener, scrollView_);
}
