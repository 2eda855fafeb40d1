/*
 * Drives the end-of-level box, which builds a win page and a lose page up front and switches
 * between them. showStar() picks the page: a negative star count means a loss, anything else
 * records the stars, pays the reward and shows the win page. setScore() has to follow it, because
 * it reports the stars and reward that showStar() stored; it also installs the leaderboard
 * listener before it sends the score. Leaders that come back through that listener fill the three
 * rows only if their level equals resultLevel, which setVisible() takes from the current play
 * target.
 */
#include "dialogs/BoxResult.h"

#include <new>
#include <string>

#include "dialogs/DialogFrame.h"
#include "dialogs/LeaderName.h"
#include "dialogs/MissionRow.h"
#include "dialogs/StarSlots.h"
#include "engine/base/Creation.h"
#include "engine/director/Director.h"
#include "gameplay/FruitSprite.h"
#include "scenes/BaseScene.h"
#include "scenes/HeadsUpEvents.h"
#include "scenes/TopLayer.h"
#include "state/AvatarObj.h"
#include "state/DatabaseController.h"
#include "state/RequestController.h"
#include "state/WHelper.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"
#include "toolkit/WXmlReader.h"

using engine::Vec2;

namespace {

const engine::Color3B kYellow(255, 255, 0);
const engine::Color3B kCyan(0, 255, 255);

std::string text(const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }

}  // namespace

BoxResult* BoxResult::create() {
    auto* box = new (std::nothrow) BoxResult();
    BoxResult* made = engine::autoreleasedOrNull(box, box && box->init());
    // Runs the show path once, so the rows start with their placeholders and the login button
    // matches the login state.
    if (made) made->setVisible(true);
    return made;
}

// Boxes live for the whole run; the slot is cleared without asking whether it is still ours.
BoxResult::~BoxResult() {
    WHelper::getInstance()->loginListener = nullptr;
    // The task pictures go back while the box still lists them.
    if (missionNode_) WPoolManager::getInstance()->privateChildrenObject(missionNode_);
    missionPictures_.clear();
}

bool BoxResult::init() {
    if (!engine::Node::init()) return false;
    winPage_ = engine::Node::create();
    losePage_ = engine::Node::create();
    addChild(winPage_);
    addChild(losePage_);
    buildWinPage();
    buildLosePage();
    // Each builder returns early when its panel can't be made, so a null background means a
    // half-built page. missionNode_ can be null then as well, which is why the destructor tests
    // it.
    if (!winBackground_ || !loseBackground_) return false;
    losePage_->setVisible(false);
    resultLevel = DatabaseController::getInstance()->getPlayTarget();
    return true;
}

void BoxResult::buildWinPage() {
    const DialogLook& look = dialogLook(DialogBox::Result);
    winBackground_ = DialogFrame::addPanel(winPage_, look);
    if (!winBackground_) return;
    const Vec2 size = DialogFrame::panelSize(winBackground_);
    DialogFrame::addTitle(winBackground_, look);
    // The rows run downwards 156 points apart, with their centres at y 612, 456 and 300.
    for (int i = 0; i < kRows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        WSprite* row = DialogFrame::addPicture(winBackground_, "img_top_list_bg.png",
                                               Vec2(size.x / 2, 612 - 156 * static_cast<float>(i)));
        // A skipped row leaves its array entries null, so resetRows() and setLeadearboard() test
        // each entry before use.
        if (!row) continue;
        const float middle = DialogFrame::panelSize(row).y / 2;
        DialogFrame::addPicture(row, "img_top_rank_" + std::to_string(i + 1) + ".png", Vec2(80, middle));
        AvatarObj* picture = AvatarObj::create();
        if (picture) {
            picture->setPosition(Vec2(210, middle));
            row->addChild(picture);
        }
        rowPictures_[k] = picture;
        nameLabels_[k] = DialogFrame::addLabel(row, "0", 40, Vec2(300, 110));
        scoreLabels_[k] = DialogFrame::addLabel(row, "0", 37, Vec2(300, 46));
        // Anchored at the left edge, so names and scores of different lengths all start at x 300.
        for (WLabel* label : {nameLabels_[k], scoreLabels_[k]})
            if (label) label->setAnchorPoint(Vec2(0.0f, 0.5f));
    }
    percentLabel_ = DialogFrame::addLabel(winBackground_, "0%", 100, Vec2(size.x / 2, 1000));
    if (percentLabel_) percentLabel_->setColor(kYellow);
    rewardTitle_ = DialogFrame::addLabel(winBackground_, text("txt_result_reware_title"), 40, Vec2(180, 900));
    rewardLabel_ = DialogFrame::addLabel(winBackground_, "0", 60, Vec2(180, 900));
    scoreTitle_ = DialogFrame::addLabel(winBackground_, text("txt_result_score_title"), 40, Vec2(550, 900));
    scoreLabel_ = DialogFrame::addLabel(winBackground_, "0", 60, Vec2(550, 900));
    for (WLabel* title : {rewardTitle_, scoreTitle_}) {
        if (!title) continue;
        title->setAnchorPoint(Vec2(0.0f, 0.5f));
        title->setColor(kCyan);
    }
    // The values were created on top of their titles. They can move only now, because placeAfter()
    // takes a title's x as its left edge, which holds once the title is left-anchored.
    placeAfter(rewardLabel_, rewardTitle_);
    placeAfter(scoreLabel_, scoreTitle_);
    starSlots_ = addStarSlots(winBackground_, size.x / 2, 1190, 1230);
    DialogFrame::addPicture(winBackground_, "txt_title_top_list.png", Vec2(size.x / 2, 800));
    loginButton_ = DialogFrame::addButton(winBackground_, "btn_facebook_login.png", Vec2(size.x - 270, 775),
                                          [] { WHelper::getInstance()->loginFacebook(); });
    closeButton_ = DialogFrame::addCloseButton(winBackground_, look, &onClose);
    nextButton_ = DialogFrame::addButton(winBackground_, "btn_nextlevel.png", Vec2(size.x / 2, 110), [this] {
        // The target is read at the click, not when the page is built. At 363 onNext still runs;
        // from 364 on the button leads to the map and takes the result down through TopLayer.
        if (DatabaseController::getInstance()->getPlayTarget() <= kLastPlayableTarget) {
            DialogFrame::runCallback(onNext);
            return;
        }
        BaseScene::getInstance()->changeScene(SCENE_MAP);
        TopLayer::getInstance()->setVisibleResult(false, false);
    });
    // The win page's retry runs its callback without a click.
    retryButton_ = DialogFrame::addButton(winBackground_, "btn_retry_2.png", Vec2(size.x / 2 - 350, 110 + 15),
                                          nullptr);
    if (retryButton_) retryButton_->setOnTouchFunc([this] { DialogFrame::runCallback(onRetry); });
}

