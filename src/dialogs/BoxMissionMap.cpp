#include "dialogs/BoxMissionMap.h"

#include <new>
#include <string>

#include "dialogs/BoxBoosterItems.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/LeaderName.h"
#include "dialogs/MissionRow.h"
#include "dialogs/StarSlots.h"
#include "engine/actions/Actions.h"
#include "engine/base/Creation.h"
#include "gameplay/FruitSprite.h"
#include "scenes/TopLayer.h"
#include "state/AvatarObj.h"
#include "state/DatabaseController.h"
#include "state/WHelper.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"
#include "toolkit/WXmlReader.h"

using engine::Vec2;

namespace {

constexpr const char* kNoPlayer = "UNKNOW";

std::string text(const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }

bool isItemTag(int tag) { return tag >= 0 && tag <= 29; }

}  // namespace

BoxMissionMap* BoxMissionMap::create() {
    auto* box = new (std::nothrow) BoxMissionMap();
    BoxMissionMap* made = engine::autoreleasedOrNull(box, box && box->init());
    if (made) made->setVisible(true);
    return made;
}

BoxMissionMap::~BoxMissionMap() = default;

bool BoxMissionMap::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::MissionMap);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    titleLabel_ = DialogFrame::addLabel(background_, "LEVEL 1", 90, Vec2(size.x / 2, size.y - 115));

    topBar_ = WSprite::create("img_map_misson_bar.png");
    if (topBar_) {
        const Vec2 bar = DialogFrame::panelSize(topBar_);
        topBar_->setPosition(Vec2(size.x / 2, 60 - bar.y / 2));
        background_->addChild(topBar_, -1);
        loginButton_ = DialogFrame::addButton(topBar_, "btn_facebook_login.png", Vec2(bar.x - 200, bar.y / 2),
                                              [] { WHelper::getInstance()->loginFacebook(); });
        loginLabel_ = DialogFrame::addLabel(topBar_, DialogFrame::kLoginText, 30,
                                            Vec2(bar.x / 2 - 100, bar.y / 2 - 3), 500);
        rowsNode_ = engine::Node::create();
        topBar_->addChild(rowsNode_);
        buildRows();
    }
    buildStars();
    buildBoosters();
    missionNode_ = engine::Node::create();
    missionNode_->setPosition(size / 2);
    background_->addChild(missionNode_);
    playButton_ = DialogFrame::addCallbackButton(background_, "btn_play.png", Vec2(size.x / 2, 85), &onPlay, false);
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    for (int i = 0; i < kBoosters; ++i) setItemType(i, static_cast<ItemType>(4 + i));
    return true;
}

void BoxMissionMap::buildRows() {
    for (int i = 0; i < kRows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float x = 120.0f + 285.0f * static_cast<float>(i);
        AvatarObj* picture = AvatarObj::create();
        if (picture) {
            picture->setScale(0.8f);
            picture->setPosition(Vec2(x, 150));
            rowsNode_->addChild(picture);
        }
        rowPictures_[k] = picture;
        rankLabels_[k] = DialogFrame::addLabel(rowsNode_, WSupport::formatText(text("txt_mission_info_2"), i + 1), 30,
                                               Vec2(x, 150 + 85));
        if (rankLabels_[k]) rankLabels_[k]->setAnchorPoint(Vec2(0.5f, 1.0f));
        nameLabels_[k] = DialogFrame::addLabel(rowsNode_, "", 30, Vec2(x + 60, 160));
        scoreLabels_[k] = DialogFrame::addLabel(rowsNode_, "0", 30, Vec2(x + 60, 120));
        for (WLabel* label : {nameLabels_[k], scoreLabels_[k]})
            if (label) label->setAnchorPoint(Vec2(0.0f, 0.5f));
        if (scoreLabels_[k]) scoreLabels_[k]->setString("");
    }
}

void BoxMissionMap::buildStars() {
    const Vec2 size = DialogFrame::panelSize(background_);
    WSprite* board = DialogFrame::addPicture(background_, "img_map_mission_topbg.png", Vec2(size.x / 2, size.y - 290));
    if (!board) return;
    const Vec2 b = DialogFrame::panelSize(board);
    starSlots_ = addStarSlots(board, b.x / 2, b.y / 2 + 10, b.y / 2 + 50);
}

void BoxMissionMap::buildBoosters() {
    const Vec2 size = DialogFrame::panelSize(background_);
    missionArea_ = DialogFrame::addPicture(background_, "img_map_mission_1.png", Vec2(size.x / 2, size.y - 551));
    boosterArea_ = DialogFrame::addPicture(background_, "img_map_mission_2.png", Vec2(size.x / 2, size.y - 965.5f));
    if (!boosterArea_) return;
    const float h = DialogFrame::panelSize(boosterArea_).y;
    const Vec2 places[kBoosters] = {Vec2(190.5f, h - 375), Vec2(395.5f, h - 375), Vec2(602.5f, h - 375),
                                    Vec2(293.5f, h - 188), Vec2(505.5f, h - 186)};
    for (int i = 0; i < kBoosters; ++i) {
        const auto k = static_cast<std::size_t>(i);
        WSprite* slot = DialogFrame::addPicture(boosterArea_, "img_support_item_bg.png", places[i]);
        boosterSlots_[k] = slot;
        boosterButtons_[k] = DialogFrame::addButton(boosterArea_, "", places[i], nullptr, 2);
        // The handler clicks itself, and only when the slot opens the shop.
        if (boosterButtons_[k]) boosterButtons_[k]->setOnTouchFunc([this, i] { onClick(i); });
        if (!slot) continue;
        const float slotHeight = DialogFrame::panelSize(slot).y;
        WSprite* badge =
            DialogFrame::addPicture(slot, "img_support_item_number_bg.png", Vec2(28.5f, slotHeight - 149.5f));
        if (badge)
            boosterCounts_[k] = DialogFrame::addLabel(badge, "0", 40, DialogFrame::panelSize(badge) / 2 + Vec2(-5, -8));
    }
}

