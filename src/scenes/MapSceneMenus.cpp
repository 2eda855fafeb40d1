// The map's fixed interface: the side panel handed to the top bar, the two promotion panels and
// their listeners, the help and received-pokes buttons, and the bottom bar with its counters.
#include <cmath>
#include <cstdio>
#include <string>

#include "dialogs/BoxSettingSlide.h"
#include "dialogs/BoxWebContent.h"
#include "dialogs/DialogFrame.h"
#include "engine/actions/Actions.h"
#include "scenes/BaseScene.h"
#include "scenes/MapScene.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/GameFunction.h"
#include "state/OfferTime.h"
#include "state/RequestController.h"
#include "state/StructInappPurchaseGift.h"
#include "state/WHelper.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WClock.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

#ifndef GAME_SOCIAL_PAGE_URL
// Used when the build does not supply its own address through a compiler define.
#define GAME_SOCIAL_PAGE_URL "https://social.example.com/fruitmatch"
#endif

using engine::Vec2;

namespace {

// Whether a promotion reply may still open its box by itself. Shared by both listeners and never
// set back, so in one run at most one box ever opens without the player asking.
bool autoOpenPanelBox = true;

const engine::Color3B kBadgeTint(255, 111, 0);
constexpr float kSlideSeconds = 0.5f;
// Resting heights of the promotion panels below the top of the screen.
constexpr float kNewGameDrop = 400.0f;
// Counted down from the top like kNewGameDrop, so this panel rests 200 units below the other one:
// with a visible height of 1920 their centres stand at 1520 and 1320, and on tall screens both
// drop by tallShift() as well.
constexpr float kGiftComboDrop = 600.0f;

// One row of the bottom bar: the icon's picture, its offset from the centre of the button, and the
// TopLayer member that opens the matching box. The member pointer lets one loop build the whole
// bar, so a setter used here must have exactly this signature.
struct BottomButton {
    const char* icon;
    Vec2 iconOffset;
    void (TopLayer::*open)(const bool&, const bool&);
};

// In order on the bar; the first one's box is never shown, so the button stays hidden.
const BottomButton kBottomButtons[] = {
    {"img_map_bottom_setting.png", Vec2(1.0f, 5.0f), &TopLayer::setVisibleSetting},
    {"img_map_bottom_send_heart.png", Vec2(4.0f, 1.0f), &TopLayer::setVisibleSendLive},
    {"img_map_bottom_add_friend.png", Vec2(1.0f, 3.0f), &TopLayer::setVisibleInviteSmall},
    {"img_map_bottom_email.png", Vec2(1.0f, 6.0f), &TopLayer::setVisibleMail},
    {"img_map_bottom_foke.png", Vec2(1.0f, 3.0f), &TopLayer::setVisiblePokeFriend},
};

// The badge with its number on a button or icon.
WLabel* addCounter(engine::Node* owner, const Vec2& place) {
    // Badge and label are both made before either is attached, so when one fails the owner is left
    // untouched and the caller gets null, which showCount accepts.
    WSprite* badge = WSprite::create("img_support_item_number_bg.png");
    WLabel* label = WLabel::createWithTTF("0", DialogFrame::kFont, 40);
    if (badge == nullptr || label == nullptr) return nullptr;
    badge->setColor(kBadgeTint);
    badge->setPosition(place);
    owner->addChild(badge);
    const engine::Size size = badge->getContentSize();
    // Positions count from the badge's lower left corner, so half its size is the centre; the text
    // sits 8 units below that.
    label->setPosition(Vec2(size.width / 2, size.height / 2 - 8.0f));
    badge->addChild(label);
    return label;
}

// Keeps the text short enough for the badge: 99 is written as it is, 100 becomes "99+". Negative
// numbers are not caught here, so a caller whose value can be -1 has to raise it to 0 first, as
// updateForNumberMap does.
void showCount(WLabel* label, long long count) {
    if (label == nullptr) return;
    if (count >= 100) {
        label->setString("99+");
        return;
    }
    // The longest long long takes 20 characters with its sign, and the terminator makes 21, so 24
    // holds any value.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", count);
    label->setString(text);
}

// On tall screens the elements near the top stand this much lower and the bottom bar this much higher.
float tallShift() { return TopLayer::getInstance()->isTall() ? 100.0f : 0.0f; }

// Forever: `pause`, then the four steps in turn.
engine::Action* foreverAfterPause(float pause, engine::Action* a, engine::Action* b,
                                  engine::Action* c, engine::Action* d) {
    return engine::RepeatForever::create(engine::Sequence::create(engine::DelayTime::create(pause), a, b, c, d));
}

// A gift's hop: after `pause` out by `hop` and back, 0.25 s each, then `rest`.
engine::Action* giftHop(float pause, const Vec2& hop, float rest) {
    // The second move is the exact opposite of the first, so each round ends where it began and
    // the gift does not drift however long it repeats.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(pause), engine::MoveBy::create(0.25f, hop), engine::MoveBy::create(0.25f, -hop),
        engine::DelayTime::create(rest)));
}

}  // namespace

