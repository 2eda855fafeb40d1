// The box that ends every level: the win page (stars, reward, score, completion, the level's
// top three among friends, next and retry) and the lose page (the tasks with their marks and
// counts, retry). Exactly one page is visible.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/base/RefVector.h"
#include "engine/scene/Node.h"
#include "gameplay/StructMission.h"
#include "state/StructLeader.h"

class AvatarObj;
class FruitSprite;
class WButtonSprite;
class WLabel;
class WSprite;

class BoxResult : public engine::Node {
public:
    static constexpr int kRows = 3;
    // Every task label of the lose page is scaled down together to stay within this width.
    static constexpr float kTaskLabelWidth = 120.0f;
    // The last level: winning it leads back to the map instead of to a next level.
    static constexpr int kLastPlayableTarget = 363;

    static BoxResult* create();
    ~BoxResult() override;

    std::function<void()> onClose;
    std::function<void()> onRetry;
    std::function<void()> onNext;

    // The node's visibility; on show the rows' placeholders, the login button and the level
    // whose leaderboard the box accepts.
    void setVisible(const bool& visible);
    void showStar(const float& delay, const int& stars, const bool& animate);
    void setScore(const int& score);
    void setPercent(const int& percent);
    // The reward shown is the one `showStar` paid.
    void setReward(const int& reward);
    void setMissionFailed(std::vector<StructMission> missions);
    void setLeadearboard(const int& level, const std::vector<StructLeader>& leaders);

    // The level whose leaderboard this box accepts.
    int resultLevel = 0;

    engine::Node* getWinPage() const { return winPage_; }
    engine::Node* getLosePage() const { return losePage_; }
    WSprite* getBackground() const { return winBackground_; }
    WSprite* getLoseBackground() const { return loseBackground_; }
    WButtonSprite* getCloseButton() const { return closeButton_; }
    WButtonSprite* getLoseCloseButton() const { return loseCloseButton_; }
    WButtonSprite* getNextButton() const { return nextButton_; }
    WButtonSprite* getRetryButton() const { return retryButton_; }
    WButtonSprite* getLoseRetryButton() const { return loseRetryButton_; }
    WButtonSprite* getLoginButton() const { return loginButton_; }
    WSprite* getStarSlot(int i) const { return starSlots_.at(static_cast<std::size_t>(i)); }
    AvatarObj* getRowPicture(int i) const { return rowPictures_.at(static_cast<std::size_t>(i)); }
    WLabel* getNameLabel(int i) const { return nameLabels_.at(static_cast<std::size_t>(i)); }
    WLabel* getScoreLabel(int i) const { return scoreLabels_.at(static_cast<std::size_t>(i)); }
    WLabel* getPercentLabel() const { return percentLabel_; }
    WLabel* getRewardTitle() const { return rewardTitle_; }
    WLabel* getRewardLabel() const { return rewardLabel_; }
    WLabel* getScoreTitle() const { return scoreTitle_; }
    WLabel* getScoreValueLabel() const { return scoreLabel_; }
    WLabel* getLoseTitle() const { return loseTitle_; }
    engine::Node* getMissionNode() const { return missionNode_; }
    const engine::RefVector<FruitSprite>& getMissionPictures() const { return missionPictures_; }

protected:
    BoxResult() = default;
    bool init() override;

private:
    void buildWinPage();
    void buildLosePage();
    void resetRows();
    // Puts `value` right of `title`, 5 points past its end.
    void placeAfter(WLabel* value, const WLabel* title);
    // Tells the heads-up listener what the page shows: "<win|lose> stars S reward R score P".
    void reportShown(bool won, int score) const;

    engine::Node* winPage_ = nullptr;
    engine::Node* losePage_ = nullptr;
    std::array<WSprite*, kRows> starSlots_{};
    std::array<AvatarObj*, kRows> rowPictures_{};
    std::array<WLabel*, kRows> nameLabels_{};
    std::array<WLabel*, kRows> scoreLabels_{};
    WLabel* percentLabel_ = nullptr;
    WLabel* rewardTitle_ = nullptr;
    WLabel* scoreTitle_ = nullptr;
    WLabel* rewardLabel_ = nullptr;
    WLabel* scoreLabel_ = nullptr;
    WButtonSprite* loginButton_ = nullptr;
    WLabel* loseTitle_ = nullptr;
    engine::Node* missionNode_ = nullptr;
    WSprite* loseBackground_ = nullptr;
    engine::RefVector<FruitSprite> missionPictures_;
    // What the last win showed, for the result line sent once its score is known.
    int shownStars_ = 0;
    int shownReward_ = 0;

    WSprite* winBackground_ = nullptr;
    WButtonSprite* closeButton_ = nullptr;
    WButtonSprite* loseCloseButton_ = nullptr;
    WButtonSprite* nextButton_ = nullptr;
    WButtonSprite* retryButton_ = nullptr;
    WButtonSprite* loseRetryButton_ = nullptr;
};
