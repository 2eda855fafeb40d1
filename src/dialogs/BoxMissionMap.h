// The level-information box the map opens on a level tap: the level's title and stars, its
// tasks as pictures, the five in-level boosters with the owned counts, the best three of the
// level's leaderboard among friends, and the play button.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/base/RefVector.h"
#include "engine/scene/Node.h"
#include "gameplay/StructMission.h"
#include "state/ItemType.h"
#include "state/StructLeader.h"

class AvatarObj;
class FruitSprite;
class WButtonSprite;
class WLabel;
class WSprite;

class BoxMissionMap : public engine::Node {
public:
    static constexpr int kBoosters = 5;
    static constexpr int kRows = 3;
    // A name longer than this many characters is cut and gets "..".
    static constexpr int kNameCharacters = 9;
    // How far the top-three bar starts above its place before it drops in.
    static constexpr float kBarDrop = 230.0f;

    static BoxMissionMap* create();
    ~BoxMissionMap() override;

    std::function<void()> onClose;
    std::function<void()> onPlay;

    // The node's visibility, then on show the booster counts.
    void setVisible(const bool& visible);
    // The booster counts; only `setVisible` calls it.
    void update(float dt) override;
    void setItemType(const int& index, const ItemType& type);
    void showTop(const float& delay);
    void showStar(const float& delay, const int& stars, const bool& animate);
    void setInformation(const int& level);
    void setMission(std::vector<StructMission> missions);
    void setLeadearboard(const int& level, const std::vector<StructLeader>& leaders);
    void onClick(const int& index);
    // A copy: the caller's vector holds its own references.
    engine::RefVector<FruitSprite> getListObject() const;

    void onExit() override;

    // The mission pictures; the map reads them in place to dress them.
    engine::RefVector<FruitSprite> listObject;

    WSprite* getBackground() const { return background_; }
    WLabel* getTitleLabel() const { return titleLabel_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }
    WButtonSprite* getPlayButton() const { return playButton_; }
    WSprite* getTopBar() const { return topBar_; }
    WButtonSprite* getLoginButton() const { return loginButton_; }
    WLabel* getLoginLabel() const { return loginLabel_; }
    engine::Node* getRowsNode() const { return rowsNode_; }
    engine::Node* getMissionNode() const { return missionNode_; }
    WSprite* getStarSlot(int i) const { return starSlots_.at(static_cast<std::size_t>(i)); }
    WButtonSprite* getBoosterButton(int i) const { return boosterButtons_.at(static_cast<std::size_t>(i)); }
    WLabel* getBoosterCount(int i) const { return boosterCounts_.at(static_cast<std::size_t>(i)); }
    AvatarObj* getRowPicture(int i) const { return rowPictures_.at(static_cast<std::size_t>(i)); }
    WLabel* getRankLabel(int i) const { return rankLabels_.at(static_cast<std::size_t>(i)); }
    WLabel* getNameLabel(int i) const { return nameLabels_.at(static_cast<std::size_t>(i)); }
    WLabel* getScoreLabel(int i) const { return scoreLabels_.at(static_cast<std::size_t>(i)); }

protected:
    BoxMissionMap() = default;
    bool init() override;

private:
    void buildRows();
    void buildStars();
    void buildBoosters();
    void refreshLogin(bool loggedIn);

    WSprite* missionArea_ = nullptr;
    WSprite* boosterArea_ = nullptr;
    std::array<WSprite*, kBoosters> boosterSlots_{};
    std::array<WButtonSprite*, kBoosters> boosterButtons_{};
    std::array<WSprite*, kRows> starSlots_{};
    std::array<WLabel*, kBoosters> boosterCounts_{};
    WSprite* topBar_ = nullptr;
    WLabel* titleLabel_ = nullptr;
    WButtonSprite* loginButton_ = nullptr;
    WLabel* loginLabel_ = nullptr;
    std::array<AvatarObj*, kRows> rowPictures_{};
    std::array<WLabel*, kRows> rankLabels_{};
    std::array<WLabel*, kRows> nameLabels_{};
    std::array<WLabel*, kRows> scoreLabels_{};
    engine::Node* rowsNode_ = nullptr;
    WSprite* background_ = nullptr;
    engine::Node* missionNode_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
    WButtonSprite* playButton_ = nullptr;
};