// Builds the interface piece by piece; a piece whose picture cannot be made is skipped and the
// others still appear. The members it leaves null are tested for by the later methods. The
// listeners and the two requests come last, when the panels they act on are in place.
void MapScene::createUI() {
    TopLayer* top = TopLayer::getInstance();
    const float w = visibleSize_.width;
    const float h = visibleSize_.height;
    const float lower = tallShift();
    // There is no layer to hang anything on, so the listeners are not set and the requests are not
    // sent either.
    if (interfaceLayer_ == nullptr) return;

    sidePanel_ = BoxSettingSlide::create();
    if (sidePanel_ != nullptr) {
        top->addChild(sidePanel_, TopLayer::Z_MAP_PANEL);
        sidePanel_->showContent(false, false);
        sidePanel_->onSlideTheme = [] { TopLayer::getInstance()->setVisibleThemeSelect(true, false); };
        sidePanel_->onSlideFirst = [] {};
        sidePanel_->onSlideHome = [] { BaseScene::getInstance()->changeScene(SCENE_HOME); };
        sidePanel_->onSlidePage = [] {
            TopLayer* bar = TopLayer::getInstance();
            bar->setVisibleBoxWebContent(true, false);
            // Read only after the call that shows the box, and tested, because the address can be
            // set only on a box that exists.
            if (bar->boxWebContent != nullptr) bar->boxWebContent->setContent(GAME_SOCIAL_PAGE_URL);
        };
        sidePanel_->reloadContent();
    }

    // New-game panel, parked off the left edge until its reply brings it in.
    newGamePanel_ = WSprite::create("img_map_cloud.png");
    if (newGamePanel_ != nullptr) {
        const engine::Size panel = newGamePanel_->getContentSize();
        newGamePanel_->setVisible(false);
        // Half its width left of the edge: a panel 300 wide has its centre at -150 and covers -300
        // to 0, so it is just out of sight.
        newGamePanel_->setPosition(-panel.width / 2, h - kNewGameDrop - lower);
        interfaceLayer_->addChild(newGamePanel_, 1);

        WSprite* box = WSprite::create("img_map_case_1.png");
        WSprite* fruit = WSprite::create("img_map_case_fruit.png");
        WSprite* flag = WSprite::create("img_map_flag_violet.png");
        WSprite* welcome = WSprite::create("txt_welcome.png");
        WSprite* lid = WSprite::create("img_map_case_2.png");
        WSprite* title = WSprite::create("txt_newgame3.png");
        // All six pictures or none: if one is missing the cloud stays bare and takes no tap.
        if (box != nullptr && fruit != nullptr && flag != nullptr && welcome != nullptr && lid != nullptr &&
            title != nullptr) {
            box->setPosition(panel.width / 2, 120.0f);
            box->registerTouch();
            box->setOnTouchFunc([] {
                TopLayer::getInstance()->setVisibleNewGame(true, false);
                DialogFrame::playClick();
            });
            newGamePanel_->addChild(box);

            // Anchored at its lower edge, so the changes of height below squash and stretch the
            // fruit from its base instead of around its middle.
            fruit->setAnchorPoint(Vec2(0.5f, 0.0f));
            fruit->setPosition(box->getContentSize().width / 2 - 10.0f, 50.0f);
            // One round takes 4 + 0.5 + 0.2 + 0.1 + 0.05 = 4.85 s. The flag below uses the same
            // times, so the two move together; a change to one needs the same change in the other.
            fruit->runAction(foreverAfterPause(4.0f, engine::ScaleTo::create(0.5f, 1.0f, 0.95f),
                                               engine::ScaleTo::create(0.2f, 1.0f, 1.05f),
                                               engine::ScaleTo::create(0.1f, 1.0f, 0.98f),
                                               engine::ScaleTo::create(0.05f, 1.0f, 1.0f)));
            box->addChild(fruit);

            // The rotation turns around this point at the flag's foot, so the flag sways instead
            // of spinning around its middle.
            flag->setAnchorPoint(Vec2(0.2f, 0.0f));
            flag->setPosition(30.0f, 70.0f);
            flag->runAction(foreverAfterPause(4.0f, engine::RotateTo::create(0.5f, 1.0f, -3.0f),
                                              engine::RotateTo::create(0.2f, 1.0f, 2.0f),
                                              engine::RotateTo::create(0.1f, 1.0f, -1.0f),
                                              engine::RotateTo::create(0.05f, 1.0f, 0.0f)));
            box->addChild(flag, -1);
            welcome->setPosition(77.5f, 142.0f);
            // A child of the flag, so the word sways with it.
            flag->addChild(welcome);
            lid->setPosition(78.0f, 62.5f);
            box->addChild(lid);

            title->setRotation(2.0f);
            title->setPosition(panel.width / 2, 90.0f);
            newGamePanel_->addChild(title);
        }
    }
    // The gift-combo panel is a plain node and borrows this width for its hidden place here and
    // its resting place in onGiftComboReply. It is 0 when the cloud picture could not be made.
    const float newGameWidth = newGamePanel_ != nullptr ? newGamePanel_->getContentSize().width : 0.0f;

    // Gift-combo panel: a pulsing node with the gifts, the sale-off tap and the countdown.
    giftComboPanel_ = engine::Node::create();
    if (giftComboPanel_ != nullptr) {
        // Equal to the scale at which each pulse ends, so the first round starts without a jump.
        giftComboPanel_->setScale(0.85f);
        giftComboPanel_->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(0.5f, 0.9f), engine::ScaleTo::create(0.5f, 0.85f))));
        giftComboPanel_->setVisible(false);
        giftComboPanel_->setPosition(-newGameWidth / 2, h - kGiftComboDrop - lower);
        interfaceLayer_->addChild(giftComboPanel_, 0);

        WSprite* border = WSprite::create("img_combo_border_bg.png");
        WSprite* gift1 = WSprite::create("img_combo_gift_1.png");
        WSprite* gift2 = WSprite::create("img_combo_gift_2.png");
        WSprite* timeBack = WSprite::create("img_combo_timebg.png");
        WSprite* gift3 = WSprite::create("img_combo_gift_3.png");
        WSprite* saleOff = WSprite::create("img_combo_saleoff.png");
        giftCountdownLabel_ = WLabel::createWithTTF("00:00:00", DialogFrame::kFont, 32);
        if (border != nullptr && gift1 != nullptr && gift2 != nullptr && timeBack != nullptr && gift3 != nullptr &&
            saleOff != nullptr && giftCountdownLabel_ != nullptr) {
            border->setScale(0.95f);
            // A turn by 120 degrees in 3 s, repeated, makes a full circle every 9 s. Being
            // relative, it goes on from the angle already reached.
            border->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, 120.0f)));
            giftComboPanel_->addChild(border);

            gift1->setAnchorPoint(Vec2(0.5f, 0.0f));
            gift1->setPosition(-70.0f, -50.0f);
            giftComboPanel_->addChild(gift1, 1);
            gift2->setAnchorPoint(Vec2(0.5f, 0.0f));
            gift2->setPosition(50.0f, -50.0f);
            giftComboPanel_->addChild(gift2, 1);
            timeBack->setPosition(0.0f, -60.0f);
            giftComboPanel_->addChild(timeBack, 1);
            gift3->setAnchorPoint(Vec2(0.5f, 0.0f));
            gift3->setPosition(0.0f, -30.0f);
            giftComboPanel_->addChild(gift3);
            // Each cycle lasts 4.5 s for all three, so the gifts stay in step.
            gift1->runAction(giftHop(3.0f, Vec2(-10.0f, 20.0f), 1.0f));
            // The longer pause is paid back by a shorter rest: 3.2 + 0.25 + 0.25 + 0.8 = 4.5. The
            // hops begin at 3.0, 3.2 and 3.4 s, one after the other.
            gift2->runAction(giftHop(3.2f, Vec2(10.0f, 20.0f), 0.8f));
            gift3->runAction(giftHop(3.4f, Vec2(0.0f, 10.0f), 0.6f));

            saleOff->registerTouch();
            saleOff->setOnTouchFunc([] {
                TopLayer::getInstance()->setVisibleInapp(true, false);
                DialogFrame::playClick();
            });
            giftComboPanel_->addChild(saleOff, 2);

            giftCountdownLabel_->setTextColor(engine::Color4B::YELLOW);
            giftCountdownLabel_->setPosition(0.0f, -80.0f);
            giftComboPanel_->addChild(giftCountdownLabel_, 3);
        } else {
            // On this path the label was not attached to anything, so the member must not go on
            // pointing at it; updateForGiftCombo tests for null.
            giftCountdownLabel_ = nullptr;
        }
    }

    WButtonSprite* help = DialogFrame::addButton(
        interfaceLayer_, "btn_help.png", Vec2(), [] { TopLayer::getInstance()->setVisibleHelp(true, false); }, 2);
    // Also the x of the received-pokes button further down, so both stand in one column. Without
    // the help button it stays at the right edge.
    float helpX = w;
    if (help != nullptr) {
        help->setScale(0.85f);
        helpX = w - help->getContentSize().width / 2;
        help->setPosition(helpX, h - 310.0f - lower);
    }

    WSprite* bar = WSprite::create("img_map_bottom_cloud_bg.png");
    if (bar != nullptr) {
        bar->setPosition(w / 2, lower);
        interfaceLayer_->addChild(bar);
        const float barHeight = bar->getContentSize().height;
        // Where each button's counter is stored, in the order of kBottomButtons; null means the
        // button has none. The loop reads both with the same index, so a row added to one needs an
        // entry in the other, or the read runs past the end.
        WLabel** counters[] = {nullptr, nullptr, &inviteCounter_, &mailCounter_, &pokeCounter_};
        int i = 0;
        for (const BottomButton& row : kBottomButtons) {
            auto open = row.open;
            // The buttons stand 225 units apart from the bar's left edge: the third, with i = 2,
            // is at 450.
            WButtonSprite* button = DialogFrame::addButton(
                bar, "img_map_bottom_menu_bg.png", Vec2(225.0f * i, barHeight / 2 + 80.0f),
                [open] { (TopLayer::getInstance()->*open)(true, false); }, 2);
            WSprite* icon = WSprite::create(row.icon);
            if (button == nullptr || icon == nullptr) break;
            const engine::Size size = button->getContentSize();
            icon->setPosition(Vec2(size.width / 2, size.height / 2) + row.iconOffset);
            button->addChild(icon);
            if (counters[i] != nullptr) {
                *counters[i] = addCounter(icon, Vec2(6.5f, icon->getContentSize().height - 3.5f));
            }
            // Hidden rather than left out, so the index still counts it and the others keep their
            // places and counters.
            if (i == 0) button->setVisible(false);
            ++i;
        }
    }

    engine::Node* pokes = engine::Node::create();
    if (pokes != nullptr) {
        // In the same column as the help button and 200 units below it, since 510 - 310 = 200.
        pokes->setPosition(helpX, h - 510.0f - lower);
        interfaceLayer_->addChild(pokes);
        WButtonSprite* list = DialogFrame::addButton(
            pokes, "btn_pokinglist.png", Vec2(), [] { TopLayer::getInstance()->setVisiblePokeList(true, false); }, 2);
        if (list != nullptr) {
            list->setScale(0.85f);
            pokesReceivedCounter_ = addCounter(list, Vec2(34.5f, list->getContentSize().height - 38.5f));
        }
    }

    WHelper* host = WHelper::getInstance();
    // Both listeners capture this map, so releaseInterface has to empty them before the map goes
    // away.
    host->newGameListener = [this](const bool& show) { onNewGameReply(show); };
    host->timedOfferListener = [this](const bool& show, const StructInappPurchaseGift& offer) {
        onGiftComboReply(show, offer);
    };
    // Sent after the listeners are set, so that even a reply arriving at once finds them.
    RequestController::getInstance()->requestNewGame();
    RequestController::getInstance()->requestInapp();
}