void BoxResult::buildLosePage() {
    // A copy, so that two images can be replaced here while the rest of the look stays the same as
    // the win page's.
    DialogLook look = dialogLook(DialogBox::Result);
    look.background = "img_lose_bg.png";
    look.titleImage = "txt_result_lose.png";
    loseBackground_ = DialogFrame::addPanel(losePage_, look);
    if (!loseBackground_) return;
    const Vec2 size = DialogFrame::panelSize(loseBackground_);
    DialogFrame::addTitle(loseBackground_, look);
    // Stays empty until setMissionFailed() writes the level into it.
    loseTitle_ = DialogFrame::addLabel(loseBackground_, "", 80, Vec2(size.x / 2, 980));
    if (loseTitle_) loseTitle_->setColor(kYellow);
    loseCloseButton_ = DialogFrame::addCloseButton(loseBackground_, look, &onClose);
    loseRetryButton_ =
        DialogFrame::addCallbackButton(loseBackground_, "btn_retry_1.png", Vec2(size.x / 2, 350), &onRetry, false);
    // A node of its own beside the panel, so setMissionFailed() can clear all task pictures and
    // counts at once without touching the title or the buttons.
    missionNode_ = engine::Node::create();
    losePage_->addChild(missionNode_);
}

void BoxResult::placeAfter(WLabel* value, const WLabel* title) {
    if (!value || !title) return;
    value->setAnchorPoint(Vec2(0.0f, 0.5f));
    // The content width is unscaled, hence the factor. A left-anchored title at x 180, 200 wide at
    // scale 1, puts the value at 180 + 200 + 5 = 385.
    value->setPosition(Vec2(title->getPositionX() + title->getContentSize().width * title->getScaleX() + 5,
                            title->getPositionY()));
}

// Puts the placeholder in every row, so the leaders of an earlier level aren't on screen while new
// ones are awaited.
void BoxResult::resetRows() {
    const std::string none = text("txt_mission_info_3");
    for (int i = 0; i < kRows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (rowPictures_[k]) rowPictures_[k]->clearAvatar();
        if (nameLabels_[k]) nameLabels_[k]->setString(none);
        if (scoreLabels_[k]) scoreLabels_[k]->setString(none);
    }
}

void BoxResult::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    if (!visible) return;
    resetRows();
    const bool loggedIn = WHelper::getInstance()->isFacebookLogined();
    if (loginButton_) loginButton_->setVisible(!loggedIn);
    // Only a logged-out player needs the listener, which hides the button as soon as a login is
    // reported.
    if (!loggedIn) {
        DialogFrame::installLoginListener([this](const bool& nowLoggedIn) {
            if (loginButton_) loginButton_->setVisible(!nowLoggedIn);
        });
    }
    // Fixed at show time so that late answers can be told apart: once level 12 is shown, leaders
    // arriving for level 11 are dropped by setLeadearboard().
    resultLevel = DatabaseController::getInstance()->getPlayTarget();
}

