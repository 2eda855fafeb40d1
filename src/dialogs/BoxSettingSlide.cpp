/*
 * Runs the settings panel that slides in and out sideways, carrying a player card and a menu. Each
 * slide goes through showContent(), which also sets contentShow, whether it is started by the
 * handle, a menu button or a touch outside. An action running on panel_ marks a slide in progress;
 * until it ends the handle does nothing and takesTouch() swallows what reaches it. init() leaves
 * sample texts on the card, so the owner has to call reloadContent() to show the player's data.
 */
#include "dialogs/BoxSettingSlide.h"

#include <new>
#include <string>

#include "dialogs/DialogFrame.h"
#include "engine/actions/Actions.h"
#include "engine/base/Creation.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "state/AvatarObj.h"
#include "state/DatabaseController.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"
#include "toolkit/WXmlReader.h"

using engine::Vec2;

namespace {

// Height divided by width above this counts as tall: 1080 by 2280 (2.11) does, 1080 by 1920 (1.78)
// does not.
constexpr float kTallRatio = 2.06f;
constexpr float kTallShift = 100.0f;
constexpr float kCaptionGap = 5.0f;
// reloadContent() compares the stored id with this exact text, so the spelling must stay as it is.
constexpr const char* kNoPlayer = "UNKNOW";
const engine::Color3B kYellow(255, 255, 0);

std::string text(const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }

// The content size leaves out the label's scale, so it is multiplied in; a missing label counts as
// zero width.
float labelWidth(const WLabel* label) { return label ? label->getContentSize().width * label->getScaleX() : 0.0f; }

}  // namespace

BoxSettingSlide* BoxSettingSlide::create() {
    auto* panel = new (std::nothrow) BoxSettingSlide();
    return engine::autoreleasedOrNull(panel, panel && panel->init());
}

bool BoxSettingSlide::init() {
    if (!engine::Node::init()) return false;
    visibleSize_ = engine::Director::getInstance()->getVisibleSize();
    // The width test comes first to keep a zero-sized view out of the division.
    const bool tall = visibleSize_.width > 0 && visibleSize_.height / visibleSize_.width > kTallRatio;

    // On the panel node itself, so the dispatcher asks it after every part of the panel and
    // before anything drawn below the panel: an open panel closes on a touch anywhere else.
    auto* listener = engine::OneByOneTouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](engine::Touch*, engine::Event*) { return takesTouch(); };
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener, this);

    panel_ = WSprite::create("img_setting_slide_bg.png");
    if (!panel_) return false;
    panel_->setAnchorPoint(Vec2(0.0f, 0.0f));
    panel_->setPosition(Vec2(0.0f, 0.0f));
    panel_->registerTouch();
    addChild(panel_);
    const Vec2 size = DialogFrame::panelSize(panel_);

    handle_ = WButtonSprite::create("img_setting_slide_setting.png", "");
    if (handle_) {
        handle_->setEffect(7, 1.0f);
        // The handle is a child of the panel, centred 10 points past its right edge, so it travels
        // along with each slide.
        handle_->setPosition(Vec2(size.x + 10, visibleSize_.height / 2));
        handle_->setOnTouchFunc([this] {
            // A tap during a slide is dropped; showContent() would otherwise put the panel at the
            // start of the opposite slide, a visible jump.
            if (isMoving()) return;
            showContent(!contentShow, true);
            DialogFrame::playClick();
        });
        panel_->addChild(handle_);
    }

    addCard(tall ? kTallShift : 0.0f);
    // On a tall screen the menu rises by the amount the card drops: the home button sits at y 235
    // instead of 135.
    const float lift = tall ? kTallShift : 0.0f;
    addMenuButton(kHome, "btn_setting_slide_3.png", 135 + lift, &onSlideHome);
    addMenuButton(kPage, "btn_setting_slide_2.png", 270 + lift, &onSlidePage);
    addMenuButton(kTheme, "btn_setting_slide_4.png", 405 + lift, &onSlideTheme);
    addMenuButton(kFirst, "btn_setting_slide_1.png", 540 + lift, &onSlideFirst);
    if (WButtonSprite* first = buttons_[kFirst]) first->setVisible(false);
    return true;
}

