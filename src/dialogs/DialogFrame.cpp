/*
 * Creates the common parts of the boxes and attaches each to its parent, returning a borrowed
 * pointer, or null when the part is not wanted or could not be made. The class holds no state:
 * layout comes from the DialogLook row, and login and network state are asked from WHelper at each
 * refresh. Close buttons go through addCallbackButton and addButton, so they share one order of
 * callback, then click. Delayed loads are tagged actions on the box itself.
 */
#include "dialogs/DialogFrame.h"

#include "engine/actions/Actions.h"
#include "engine/sprite/Animate.h"
#include "state/WHelper.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"

using engine::Vec2;

WSprite* DialogFrame::addPanel(engine::Node* box, const DialogLook& look) {
    if (look.background[0] == '\0') return nullptr;
    WSprite* panel = WSprite::create(look.background);
    if (!panel) return nullptr;
    panel->setPosition(look.panelPosition);
    // Scaling leaves the content size as it was, so parts are still placed in unscaled units: on a
    // 1000 wide panel the middle is x 500, though it is drawn 900 wide.
    if (look.scaled) panel->setScale(0.9f);
    if (look.panelTakesTouches) panel->registerTouch();
    box->addChild(panel);
    return panel;
}

WSprite* DialogFrame::addPicture(engine::Node* parent, const std::string& image, const Vec2& position, int z) {
    WSprite* picture = WSprite::create(image);
    if (!picture) return nullptr;
    picture->setPosition(position);
    parent->addChild(picture, z);
    return picture;
}

