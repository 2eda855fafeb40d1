/*
 * Builds and runs one mission row, in a box layout or an in-level layout picked by its type.
 * setMissionInformation copies the mission and, outside a level, draws one of three states from
 * what MissionController reports. The icon pushes the mission's level; the claim button collects
 * the reward, then refills the row through the same method and slides it in again. The slide and
 * setPosition both touch posOrigin, so the slide's end is held in slideTarget_ while it runs.
 */
#include "dialogs/ItemHelp.h"

#include <algorithm>
#include <new>

#include "dialogs/DialogFrame.h"
#include "engine/actions/Actions.h"
#include "engine/base/Creation.h"
#include "engine/base/Random.h"
#include "gameplay/FruitSprite.h"
#include "gameplay/SceneType.h"
#include "scenes/BaseScene.h"
#include "scenes/HeadsUpEvents.h"
#include "scenes/NotificationLayer.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/MissionController.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"
#include "toolkit/WXmlReader.h"

using engine::Vec2;

namespace {

constexpr int kRunning = 0;
constexpr int kClaimable = 1;
constexpr int kClaimed = 2;
// Above the fruit at 1 and the completed mark at 0, so texts and buttons stay readable over both.
constexpr int kPartsZ = 2;
constexpr const char* kContentFont = "Arial-Rounded.ttf";
const engine::Color3B kYellow(255, 255, 0);

std::string text(const std::string& key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }

WLabel* addLabel(WSprite* parent, const std::string& value, float size, const Vec2& position, const Vec2& anchor) {
    WLabel* label = DialogFrame::addLabel(parent, value, size, position);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setLocalZOrder(kPartsZ);
    return label;
}

WSprite* addPicture(WSprite* parent, const std::string& image, const Vec2& position, int z = kPartsZ) {
    return DialogFrame::addPicture(parent, image, position, z);
}

// Width as drawn, with the scale applied; a missing node counts as 0 so that whatever is placed
// after it still gets a position.
float widthOf(const engine::Node* node) {
    return node ? node->getContentSize().width * node->getScaleX() : 0.0f;
}

}  // namespace

ItemHelp* ItemHelp::create(const int& type) {
    auto* row = new (std::nothrow) ItemHelp();
    // The type has to be set before init, which reads it to choose the layout; a later setType
    // moves nothing.
    if (row) row->setType(type);
    return engine::autoreleasedOrNull(row, row && row->init());
}

