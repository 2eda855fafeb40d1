// The world map screen: the tall scrolling picture with the 363 level nodes along their path,
// the player marker and friends' pictures, and above it the map's fixed interface (bottom bar,
// help and received-pokes buttons, the promotion panels) and the side panel it hands to the top
// bar. The members live in three files by concern: MapScene.cpp (map, nodes, scrolling, marker,
// friends, level taps), MapSceneMenus.cpp (interface, counters, promotion listeners) and
// MapSceneDecorations.cpp (the animated decorations inside the map).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "scenes/MapItem.h"
#include "toolkit/WScene.h"
#include "toolkit/WSprite.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

class AvatarObj;
class BoxSettingSlide;
class WLabel;
struct StructInappPurchaseGift;

class MapScene : public WScene {
public:
    // Number of level nodes on the path.
    static constexpr int kLevelCount = 363;
    // Node of level n is drawn at z kNodeZBase - n, so lower levels lie above higher ones.
    static constexpr int kNodeZBase = 9999;
    // The map scene's action tag of the gift-combo countdown.
    static constexpr int kGiftCountdownTag = 5555;

    // New, constructed, initialised, dressed (nodes, marker walk, centring, counters, friends) and
    // autoreleased; asks the server for a full refresh with the sync indicator.
    static MapScene* scene();
    ~MapScene() override;

    bool init() override;

    // --- map, nodes, scrolling and marker (MapScene.cpp)
    void createMap();
    void addMap();
    // Adds the next level's node at a map point; a node past the last level is refused.
    void addPositionInMap(const engine::Vec2& point);
    // Re-dresses every node for the newest unlocked level, then walks the marker.
    void updateCurrentMap();
    void startMoveAvatar();
    void scrollToCenter();
    void preloadMyFriend();
    // Opens the level-information box of an unlocked level; a locked level does nothing.
    void onClickTarget(const int& level);
    void callbackAvatar(const std::string& id, std::string url);
    // Authoring aid: each tap on the map adds a node there and logs the map point.
    void debug();
    void update(float dt) override;

    engine::ScrollView* getScrollView() const { return scrollView_; }
    // The node of a level (1-based), or null outside the listed nodes.
    MapItem* getMapItem(int level) const;
    WSprite* getMarker() const { return marker_; }
    const std::vector<engine::RefPtr<WSprite>>& getTiles() const { return tiles_; }

    // --- menus, counters and promotion panels (MapSceneMenus.cpp)
    void createUI();
    void updateForNumberMap();
    void countDownForGiftCombo(const StructInappPurchaseGift& offer);
    void updateForGiftCombo();
    // Refreshes the side panel's content.
    void preloadContent();
    BoxSettingSlide* getSidePanel() const { return sidePanel_; }
    WSprite* getNewGamePanel() const { return newGamePanel_; }
    engine::Node* getGiftComboPanel() const { return giftComboPanel_; }

    // --- decorations (MapSceneDecorations.cpp)
    void addResources();
    // The decorations in the table's order (owned by their parents in the map).
    const std::vector<engine::Node*>& getDecorations() const { return decorations_; }

protected:
    MapScene() = default;

    // Gives the side panel back to the pools and empties the promotion listeners (MapSceneMenus.cpp).
    void releaseInterface();
    // The promotion listeners the host bridge calls with the server's replies (MapSceneMenus.cpp).
    void onNewGameReply(const bool& show);
    void onGiftComboReply(const bool& show, const StructInappPurchaseGift& offer);
    // A node's frame, stars, number and tap handler for the newest unlocked level `now`.
    void dressNode(MapItem* item, int level, int now);
    // Shows the nodes and tiles near the screen and hides the rest.
    void cull();

    // Map-space layers: the scroll view carries tiles, nodes, marker and decoration layers.
    engine::Node* mapLayer_ = nullptr;
    engine::Node* interfaceLayer_ = nullptr;
    engine::ScrollView* scrollView_ = nullptr;
    engine::Node* lowerDecorations_ = nullptr;  // z 1, below the level nodes
    engine::Node* upperDecorations_ = nullptr;  // z 9999, above them
    std::vector<engine::RefPtr<WSprite>> tiles_;  // bottom tile first
    std::vector<engine::RefPtr<MapItem>> items_;  // index = level - 1
    WSprite* marker_ = nullptr;
    AvatarObj* markerPicture_ = nullptr;
    std::map<int, int> friendsOnLevel_;
    engine::Size visibleSize_;

    // Interface members.
    BoxSettingSlide* sidePanel_ = nullptr;
    WSprite* newGamePanel_ = nullptr;
    engine::Node* giftComboPanel_ = nullptr;
    WLabel* giftCountdownLabel_ = nullptr;
    double giftComboEndTime_ = 0.0;
    WLabel* inviteCounter_ = nullptr;
    WLabel* mailCounter_ = nullptr;
    WLabel* pokeCounter_ = nullptr;
    WLabel* pokesReceivedCounter_ = nullptr;

    // Decoration members.
    std::vector<engine::Node*> decorations_;
};
