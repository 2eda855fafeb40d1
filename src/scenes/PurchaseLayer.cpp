/*
 * Builds a hidden result panel, slides it in from above over a dimmed screen and slides it back
 * out on a tap. Text and item should be set first, because setPurchaseState picks the frames and
 * starts the entry at once through setVisibleEffect. The dim also serves as the panel's state:
 * onDimTouched reads its opacity and running actions to tell hidden, moving and open apart, so
 * changing its actions changes how taps are handled.
 */
#include "scenes/PurchaseLayer.h"

#include <new>

#include "engine/actions/Actions.h"
#include "engine/base/Creation.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/ColorLayer.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace {
constexpr const char* kFont = "Showcard Gothic.ttf";
}  // namespace

PurchaseLayer* PurchaseLayer::create() {
    auto* layer = new (std::nothrow) PurchaseLayer();
    const bool ok = layer && layer->init();
    if (ok) layer->setVisible(false);
    return engine::autoreleasedOrNull(layer, ok);
}

bool PurchaseLayer::init() {
    if (!engine::Node::init()) return false;
    visibleSize = engine::Director::getInstance()->getVisibleSize();

    panelDim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 255));
    if (!panelDim) return false;
    panelDim->setOpacity(0);
    // This node's origin stands for the screen centre: the dim is shifted half a screen left and
    // down, and the open panel rests at (0, 0).
    panelDim->setPosition(Vec2(-visibleSize.width / 2, -visibleSize.height / 2));
    addChild(panelDim);

    panel = WSprite::create("img_purchase_showbg.png");
    if (!panel) return false;
    addChild(panel);
    const engine::Size size = panel->getContentSize();

    stateTitle = WSprite::create("txt_purchase_state_success.png");
    stateTitle->setAnchorPoint(Vec2(0, 0));
    stateTitle->setPosition(Vec2(10, size.height - 10));
    panel->addChild(stateTitle);

    messageLabel = WLabel::createWithTTF("", kFont, 30, engine::Size::ZERO, engine::TextHAlignment::LEFT,
                                         engine::TextVAlignment::CENTER);
    messageLabel->setAnchorPoint(Vec2(0, 0.5f));
    messageLabel->setMaxLineWidth(700);
    messageLabel->setPosition(Vec2(80, size.height / 2 - 2));
    panel->addChild(messageLabel);

    WSprite* itemGroup = WSprite::create("img_support_item_bg.png");
    itemGroup->setAnchorPoint(Vec2(0.5f, 0));
    itemGroup->setPosition(Vec2(size.width - 220, size.height - 50));
    panel->addChild(itemGroup);
    const Vec2 centre(itemGroup->getContentSize().width / 2, itemGroup->getContentSize().height / 2);

    burstSprite = WSprite::create("");
    burstSprite->setPosition(centre);
    itemGroup->addChild(burstSprite, -1);
    itemIcon = WSprite::create("img_purchase_lockx.png");
    itemIcon->setPosition(centre);
    itemGroup->addChild(itemIcon);
    crossSprite = WSprite::create("img_purchase_lockx.png");
    crossSprite->setPosition(centre);
    itemGroup->addChild(crossSprite);

    auto* listener = engine::OneByOneTouchListener::create();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](engine::Touch* touch, engine::Event* event) { return onDimTouched(touch, event); };
    // Bound to the dim rather than the panel, so that a tap beside the panel can close it too.
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener, panelDim);
    return true;
}

bool PurchaseLayer::onDimTouched(engine::Touch*, engine::Event*) {
    // The fades and the wait before turning invisible are all actions of the dim: while any
    // runs the panel is neither fully up nor gone, and the tap is kept from the screen.
    if (panelDim->runningActionCount() > 0) return true;
    // Opacity 0 with no action running means hidden, so the tap passes on to what lies below. This
    // check must come after the one on actions, because an entry also begins at opacity 0.
    if (panelDim->getOpacity() == 0) return false;
    setVisibleEffect(false);
    return true;
}

void PurchaseLayer::setContentText(const std::string& text) { messageLabel->setString(text); }

// The number in the file name is not the type: 1 takes picture 3 and 2 takes picture 1.
void PurchaseLayer::setTypeItem(const int& type) {
    if (type == 1) itemIcon->setSpriteFrame("img_map_top_item_3.png");
    else if (type == 2) itemIcon->setSpriteFrame("img_map_top_item_1.png");
}

// Failed and cancelled differ only in the title. The cross is set in each case, since an earlier
// result may have left it shown or hidden.
void PurchaseLayer::setPurchaseState(const PurchaseStateType& state) {
    switch (state) {
        case PURCHASE_SUCCESS:
            stateTitle->setSpriteFrame("txt_purchase_state_success.png");
            burstSprite->setSpriteFrame("img_purchase_effect_1.png");
            crossSprite->setVisible(false);
            break;
        case PURCHASE_FAILED:
            stateTitle->setSpriteFrame("txt_purchase_state_failed.png");
            burstSprite->setSpriteFrame("img_purchase_effect_2.png");
            crossSprite->setVisible(true);
            break;
        case PURCHASE_CANCELLED:
            stateTitle->setSpriteFrame("txt_purchase_state_cancel.png");
            burstSprite->setSpriteFrame("img_purchase_effect_2.png");
            crossSprite->setVisible(true);
            break;
    }
    setVisibleEffect(true);
}

// Old actions are stopped first so that a call can cut into a running one: a show during a close
// also drops the pending hide, which would otherwise make the reopened panel vanish.
void PurchaseLayer::setVisibleEffect(const bool& show) {
    panel->stopAllActions();
    panelDim->stopAllActions();
    const Vec2 up(0, visibleSize.height);
    const std::uint8_t from = show ? 0 : 255;
    const std::uint8_t to = show ? 255 : 0;
    // Title and message get a fade of their own beside the panel's. The dim is not reset here and
    // fades from whatever opacity it has.
    for (engine::Node* part : {static_cast<engine::Node*>(panel), static_cast<engine::Node*>(messageLabel),
                               static_cast<engine::Node*>(stateTitle)}) {
        if (part != panel) part->stopAllActions();
        part->setOpacity(from);
    }
    if (show) {
        panelDim->runAction(engine::FadeTo::create(DIM_SECONDS, DIM_OPACITY));
        panel->setPosition(up);
        panel->runAction(engine::Spawn::create(engine::EaseBackOut::create(engine::MoveTo::create(SLIDE_SECONDS, Vec2())),
                                               engine::FadeTo::create(FADE_SECONDS, to)));
        setVisible(true);
    } else {
        panelDim->runAction(engine::FadeTo::create(DIM_SECONDS, 0));
        panel->setPosition(Vec2());
        panel->runAction(engine::Spawn::create(engine::EaseBackIn::create(engine::MoveTo::create(SLIDE_SECONDS, up)),
                                               engine::FadeTo::create(FADE_SECONDS, to)));
        // The wait equals the 0.5 s slide and outlasts the 0.4 s dim and the 0.3 s fades, so none
        // is cut off. Running it on the dim keeps the action count above zero, and taps swallowed,
        // until the node is hidden.
        panelDim->runAction(engine::Sequence::create(engine::DelayTime::create(SLIDE_SECONDS),
                                                     engine::CallFunc::create([this] { setVisible(false); })));
    }
    messageLabel->runAction(engine::FadeTo::create(FADE_SECONDS, to));
    stateTitle->runAction(engine::FadeTo::create(FADE_SECONDS, to));
}