bool ItemHelp::init() {
    if (!engine::Node::init()) return false;
    background = WSprite::create("img_help_box_item_bg_1.png");
    if (!background) return false;
    addChild(background);
    const Vec2 size = DialogFrame::panelSize(background);
    const bool inLevel = type == kInLevel;

    // Row buttons let a drag through to the list, so a drag that starts on one scrolls.
    iconButton = DialogFrame::addButton(background, "img_help_ico_1.png", Vec2(159, size.y / 2), nullptr);
    if (iconButton) {
        iconButton->setLocalZOrder(kPartsZ);
        iconButton->enableSwallow(false);
        // The icon starts a level: no click.
        iconButton->setOnTouchFunc([this] { onIcon(); });
        // The icon is made in both layouts and only hidden in a level, so the code that fills the
        // row need not tell them apart.
        iconButton->setVisible(!inLevel);
    }
    viewTaskPicture = addPicture(background, "img_help_view_task.png", Vec2(159, size.y / 2 - 70));

    titleLabel = inLevel ? addLabel(background, "TITLE", 40, Vec2(50, 73), Vec2(0.0f, 0.5f))
                         : addLabel(background, "TITLE", 34, Vec2(275, 231), Vec2(0.0f, 0.0f));
    if (titleLabel && inLevel) titleLabel->setColor(kYellow);
    const engine::Size box = inLevel ? engine::Size(475, 300) : engine::Size(270, 300);
    contentLabel = WLabel::createWithTTF("Mission", kContentFont, inLevel ? 34 : 24, box,
                                         engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    if (contentLabel) {
        contentLabel->setAnchorPoint(Vec2(0.0f, 1.0f));
        contentLabel->setPosition(inLevel ? Vec2(50, 273) : Vec2(275, 233));
        background->addChild(contentLabel, kPartsZ);
    }

    leftLabel = addLabel(background, "FIND 20 ITEMS", 25, Vec2(625, 130), Vec2(0.5f, 0.5f));
    if (leftLabel) leftLabel->setColor(kYellow);
    giftLabel = addLabel(background, "GIFT FOR THIS MISSION:", 25, Vec2(280, 78), Vec2(0.0f, 0.5f));
    // Starts 10 after the gift text ends, whatever its length: a text 300 wide puts the reward at
    // 280 + 300 + 10 = 590, and the bean follows 100 further on.
    rewardLabel = addLabel(background, "50", 25, Vec2(280 + widthOf(giftLabel) + 10, 78), Vec2(0.0f, 0.5f));
    if (rewardLabel) rewardLabel->setColor(kYellow);
    const Vec2 reward = rewardLabel ? rewardLabel->getPosition() : Vec2(280, 78);
    beanIcon = addPicture(background, "img_map_top_item_2.png", reward + Vec2(100, 5));
    if (beanIcon) beanIcon->setScale(0.5f);

    completePicture = WSprite::create("img_help_status_complete.png");
    if (completePicture) {
        const Vec2 mark = DialogFrame::panelSize(completePicture);
        // Keeps the mark's right and bottom edges 60 inside the row: in a row 1000 wide, a mark
        // 200 by 100 is centred at (840, 110).
        completePicture->setPosition(Vec2(size.x - mark.x / 2 - 60, mark.y / 2 + 60));
        completePicture->setOpacity(100);
        completePicture->setVisible(false);
        background->addChild(completePicture, 0);
    }
    rewardButton = DialogFrame::addButton(background, "btn_get_reward.png", Vec2(size.x / 2, 20), [this] { onClaim(); });
    if (rewardButton) {
        rewardButton->setLocalZOrder(kPartsZ);
        rewardButton->enableSwallow(false);
        rewardButton->setVisible(false);
    }
    return true;
}

// A running slide comes through here too, so posOrigin follows the row on its way and equals its
// resting place again only once the slide has ended.
void ItemHelp::setPosition(const Vec2& position) {
    posOrigin = position;
    engine::Node::setPosition(position);
}

void ItemHelp::setMissionInformation(const StructHelp& mission, const bool& inGame) {
    help = mission;
    const int id = help.id;
    if (iconButton) iconButton->setFrame(WSupport::formatText("img_help_ico_%d.png", id), "", true);
    if (rewardLabel) rewardLabel->setString(WSupport::formatText("%d", help.reward));
    if (titleLabel) titleLabel->setString(text(WSupport::formatText("txt_mission_%d_title", id)));
    if (contentLabel) contentLabel->setString(text(WSupport::formatText("txt_mission_%d_content", id)));
    // Made on the first fill only; later fills, such as the one after a claim, keep the fruit and
    // its running actions.
    if (!fruit) addFruit(id);
    if (inGame) return;

    MissionController* missions = MissionController::getInstance();
    const int collected = missions->getEatedFruit(id);
    const int status = missions->getStatusFruit(id);
    // The status decides everything below: running shows the count left, claimable shows the
    // button, and claimed shows the completed mark in place of the gift line and the mission text.
    const char* look = status == kClaimed ? "img_help_box_item_bg_3.png"
                                          : status == kClaimable ? "img_help_box_item_bg_2.png"
                                                                 : "img_help_box_item_bg_1.png";
    if (background) background->setFrame(look, true);
    if (rewardButton) rewardButton->setVisible(status == kClaimable);
    if (completePicture) completePicture->setVisible(status == kClaimed);
    if (leftLabel) {
        leftLabel->setVisible(status == kRunning);
        // Collecting past the target must not show a negative count: a target of 20 with 23
        // collected gives 0.
        leftLabel->setString(WSupport::formatText("%d ITEMS LEFT", std::max(help.target - collected, 0)));
    }
    for (engine::Node* part : {static_cast<engine::Node*>(giftLabel), static_cast<engine::Node*>(rewardLabel),
                               static_cast<engine::Node*>(beanIcon)})
        if (part) part->setVisible(status != kClaimed);
    if (contentLabel && status == kClaimed) contentLabel->setVisible(false);
}

void ItemHelp::addFruit(int id) {
    fruit = FruitSprite::createFruitBody("fruit%d");
    if (!fruit || !background) return;
    // The mission's fruit type, at the mission's level (1, 2 or 3 along the table).
    fruit->setID((id + 2) / 3, true);
    fruit->setPosition(Vec2(630, 160));
    background->addChild(fruit, 1);
    fruit->setLevel(id % 3 == 0 ? 3 : id % 3, false);
    fruit->activeEffectLevel(nullptr, nullptr);
    fruit->disableEffectLevel(true);
    // Drawn once per row in tenths of a second, so rows do not all play the face together: a draw
    // of 23 gives 7.3 seconds, and no wait is under 5.
    const float wait = static_cast<float>(50 + engine::Random::shared().uniformInt(0, 50)) / 10.0f;
    // A plain pointer is enough for the callback, because the action runs on the fruit itself and
    // ends with it.
    FruitSprite* body = fruit;
    fruit->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(wait), engine::CallFunc::create([body] { body->showEmo("cuoi", 2); }))));
}