// More than display: on a win it also stores the stars for the current play target and adds the
// reward to the player's money.
void BoxResult::showStar(const float& delay, const int& stars, const bool& animate) {
    TopLayer* top = TopLayer::getInstance();
    if (stars < 0) {
        winPage_->setVisible(false);
        losePage_->setVisible(true);
        top->setSkeletonState(true, "ske/animal_cat", "buon", Vec2(100, -20));
        // The lose page shows neither stars nor a score; its line is complete now.
        reportShown(false, 0);
        return;
    }
    // A win counts for at least one star, in the record as well as on screen: 0 becomes 1, 2 stays
    // 2, and negative values have already left through the lose branch.
    const int shown = stars == 0 ? 1 : stars;
    DatabaseController* db = DatabaseController::getInstance();
    const int reward = db->setStar(db->getPlayTarget(), shown);
    if (rewardLabel_) rewardLabel_->setString(std::to_string(reward));
    if (reward > 0) db->addMoneyFree(reward);
    shownStars_ = shown;
    shownReward_ = reward;
    showStarSlots(starSlots_, delay, shown, animate, true);
    top->updateStateGiftVideo(true);
    winPage_->setVisible(true);
    losePage_->setVisible(false);
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    top->setSkeletonState(true, "ske/animal_dog", "nhay", Vec2(width - 150, -40));
}

// Call it after showStar(): the win page's visibility tells a win from a loss here, and a loss has
// already been reported. A score of 5000 after a two-star win that paid 10 gives "win stars 2
// reward 10 score 5000".
void BoxResult::setScore(const int& score) {
    if (scoreLabel_) scoreLabel_->setString(std::to_string(score));
    // The level sets the score right after the stars, so the win's line goes out here.
    if (winPage_->isVisible()) reportShown(true, score);
    DatabaseController* db = DatabaseController::getInstance();
    // Installed before the request goes out, so that the answer finds it, and also for players
    // without a social id, for whom no request follows here.
    db->listenerLeader = [this](const int& level, const std::vector<StructLeader>& leaders) {
        setLeadearboard(level, leaders);
    };
    // Without a social id the score would be filed under the placeholder id of every logged-out player.
    if (!db->hasSocialId()) return;
    RequestController::getInstance()->requestSendScore(db->getPlayTarget(), db->getFacebookId(),
                                                       db->getFacebookName(), score);
}

// A loss is written with zero stars and zero reward, because the stored values may still belong to
// an earlier win.
void BoxResult::reportShown(const bool won, const int score) const {
    headsup::report("result", std::string(won ? "win" : "lose") + " stars " + std::to_string(won ? shownStars_ : 0) + " reward " +
                                  std::to_string(won ? shownReward_ : 0) + " score " + std::to_string(score));
}

void BoxResult::setPercent(const int& percent) {
    if (percentLabel_) percentLabel_->setString(std::to_string(percent) + "%");
}

// Leaves the label alone, as showStar() has already written the amount that setStar() returned.
void BoxResult::setReward(const int&) {}

void BoxResult::setMissionFailed(std::vector<StructMission> missions) {
    // The order matters: the children are handed to the pool while they are still attached, then
    // detached, and only then dropped from missionPictures_.
    WPoolManager::getInstance()->privateChildrenObject(missionNode_);
    missionNode_->removeAllChildren(true);
    missionPictures_.clear();
    if (loseTitle_)
        loseTitle_->setString(
            WSupport::formatText(text("txt_result_fail_title"), DatabaseController::getInstance()->getPlayTarget()));
    const int n = static_cast<int>(missions.size());
    std::vector<WLabel*> labels;
    for (int i = 0; i < n; ++i) {
        const StructMission& mission = missions[static_cast<std::size_t>(i)];
        const float x = missionX(i, n);
        // A mission without a picture still gets its count label, so missionPictures_ can be
        // shorter than `missions` and their indexes need not match.
        if (FruitSprite* body = FruitSprite::createFruitBody(mission.name)) {
            missionNode_->addChild(body, 5);
            body->setAnchorPoint(Vec2(0.5f, 0.0f));
            body->setPosition(Vec2(x, -110));
            missionPictures_.push_back(body);
        }
        labels.push_back(addMissionCount(missionNode_, x, mission.done, mission.target));
    }
    // Runs after the loop because the labels share one scale, so all of them must exist first.
    fitLabels(labels.data(), static_cast<int>(labels.size()), kTaskLabelWidth);
}

void BoxResult::setLeadearboard(const int& level, const std::vector<StructLeader>& leaders) {
    if (level != resultLevel) return;
    const std::string none = text("txt_mission_info_3");
    for (int i = 0; i < kRows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Rows beyond the end of the list fall back to the placeholder: with one leader the second
        // and third rows get it. Leaders past the third are ignored.
        if (k < leaders.size()) {
            const StructLeader& leader = leaders[k];
            if (rowPictures_[k]) rowPictures_[k]->setAvatarFacebook(leader.fbAvatar);
            if (nameLabels_[k]) nameLabels_[k]->setString(shortLeaderName(leader.name));
            if (scoreLabels_[k]) scoreLabels_[k]->setString(leader.score);
        } else {
            if (rowPictures_[k]) rowPictures_[k]->clearAvatar();
            if (nameLabels_[k]) nameLabels_[k]->setString(none);
            if (scoreLabels_[k]) scoreLabels_[k]->setString(none);
        }
    }
}