WLabel* DialogFrame::addLabel(engine::Node* parent, const std::string& text, float fontSize, const Vec2& position,
                              float lineWidth) {
    // A width of 500 gives a 500 x 0 box: lines wrap at 500, are centred, and the height is left
    // free. With zero or less, the text is left-aligned and has no wrap width.
    const engine::Size box = lineWidth > 0.0f ? engine::Size(lineWidth, 0.0f) : engine::Size::ZERO;
    WLabel* label = WLabel::createWithTTF(text, kFont, fontSize, box, lineWidth > 0.0f
                                                                         ? engine::TextHAlignment::CENTER
                                                                         : engine::TextHAlignment::LEFT);
    if (!label) return nullptr;
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

WButtonSprite* DialogFrame::addButton(engine::Node* parent, const std::string& image, const Vec2& position,
                                      std::function<void()> action, int effect) {
    WButtonSprite* button = WButtonSprite::create(image, "");
    if (!button) return nullptr;
    button->setEffect(effect, 1.0f);
    button->setPosition(position);
    // The handler owns its action, and an empty one still gives the click. playClick is static and
    // reads no capture, so it needs nothing from the box after the action has run.
    button->setOnTouchFunc([action = std::move(action)] {
        if (action) action();
        playClick();
    });
    parent->addChild(button);
    return button;
}

WButtonSprite* DialogFrame::addCallbackButton(engine::Node* parent, const std::string& image, const Vec2& position,
                                              std::function<void()>* callback, bool square, int effect) {
    // The pointer is followed at the tap and not here, so a callback assigned after the button was
    // built is the one that runs. It must not be null.
    WButtonSprite* button = addButton(parent, image, position, [callback] { runCallback(*callback); }, effect);
    // The rectangle starts at (-75, -75), which puts the button's centre in the middle of the
    // square.
    if (button && square) button->setRect(engine::Rect(-kCloseSquare / 2, -kCloseSquare / 2, kCloseSquare, kCloseSquare));
    return button;
}

WButtonSprite* DialogFrame::addCloseButton(engine::Node* panel, const DialogLook& look,
                                           std::function<void()>* onClose) {
    if (!look.hasCloseButton || !panel) return nullptr;
    const Vec2 size = panelSize(panel);
    // The offset counts from the panel's top right corner: with a 1000 x 1400 panel, an offset of
    // (-60, -60) gives (940, 1340).
    return addCallbackButton(panel, "btn_close.png", size + look.closeOffset, onClose, true);
}

WSprite* DialogFrame::addRibbon(engine::Node* panel, const Vec2& position, const std::string& title) {
    WSprite* ribbon = addPicture(panel, "img_invite_topbg.png", position);
    if (!ribbon) return nullptr;
    const Vec2 size = panelSize(ribbon);
    // The title picture is returned, not the ribbon, which is its parent. If the title fails, the
    // bare ribbon stays on the panel.
    return addPicture(ribbon, title, Vec2(size.x / 2, size.y / 2 + 45));
}

WSprite* DialogFrame::addTitle(engine::Node* panel, const DialogLook& look) {
    if (!panel || look.titleImage[0] == '\0') return nullptr;
    const Vec2 size = panelSize(panel);
    // On a 1400 high panel, Top and TopLeft lie at y 1303.5, the high ribbon at 1440, above the
    // panel's edge, and the low one at 1280.
    switch (look.titlePlace) {
        case TitlePlace::Top:
            return addPicture(panel, look.titleImage, Vec2(size.x / 2, size.y - 96.5f));
        case TitlePlace::TopLeft:
            return addPicture(panel, look.titleImage, Vec2(510, size.y - 96.5f));
        case TitlePlace::RibbonHigh:
            return addRibbon(panel, Vec2(size.x / 2, size.y + 40), look.titleImage);
        case TitlePlace::RibbonLow:
            return addRibbon(panel, Vec2(size.x / 2, size.y - 120), look.titleImage);
        case TitlePlace::None:
            break;
    }
    return nullptr;
}

void DialogFrame::runCallback(const std::function<void()>& callback) {
    if (!callback) return;
    const std::function<void()> copy = callback;
    copy();
}

void DialogFrame::playClick() { WAudioControl::getInstance()->playEffectSound(kClickSound, false, nullptr); }

LoginGate DialogFrame::addLoginGate(engine::Node* parent, const Vec2& buttonPosition, const Vec2* labelPosition) {
    LoginGate gate;
    gate.button = addButton(parent, "btn_facebook_login.png", buttonPosition,
                            [] { WHelper::getInstance()->loginFacebook(); });
    if (labelPosition) gate.label = addLabel(parent, kLoginText, 30, *labelPosition, 500);
    return gate;
}

void DialogFrame::refreshLoginGate(const LoginGate& gate, bool needsNetwork) {
    WHelper* helper = WHelper::getInstance();
    // A logged-in player never sees the gate. One who is logged out and offline sees it only where
    // needsNetwork is false.
    const bool show = !helper->isFacebookLogined() && (!needsNetwork || helper->isNetworked());
    if (gate.button) gate.button->setVisible(show);
    if (gate.label) gate.label->setVisible(show);
}

void DialogFrame::installLoginListener(std::function<void(const bool& loggedIn)> listener) {
    // An empty function passed here leaves no listener installed.
    WHelper::getInstance()->loginListener = std::move(listener);
}

WSprite* DialogFrame::addOfflinePicture(engine::Node* panel) {
    const Vec2 size = panelSize(panel);
    WSprite* picture = addPicture(panel, "img_nointernet.png", size / 2);
    // Starts hidden, so a box has to call refreshOfflinePicture before it can appear.
    if (picture) picture->setVisible(false);
    return picture;
}

void DialogFrame::refreshOfflinePicture(WSprite* picture) {
    if (picture) picture->setVisible(!WHelper::getInstance()->isNetworked());
}

WSprite* DialogFrame::addSpinner(engine::Node* parent, const Vec2& position) {
    WSprite* spinner = addPicture(parent, "img_load_2_1.png", position, 1);
    if (!spinner) return nullptr;
    spinner->setScale(1.3f);
    if (engine::Animate* frames = WSupport::createAnimateFrom("img_load_2_%d.png", 1, 6, 0.1f, false)) {
        // An animation without length is not repeated, as it would give the endless repeat no time
        // to advance by; the spinner then stands still.
        if (frames->getDuration() > 0.0f) spinner->runAction(engine::RepeatForever::create(frames));
    }
    return spinner;
}

void DialogFrame::cancelLoad(engine::Node* box) { box->stopActionByTag(kLoadTag); }

void DialogFrame::loadOnShow(engine::Node* box, std::function<void()> request) {
    // Keeps at most one request waiting: two shows 0.1 s apart lead to one request, 0.3 s after
    // the second.
    cancelLoad(box);
    engine::Action* pending =
        engine::Sequence::create(engine::DelayTime::create(kLoadDelay), engine::CallFunc::create(std::move(request)));
    if (!pending) return;
    // Set before the action runs, so that cancelLoad can find it. Other actions on the box must
    // use another tag, or a cancel could stop them instead.
    pending->setTag(kLoadTag);
    box->runAction(pending);
}

bool DialogFrame::isShown(const engine::Node* node) {
    // One hidden ancestor is enough for false. A null node has nothing hidden above it and gives
    // true.
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

Vec2 DialogFrame::panelSize(const engine::Node* panel) {
    if (!panel) return Vec2();
    const engine::Size& size = panel->getContentSize();
    return Vec2(size.width, size.height);
}
