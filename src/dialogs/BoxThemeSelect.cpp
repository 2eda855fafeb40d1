/*
 * Builds the chooser as a tree of panel, clipped scroll view, arrows and theme buttons, and throws
 * that tree away and builds it again on each showing. Drags reach the scroll view through a
 * forwarding node, while a second node above the list swallows touches beside it. The database
 * supplies the lock states and the stored theme id; a choice goes back to it through selectTheme,
 * which also moves the border and the check mark. The frame update reads the scroll position and
 * switches the chevrons.
 */
#include "dialogs/BoxThemeSelect.h"

#include <new>
#include <string>

#include "dialogs/DialogFrame.h"
#include "engine/actions/Actions.h"
#include "engine/base/Creation.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/ui/ScrollView.h"
#include "state/DatabaseController.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WNodeCutted.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace {

constexpr int kThemeUnlocked = 1;
constexpr int kThemeLocked = 0;
constexpr float kThemeY = 311.0f;
const Vec2 kCheckOffset(-100.0f, 255.0f);
// Inner x past which the first theme is out of sight, and below which the last one is in it.
constexpr float kLeftEnd = -220.0f;
// This comes to 714 - 1280 - 100 = -666. The inner container can move as far as 714 - 1600 = -886,
// so the right chevron is dark over the last 220 units, just as the left one is over the first
// 220.
constexpr float kRightEnd = BoxThemeSelect::kViewWidth - 1280.0f - 100.0f;

engine::OneByOneTouchListener* addSwallowingListener(engine::Node* node) {
    auto* listener = engine::OneByOneTouchListener::create();
    listener->setSwallowTouches(true);
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener, node);
    return listener;
}

// The step and its reverse take 0.3 s each, so the sprite is back at its start every 0.6 s and
// does not drift.
engine::Action* bobbing(const Vec2& step) {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(0.3f, step), engine::MoveBy::create(0.3f, -step)));
}

}  // namespace

BoxThemeSelect* BoxThemeSelect::create() {
    auto* box = new (std::nothrow) BoxThemeSelect();
    BoxThemeSelect* made = engine::autoreleasedOrNull(box, box && box->init());
    if (made) made->scheduleFrameUpdate();
    return made;
}

// Runs from create and again from setVisible, so it must find the part pointers cleared and no old
// children left.
bool BoxThemeSelect::init() {
    if (!engine::Node::init()) return false;
    const DialogLook& look = dialogLook(DialogBox::ThemeSelect);
    background_ = DialogFrame::addPanel(this, look);
    if (!background_) return false;
    const Vec2 size = DialogFrame::panelSize(background_);
    title_ = DialogFrame::addTitle(background_, look);
    if (WSprite* frame = DialogFrame::addPicture(background_, "img_theme_box_bg.png", Vec2(size.x / 2, size.y / 2 - 40)))
        addList(frame);
    addArrows();
    // The button keeps the address of onClose, which a rebuild does not touch, so a callback set
    // once keeps working for later showings.
    closeButton_ = DialogFrame::addCloseButton(background_, look, &onClose);
    // Lifted above the frame, whose outside node claims touches beside the list and would
    // otherwise compete for a tap on this button.
    if (closeButton_) closeButton_->setLocalZOrder(10);
    addThemes();
    // Must follow addThemes, because selectTheme looks up the theme's button and takes the mark's
    // place from it.
    selectTheme(DatabaseController::getInstance()->getThemeBackgroundID());
    return true;
}

bool BoxThemeSelect::insideList(engine::Touch* touch) const {
    // Measured in the scroll view's own space, which stays put while the inner container moves, so
    // the rectangle is the visible window and not the 1600 wide content.
    const Vec2 local = scrollView_->toNodeSpace(touch->getLocation());
    return engine::Rect(0, 0, kViewWidth, kViewHeight).containsPoint(local);
}

