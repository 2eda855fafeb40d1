/*
 * Draws a map level as a button with a number on it and star sprites beside it, and passes taps to
 * a callback. The button starts without a picture, so setType() must give it a frame. The number,
 * star count, type and star visibility are kept as state, and the star sprites are made only when
 * first asked for. Their height is chosen at that moment from the type, so setType() belongs
 * before setShowStar().
 */
#include "scenes/MapItem.h"

#include <new>
#include <string>

#include "engine/actions/Actions.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

namespace {

const char* const kStarLit = "img_map_star_normal.png";
const char* const kStarOff = "img_map_star_disable.png";

struct StarPlace {
    float x;
    float yBig;
    float yNormal;
    float rotation;
    int z;
};
// Offsets from the node's own origin, left to right. Big frames need the stars 20 higher (82
// against 62, 95 against 75); the outer two lean 30 degrees and the middle one has the higher z.
const StarPlace kStarPlaces[3] = {
    {-40.0f, 82.0f, 62.0f, -30.0f, 2},
    {0.0f, 95.0f, 75.0f, 0.0f, 3},
    {40.0f, 82.0f, 62.0f, 30.0f, 2},
};

// Types 1 and 3 are the unlocked and locked big frames; 0, before setType(), counts as normal.
bool isBig(int type) { return type == 1 || type == 3; }

}  // namespace

MapItem* MapItem::create() {
    auto* item = new (std::nothrow) MapItem();
    if (item == nullptr) return nullptr;
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MapItem::init() {
    if (!engine::Node::init()) return false;
    button_ = WButtonSprite::create("", "");
    // The pooled label is a TrueType one until it is given the node's bitmap font.
    label_ = WLabel::createWithTTF("", "Showcard Gothic.ttf", 40);
    if (button_ == nullptr || label_ == nullptr) return false;
    button_->setPosition(0.0f, 0.0f);
    button_->setEffect(2, 1.0f);
    // A drag that starts on a node must still reach the map's scroll view.
    button_->enableSwallow(false);
    button_->setOnTouchFunc([this] {
        // onTouch is looked up at the tap, so it may be set or replaced after creation.
        if (onTouch) onTouch();
        WAudioControl::getInstance()->playEffectSound("snd_button_click.mp3", false, nullptr);
    });
    addChild(button_);
    label_->setBitmapFont("font_1.fnt");
    label_->setString("");
    label_->setPosition(0.0f, 0.0f);
    label_->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    label_->setScale(0.8f);
    button_->addChild(label_, 1);
    return true;
}

// The type is recorded before the null check, since setShowStar() reads it to place new stars.
// Stars that already exist aren't moved by a change of type.
void MapItem::setType(const int& big, const bool& unlocked) {
    const bool large = big == 1;
    const char* frame = nullptr;
    if (large) {
        frame = unlocked ? "img_map_target_bg_1.png" : "img_map_target_bg_3.png";
        type = unlocked ? 1 : 3;
    } else {
        frame = unlocked ? "img_map_target_bg_2.png" : "img_map_target_bg_4.png";
        type = unlocked ? 2 : 4;
    }
    if (button_ == nullptr || label_ == nullptr) return;
    button_->setFrame(frame, "", true);
    label_->setBitmapFont(large ? "font_2.fnt" : "font_3.fnt");
    label_->setScale(large ? 0.95f : 0.85f);
    // Must follow setFrame(), because the label is centred on the new frame's size: a 120x140
    // frame puts it at (60, 80).
    const engine::Size size = button_->getContentSize();
    label_->setPosition(size.width / 2, size.height / 2 + 10.0f);
}

void MapItem::setNumberTarget(const int& level) {
    numberTarget = level;
    if (label_ != nullptr) label_->setString(std::to_string(level));
}

// The count is also kept for stars made later. A count of 2 lights slots 0 and 1; 0 or less lights
// none, and 3 or more lights all.
void MapItem::setNumberStar(const int& stars) {
    numberStar = stars;
    for (int i = 0; i < 3; ++i) {
        WSprite* star = stars_[static_cast<std::size_t>(i)];
        if (star != nullptr) star->setFrame(i < numberStar ? kStarLit : kStarOff, true);
    }
}

void MapItem::setShowStar(const bool& show) {
    showStar = show;
    WPoolManager* pools = WPoolManager::getInstance();
    for (int i = 0; i < 3; ++i) {
        // A reference to the slot, so that the assignments below change the array and not a copy.
        WSprite*& star = stars_[static_cast<std::size_t>(i)];
        if (!show) {
            if (star != nullptr) pools->cleanObject(star, true, true);
            // The sprite has been handed to the pool manager, so the slot must forget it; the next
            // show then makes a new one.
            star = nullptr;
            continue;
        }
        if (star == nullptr) {
            star = WSprite::create(i < numberStar ? kStarLit : kStarOff);
            // One missing star leaves its slot empty and the others still appear; the other
            // methods skip empty slots.
            if (star == nullptr) continue;
            const StarPlace& place = kStarPlaces[i];
            star->setPosition(place.x, isBig(type) ? place.yBig : place.yNormal);
            star->setRotation(place.rotation);
            addChild(star, place.z);
        }
        star->setFrame(i < numberStar ? kStarLit : kStarOff, true);
        star->setVisible(true);
    }
}

void MapItem::showEffectStar(const float& delay) {
    if (!showStar) return;
    for (int i = 0; i < 3; ++i) {
        WSprite* star = stars_[static_cast<std::size_t>(i)];
        if (star == nullptr) continue;
        // With delay 0.5 the stars start at 0.5, 0.7 and 0.9 s. An empty slot still uses up its
        // turn.
        const float wait = delay + 0.2f * static_cast<float>(i);
        const engine::Vec2 place = star->getPosition();
        // Zeroed at once so the star stays unseen during its wait; the actions below bring it to
        // scale 1 and full opacity together.
        star->setScale(0.0f);
        star->setOpacity(0);
        star->runAction(engine::Sequence::create(engine::DelayTime::create(wait), engine::MoveTo::create(0.3f, place)));
        star->runAction(engine::Sequence::create(engine::DelayTime::create(wait), engine::ScaleTo::create(0.3f, 1.0f)));
        star->runAction(engine::Sequence::create(engine::DelayTime::create(wait), engine::FadeTo::create(0.3f, 255)));
    }
}