void BoxMissionMap::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    update(0);
}

void BoxMissionMap::update(float) {
    for (int i = 0; i < kBoosters; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!boosterButtons_[k] || !boosterCounts_[k]) continue;
        const int tag = boosterButtons_[k]->getTag();
        const int count =
            isItemTag(tag) ? DatabaseController::getInstance()->getItemValue(static_cast<ItemType>(tag)) : 0;
        boosterCounts_[k]->setString(std::to_string(count));
    }
}

void BoxMissionMap::setItemType(const int& index, const ItemType& type) {
    if (index < 0 || index >= kBoosters) return;
    WButtonSprite* button = boosterButtons_[static_cast<std::size_t>(index)];
    if (!button) return;
    button->setTag(static_cast<int>(type));
    if (type >= 4 && type <= 8) {
        const std::string picture = "ig_item_suport" + std::to_string(static_cast<int>(type) - 3) + ".png";
        button->setFrame(picture, "", true);
    }
}

void BoxMissionMap::refreshLogin(bool loggedIn) {
    if (loginLabel_) loginLabel_->setVisible(!loggedIn);
    if (loginButton_) loginButton_->setVisible(!loggedIn);
    if (rowsNode_) rowsNode_->setVisible(!loginButton_ || !loginButton_->isVisible());
}

void BoxMissionMap::showTop(const float& delay) {
    if (topBar_) {
        topBar_->stopAllActions();
        const float place = 60 - DialogFrame::panelSize(topBar_).y / 2;
        topBar_->setPositionY(place + kBarDrop);
        topBar_->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                    engine::MoveBy::create(0.2f, Vec2(0, -kBarDrop))));
    }
    refreshLogin(WHelper::getInstance()->isFacebookLogined());
    DialogFrame::installLoginListener([this](const bool& loggedIn) { refreshLogin(loggedIn); });
}

void BoxMissionMap::showStar(const float& delay, const int& stars, const bool& animate) {
    showStarSlots(starSlots_, delay, stars, animate, false);
}

void BoxMissionMap::setInformation(const int& level) {
    if (titleLabel_) titleLabel_->setString(WSupport::formatText(text("txt_mission_info_1"), level));
    const std::string none = text("txt_mission_info_3");
    for (int i = 0; i < kRows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (nameLabels_[k]) nameLabels_[k]->setString(none);
        if (scoreLabels_[k]) scoreLabels_[k]->setString(none);
        if (rowPictures_[k]) rowPictures_[k]->clearAvatar();
    }
    DatabaseController::getInstance()->preloadLeader(
        level, [this](const int& answered, const std::vector<StructLeader>& leaders) {
            setLeadearboard(answered, leaders);
        });
}

void BoxMissionMap::setMission(std::vector<StructMission> missions) {
    if (!isVisible() || !missionNode_) return;
    WPoolManager::getInstance()->privateChildrenObject(missionNode_);
    missionNode_->removeAllChildren(true);
    listObject.clear();
    const int n = static_cast<int>(missions.size());
    for (int i = 0; i < n; ++i) {
        FruitSprite* body = FruitSprite::createFruitBody(missions[static_cast<std::size_t>(i)].name);
        if (!body) continue;
        missionNode_->addChild(body, 5);
        body->setAnchorPoint(Vec2(0.5f, 0.0f));
        body->setPosition(Vec2(0, 45));
        body->setPositionX(missionX(i, n));
        listObject.push_back(body);
    }
}

void BoxMissionMap::setLeadearboard(const int& level, const std::vector<StructLeader>& leaders) {
    if (level != DatabaseController::getInstance()->getPlayTarget()) return;
    for (int i = 0; i < kRows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (k < leaders.size()) {
            const StructLeader& leader = leaders[k];
            if (rowPictures_[k]) rowPictures_[k]->setAvatarFacebook(leader.fbAvatar);
            if (nameLabels_[k]) nameLabels_[k]->setString(shortLeaderName(leader.name, kNameCharacters));
            if (scoreLabels_[k]) scoreLabels_[k]->setString(leader.score);
        } else {
            if (rowPictures_[k]) rowPictures_[k]->clearAvatar();
            if (nameLabels_[k]) nameLabels_[k]->setString(kNoPlayer);
            if (scoreLabels_[k]) scoreLabels_[k]->setString(kNoPlayer);
        }
    }
}

void BoxMissionMap::onClick(const int& index) {
    if (index < 0 || index >= kBoosters || !boosterButtons_[static_cast<std::size_t>(index)]) return;
    const int type = boosterButtons_[static_cast<std::size_t>(index)]->getTag();
    if (!isItemTag(type)) return;
    DialogFrame::playClick();
    TopLayer* top = TopLayer::getInstance();
    top->setVisibleInformationMap(false, false);
    top->setVisibleBoosterItem(true, false);
    if (BoxBoosterItems* shop = top->boxBoosterItems) {
        shop->setTypeItemBuy(static_cast<ItemType>(type));
        // The shop's close button takes this callback out before running it, so it reopens
        // this box once per showing of the shop.
        shop->onAfterClose = [] { TopLayer::getInstance()->setVisibleInformationMap(true, false); };
    }
}

engine::RefVector<FruitSprite> BoxMissionMap::getListObject() const { return listObject; }

// Boxes live for the whole run; the slots are cleared without asking whether they are still ours.
void BoxMissionMap::onExit() {
    WHelper::getInstance()->loginListener = nullptr;
    DatabaseController::getInstance()->listenerLeader = nullptr;
    engine::Node::onExit();
}