void BoxThemeSelect::addList(engine::Node* frame) {
    const Vec2 place(24.0f, 22.0f);
    // Added before the clip, so the themes drawn above it are asked first; a theme button does
    // not swallow, so a drag that starts on one still reaches the list through here.
    forwardingNode_ = engine::Node::create();
    forwardingNode_->setPosition(place);
    frame->addChild(forwardingNode_, 0);

    clip_ = WNodeCutted::create(engine::Rect(0, 0, kViewWidth, kViewHeight));
    clip_->setPosition(place);
    frame->addChild(clip_, 0);
    scrollView_ = engine::ScrollView::create();
    scrollView_->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    scrollView_->setBounceEnabled(false);
    scrollView_->setLoopFocus(false);
    // The clip node around the list does the cutting instead.
    scrollView_->setClippingEnabled(false);
    scrollView_->setPropagateTouchEvents(false);
    scrollView_->setScrollBarEnabled(false);
    // Its own touch handling is off; the forwarding listener below calls its touch handlers
    // directly, so a drag is not handled twice.
    scrollView_->setTouchEnabled(false);
    scrollView_->setSwallowTouches(true);
    scrollView_->setContentSize(engine::Size(kViewWidth, kViewHeight));
    scrollView_->setInnerContainerSize(engine::Size(kInnerWidth, kViewHeight));
    clip_->addChild(scrollView_, 4);

    engine::OneByOneTouchListener* forward = addSwallowingListener(forwardingNode_);
    forward->onBegan = [this](engine::Touch* touch, engine::Event* event) {
        // Returning false lets the touch go on to others. Once true is returned, the moved and
        // ended events follow even when the finger leaves the window, so the drag can finish
        // there.
        if (!DialogFrame::isShown(this) || !insideList(touch)) return false;
        scrollView_->onTouchBegan(touch, event);
        return true;
    };
    forward->onMoved = [this](engine::Touch* touch, engine::Event* event) { scrollView_->onTouchMoved(touch, event); };
    forward->onEnded = [this](engine::Touch* touch, engine::Event* event) { scrollView_->onTouchEnded(touch, event); };
    forward->onCancelled = [this](engine::Touch* touch, engine::Event* event) {
        scrollView_->onTouchCancelled(touch, event);
    };

    outsideNode_ = engine::Node::create();
    outsideNode_->setPosition(place);
    // Local z 5 puts this node above the clip, so it is asked before the theme buttons: a theme
    // scrolled beyond the window cannot be tapped through the area that hides it.
    frame->addChild(outsideNode_, 5);
    engine::OneByOneTouchListener* outside = addSwallowingListener(outsideNode_);
    outside->onBegan = [this](engine::Touch* touch, engine::Event*) {
        return DialogFrame::isShown(this) && !insideList(touch);
    };
}

void BoxThemeSelect::addArrows() {
    const Vec2 size = DialogFrame::panelSize(background_);
    const auto addArrow = [this, &size](const char* image, bool left) -> WSprite* {
        WSprite* arrow = WSprite::create(image);
        if (!arrow) return nullptr;
        const float width = DialogFrame::panelSize(arrow).x;
        arrow->setPosition(Vec2(left ? width / 2 + 30 : size.x - width / 2 - 27, size.y / 2 - 10));
        // Only to swallow: a tap beside the list does not reach what lies under the box.
        arrow->registerTouch();
        background_->addChild(arrow);
        WSprite* chevron = WSprite::create("img_purchase_arrow_3.png");
        if (!chevron) return nullptr;
        const Vec2 centre = DialogFrame::panelSize(arrow) / 2;
        chevron->setPosition(centre + Vec2(left ? -3.0f : 3.0f, 10.0f));
        // One chevron picture serves both sides, mirrored for the right.
        chevron->setFlippedX(!left);
        chevron->runAction(bobbing(Vec2(left ? -20.0f : 20.0f, 0.0f)));
        arrow->addChild(chevron);
        return chevron;
    };
    leftChevron_ = addArrow("img_purchase_arrow_1.png", true);
    rightChevron_ = addArrow("img_purchase_arrow_2.png", false);
}