void MapScene::onNewGameReply(const bool& show) {
    if (newGamePanel_ == nullptr) return;
    TopLayer* top = TopLayer::getInstance();
    newGamePanel_->setVisible(show);
    if (show) {
        const float lower = tallShift();
        // Ends a slide still under way from an earlier reply; otherwise two moves would set the
        // position at the same time.
        newGamePanel_->stopAllActions();
        // The centre at half the width brings the left edge to the screen's edge: a panel 300 wide
        // goes from -150 to 150.
        newGamePanel_->runAction(engine::MoveTo::create(
            kSlideSeconds, Vec2(newGamePanel_->getContentSize().width / 2, visibleSize_.height - kNewGameDrop - lower)));
    }
    // The first reply to get through here uses up the flag for both panels. If the box already
    // exists the flag stays set, and the chance passes to a later reply.
    if (autoOpenPanelBox && top->boxNewGame == nullptr) {
        autoOpenPanelBox = false;
        top->setVisibleNewGame(true, false);
    }
}

void MapScene::onGiftComboReply(const bool& show, const StructInappPurchaseGift& offer) {
    if (giftComboPanel_ == nullptr) return;
    TopLayer* top = TopLayer::getInstance();
    giftComboPanel_->setVisible(show);
    if (show) {
        const float lower = tallShift();
        const float newGameWidth = newGamePanel_ != nullptr ? newGamePanel_->getContentSize().width : 0.0f;
        giftComboPanel_->stopAllActions();
        // Same x as the new-game panel at rest, so the two stand one under the other.
        giftComboPanel_->runAction(
            engine::MoveTo::create(kSlideSeconds, Vec2(newGameWidth / 2, visibleSize_.height - kGiftComboDrop - lower)));
        // The offer's time is read only when the panel is shown; a reply that hides it does not
        // touch the countdown.
        countDownForGiftCombo(offer);
    }
    if (autoOpenPanelBox && top->boxInappPurchase == nullptr) {
        autoOpenPanelBox = false;
        top->setVisibleInapp(true, false);
    }
}