// While a slide runs posOrigin is only a point on the way, so the target kept by playEffect is the
// answer. With place x = 400, a call when the row has reached 900 still gives 400.
Vec2 ItemHelp::slideEnd() const { return getActionByTag(kSlideTag) ? slideTarget_ : posOrigin; }

void ItemHelp::playEffect(const float& delay) {
    // The slide moves the row through its own setter, so the place it ends at is kept apart:
    // a second slide started midway still ends where the first would have.
    const Vec2 end = slideEnd();
    // Stopping removes the tag that slideEnd looks for, so the end has to be read first.
    stopActionByTag(kSlideTag);
    slideTarget_ = end;
    // The base setter leaves posOrigin alone; the row's own one would record the starting point
    // off to the right as its place. The row waits there until the delay is over.
    engine::Node::setPosition(end + Vec2(kSlideDistance, 0));
    engine::Action* slide = engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::EaseBackOut::create(engine::MoveBy::create(kSlideSeconds, Vec2(-kSlideDistance, 0))));
    slide->setTag(kSlideTag);
    runAction(slide);
}

void ItemHelp::onIcon() {
    // Off while the level is being pushed, so that a second tap cannot push another; turned on
    // again below for when the player comes back to this row.
    if (iconButton) iconButton->enableTouch(false);
    // Set before the push, so the target is already in place when the level scene starts.
    DatabaseController::getInstance()->setTutorialTarget(help.id);
    headsup::report("mission", WSupport::formatText("help %d", help.id));
    TopLayer::getInstance()->setVisibleHelp(false, false);
    if (BaseScene* root = BaseScene::onRunningScene()) root->pushScene(SCENE_LEVEL);
    if (iconButton) iconButton->enableTouch(true);
}

void ItemHelp::onClaim() {
    // The amount paid is what completeMission returns, not the reward printed on the row. Zero or
    // less pays nothing and shows no notice, yet the row is still refilled.
    const int reward = MissionController::getInstance()->completeMission(help.id);
    headsup::report("mission", WSupport::formatText("claim %d", help.id) + WSupport::formatText(" reward %d", reward));
    if (reward > 0) {
        NotificationLayer::getInstance()->notificationAddMissionMoney(reward);
        DatabaseController::getInstance()->addMoneyFree(reward);
    }
    // Reads the status afresh from MissionController, so the button and background follow the
    // outcome of the claim.
    setMissionInformation(help, false);
    playEffect(0.1f);
}