void BoxThemeSelect::addThemes() {
    // The list is absent when the frame picture could not be made; then there are no buttons and
    // selectTheme marks and stores nothing.
    if (!scrollView_) return;
    border_ = WSprite::create("img_theme_intro_border.png");
    if (border_) {
        border_->setVisible(false);
        // Added before the buttons, so it is drawn beneath them, while the check mark is added
        // last and lies on top.
        scrollView_->addChild(border_);
    }
    DatabaseController* db = DatabaseController::getInstance();
    for (int i = 1; i <= kThemes; ++i) {
        const int status = db->getThemeBackgroundStatus(i);
        const std::string image = "img_theme_intro_" + std::to_string(i) + (status == kThemeLocked ? "_p" : "") + ".png";
        // Themes are centred in 320 wide columns: theme 1 at x 160, theme 3 at 800, theme 5 at
        // 1440.
        const Vec2 place((static_cast<float>(i) - 0.5f) * kThemeSpacing, kThemeY);
        WButtonSprite* button = WButtonSprite::create(image, "");
        // A failed picture leaves its slot null but keeps the places of the others, since both the
        // position and the index come from i.
        if (!button) continue;
        button->setEffect(7, 1.0f);
        button->setPosition(place);
        button->enableSwallow(false);
        // Only an unlocked theme answers a tap; locked and unknown states show and do nothing.
        if (status == kThemeUnlocked) {
            button->setOnTouchFunc([this, i] {
                selectTheme(i);
                DialogFrame::playClick();
            });
        }
        scrollView_->addChild(button);
        themes_[static_cast<std::size_t>(i - 1)] = button;
    }
    checkMark_ = WSprite::create("img_sendlive_check.png");
    if (checkMark_) {
        checkMark_->setVisible(false);
        scrollView_->addChild(checkMark_);
    }
}

WButtonSprite* BoxThemeSelect::getThemeButton(int theme) const {
    if (theme < 1 || theme > kThemes) return nullptr;
    return themes_[static_cast<std::size_t>(theme - 1)];
}

void BoxThemeSelect::selectTheme(const int& theme) {
    // A second tap on the current theme writes nothing and does not restart the fade.
    if (theme == selected_) return;
    // A stored id outside the five is no theme: nothing is marked and nothing stored.
    WButtonSprite* button = getThemeButton(theme);
    if (!button) return;
    selected_ = theme;
    DatabaseController::getInstance()->setThemeBackgroundCurrent(theme);
    const Vec2 place = button->getPosition();
    const auto mark = [](WSprite* sprite, const Vec2& position) {
        if (!sprite) return;
        // Ends a fade still running from a quick earlier choice, so that only the new one drives
        // the opacity.
        sprite->stopAllActions();
        sprite->setVisible(true);
        sprite->setOpacity(0);
        sprite->setPosition(position);
        sprite->runAction(engine::FadeTo::create(kMarkFade, 255));
    };
    mark(border_, place);
    mark(checkMark_, place + kCheckOffset);
}

void BoxThemeSelect::setVisible(const bool& visible) {
    engine::Node::setVisible(visible);
    // Stopped for both values: a hidden box needs no updates, and on show none can run until the
    // new parts exist.
    unscheduleFrameUpdate();
    if (!visible) return;
    // Every part goes: pooled ones back to the pools, the plain ones (clip, list, listener
    // nodes) are left to be destroyed with their listeners, as nothing else holds them.
    WPoolManager::getInstance()->privateChildrenObject(this);
    background_ = title_ = nullptr;
    closeButton_ = nullptr;
    clip_ = nullptr;
    scrollView_ = nullptr;
    forwardingNode_ = outsideNode_ = nullptr;
    leftChevron_ = rightChevron_ = border_ = checkMark_ = nullptr;
    themes_.fill(nullptr);
    // Without this, a stored theme equal to the old selection would make selectTheme return early
    // in init, and the new border and check mark would stay hidden.
    selected_ = 0;
    init();
    scheduleFrameUpdate();
}

void BoxThemeSelect::update(float) {
    if (!scrollView_ || !leftChevron_ || !rightChevron_) return;
    const float x = scrollView_->getInnerContainerPosition().x;
    // At x = 0 only the right chevron shows, at -300 both do, and at -700 only the left. Opacity
    // is used rather than visibility, and the bobbing action is left alone.
    if (x > kLeftEnd) {
        leftChevron_->setOpacity(0);
        rightChevron_->setOpacity(255);
    } else {
        leftChevron_->setOpacity(255);
        rightChevron_->setOpacity(x < kRightEnd ? 0 : 255);
    }
}