// Copies the current counts to the badges. Nothing here follows later changes, so it has to be
// called again after a count has changed; badges that could not be made are passed over by
// showCount.
void MapScene::updateForNumberMap() {
    DatabaseController* data = DatabaseController::getInstance();
    showCount(inviteCounter_, data->getInviteFriendLeft());
    showCount(mailCounter_, static_cast<long long>(data->getMails().size()));
    showCount(pokeCounter_, data->getPokeTurn());
    // Below 1 until the first poke reply has come (it is -1 then).
    const int received = data->getValuePokeMe();
    showCount(pokesReceivedCounter_, received < 1 ? 0 : received);
}

void MapScene::countDownForGiftCombo(const StructInappPurchaseGift& offer) {
    // The time left comes from the server: anything but a finite positive number starts nothing.
    const double left = offer_time::bounded(offer.timeRemain);
    // Leaves before the running countdown is stopped, so an offer without a usable time does not
    // disturb an earlier one.
    if (left <= 0) return;
    // Kept as a moment in milliseconds, not as seconds to count off: with the clock at 1,000,000
    // and 90,000 left it is 1,090,000. Each tick works from this moment, so late or missed ticks
    // do not add up to an error.
    giftComboEndTime_ = static_cast<double>(WClock::getNowTimeMilisecond()) + left;
    // Writes the label at once; the first tick comes only a second later.
    updateForGiftCombo();
    // A second offer replaces the first one's tick by its tag, so two never run side by side.
    stopActionByTag(kGiftCountdownTag);
    engine::Action* tick = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { updateForGiftCombo(); })));
    tick->setTag(kGiftCountdownTag);
    runAction(tick);
}

void MapScene::updateForGiftCombo() {
    if (giftCountdownLabel_ != nullptr) {
        giftCountdownLabel_->setString(GameFunction::countDownTime(giftComboEndTime_, false));
    }
}

void MapScene::preloadContent() {
    if (sidePanel_ != nullptr) sidePanel_->reloadContent();
}

// To be called while the map is still alive: after it no reply can reach the map through these two
// listeners.
void MapScene::releaseInterface() {
    WHelper* host = WHelper::getInstance();
    host->newGameListener = nullptr;
    host->timedOfferListener = nullptr;
    // The panel lives under the top bar, out of reach of the root's clean-up of the map: its pooled
    // nodes go back here, and the clean-up hook forgets any picture still on its way to them.
    if (sidePanel_ != nullptr) {
        WPoolManager::getInstance()->cleanObject(sidePanel_, true, true);
        // Makes a second call harmless and lets preloadContent skip the panel.
        sidePanel_ = nullptr;
    }
}