// Heights are measured from the top of the visible area, so the card keeps its distance from that
// edge: 1920 high without a drop puts its centre at 1460.
void BoxSettingSlide::addCard(float tallDrop) {
    const Vec2 size = DialogFrame::panelSize(panel_);
    card_ = DialogFrame::addPicture(panel_, "img_setting_slide_info_bg.png",
                                    Vec2(size.x / 2, visibleSize_.height - 460 - tallDrop));
    title_ = WSprite::create("img_setting_slide_title.png");
    if (title_) {
        const float titleHeight = DialogFrame::panelSize(title_).y;
        title_->setPosition(Vec2(size.x / 2, visibleSize_.height - titleHeight / 2 - 40 - tallDrop));
        panel_->addChild(title_);
    }
    // Without the card, the picture and labels stay null, which reloadContent() allows for.
    if (!card_) return;
    const Vec2 card = DialogFrame::panelSize(card_);
    picture_ = AvatarObj::create();
    if (picture_) {
        picture_->setPosition(Vec2(card.x / 2, card.y - 96));
        card_->addChild(picture_);
    }
    nameLabel_ = DialogFrame::addLabel(card_, "PLAYER", 47, Vec2(card.x / 2, card.y - 222));
    if (nameLabel_) nameLabel_->setColor(kYellow);

    // Each count starts just right of the end of its caption, at the caption's height.
    const auto addCount = [this](WLabel*& caption, WLabel*& count, const char* key, float y) {
        caption = DialogFrame::addLabel(card_, text(key), 35, Vec2(40, y));
        if (!caption) return;
        caption->setAnchorPoint(Vec2(0.0f, 0.5f));
        // A caption 200 points wide puts its count at 40 + 200 + 5 = 245.
        count = DialogFrame::addLabel(card_, "0", 47, Vec2(40 + labelWidth(caption) + kCaptionGap, y));
        if (count) count->setAnchorPoint(Vec2(0.0f, 0.5f));
    };
    addCount(pokesCaption_, pokesLabel_, "txt_info_left_joke", 50);
    addCount(levelCaption_, levelLabel_, "txt_info_level_target", 120);
}

// `callback` points to a member of this panel and is read at the click, so it may be assigned long
// after the button is built.
void BoxSettingSlide::addMenuButton(MenuButton which, const char* image, float y, std::function<void()>* callback) {
    WButtonSprite* button = WButtonSprite::create(image, "");
    if (!button) return;
    button->setEffect(7, 1.0f);
    button->setPosition(Vec2(DialogFrame::panelSize(panel_).x / 2, y));
    // The panel's menu plays no click: its slide is the answer.
    button->setOnTouchFunc([this, callback] {
        DialogFrame::runCallback(*callback);
        showContent(false, true);
    });
    panel_->addChild(button);
    buttons_[static_cast<std::size_t>(which)] = button;
}

// showContent() stops earlier actions before it starts a move, so a running action means the
// latest slide hasn't finished.
bool BoxSettingSlide::isMoving() const { return panel_ && panel_->runningActionCount() > 0; }

// Returns whether to swallow the touch. A hidden or closed panel lets it pass, a moving one
// swallows it without reacting, and an open one starts to close and swallows it.
bool BoxSettingSlide::takesTouch() {
    if (!DialogFrame::isShown(this)) return false;
    // Tested before contentShow, which already holds the target state during a slide: a closing
    // panel would otherwise let touches through to what lies below.
    if (isMoving()) return true;
    if (!contentShow) return false;
    showContent(false, true);
    return true;
}

void BoxSettingSlide::showContent(const bool& show, const bool& animate) {
    if (!panel_) return;
    // Ends a slide still under way, so that two moves don't compete for the position.
    panel_->stopAllActions();
    contentShow = show;
    const Vec2 open(0.0f, 0.0f);
    const Vec2 closed(kClosedX, 0.0f);
    if (!animate) {
        panel_->setPosition(show ? open : closed);
        return;
    }
    // An animated slide starts from the opposite end, wherever the panel was, so asking for the
    // state already shown plays the whole slide again.
    panel_->setPosition(show ? closed : open);
    engine::IntervalAction* move = engine::MoveTo::create(kSlideSeconds, show ? open : closed);
    // Opening starts fast and settles gently; closing starts slowly and speeds up.
    if (show) {
        panel_->runAction(engine::EaseExponentialOut::create(move));
    } else {
        panel_->runAction(engine::EaseExponentialIn::create(move));
    }
}

bool BoxSettingSlide::getContentShow() const { return contentShow; }

// Reads the database at the time of the call and keeps nothing in step afterwards, so call it
// again whenever the player's data may have changed.
void BoxSettingSlide::reloadContent() {
    DatabaseController* db = DatabaseController::getInstance();
    const std::string id = db->getFacebookId();
    if (picture_) picture_->setAvatarFacebook(id);
    // The placeholder id gets the name PLAYER instead of the stored name, while the picture is
    // given the id in either case.
    if (nameLabel_) nameLabel_->setString(id == kNoPlayer ? std::string("PLAYER") : db->getFacebookName());
    if (levelLabel_) levelLabel_->setString(WSupport::formatText("%d", db->getNowTarget()));
    if (pokesLabel_) pokesLabel_->setString(WSupport::formatText("%d", db->getPokeTurn()));
}
