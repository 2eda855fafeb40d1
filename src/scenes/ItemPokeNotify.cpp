/*
 * Builds a small card of pooled parts on one background sprite and fades those parts together. The
 * avatar and the icon share one spot, and either may be absent, so the later methods test for
 * them. The fade works on the parts one by one and not on the card node, so a new part must also
 * be added to its list.
 */
#include "scenes/ItemPokeNotify.h"

#include <new>

#include "engine/actions/PropertyActions.h"
#include "engine/base/Creation.h"
#include "state/AvatarObj.h"
#include "toolkit/WLabel.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"

using engine::Vec2;

namespace {
constexpr const char* kFont = "Showcard Gothic.ttf";
}  // namespace

ItemPokeNotify* ItemPokeNotify::create(const std::string& socialId, const std::string& text) {
    auto* card = new (std::nothrow) ItemPokeNotify();
    return engine::autoreleasedOrNull(card, card && card->init(socialId, text));
}

bool ItemPokeNotify::init(const std::string& socialId, const std::string& text) {
    if (!engine::Node::init()) return false;
    background = WSprite::create("img_pokebox_bg.png");
    if (!background) return false;
    addChild(background);
    const float height = background->getContentSize().height;

    avatar = AvatarObj::create();
    // Without an avatar the card still works; createIcon() then computes the same spot itself.
    if (avatar) {
        avatar->setAvatarFacebook(socialId);
        avatar->setPosition(Vec2(52.5f, height - 51.5f));
        avatar->setScale(0.71f);
        background->addChild(avatar);
    }

    textLabel = WLabel::createWithTTF(text, kFont, 21, engine::Size::ZERO, engine::TextHAlignment::LEFT,
                                      engine::TextVAlignment::TOP);
    // Anchored at its top left, so a text wrapped at 240 grows downward from y 79 towards the
    // second line, which is anchored at its bottom.
    textLabel->setAnchorPoint(Vec2(0, 1));
    textLabel->setTextColor(engine::Color4B(20, 89, 208, 255));
    textLabel->setMaxLineWidth(240);
    textLabel->setPosition(Vec2(105, 79));
    background->addChild(textLabel);

    subLabel = WLabel::createWithTTF("HAVE POKED YOU", kFont, 25);
    subLabel->setAnchorPoint(Vec2(0, 0));
    subLabel->setTextColor(engine::Color4B(180, 1, 243, 255));
    subLabel->setPosition(Vec2(105, 15));
    background->addChild(subLabel);
    return true;
}

void ItemPokeNotify::createIcon(const std::string& image) {
    if (icon) WPoolManager::getInstance()->privateCleanObject(icon);
    icon = WSprite::create(image);
    // The old icon is already gone here, and the null pointer keeps setVisibleEffect() from
    // touching it.
    if (!icon) return;
    background->addChild(icon);
    icon->setScale(0.85f);
    icon->setPosition(avatar ? avatar->getPosition() : Vec2(52.5f, background->getContentSize().height - 51.5f));
}

void ItemPokeNotify::setVisibleEffect(const bool& show, const float& seconds) {
    // Gathered anew for each call, since the icon can be replaced between two fades.
    std::vector<engine::Node*> parts{background, textLabel, subLabel};
    if (icon) parts.push_back(icon);
    if (avatar)
        for (engine::Node* child : avatar->getChildren())
            if (child->isVisible()) parts.push_back(child);
    for (engine::Node* part : parts) {
        // Stops only an earlier fade; other actions on the part go on.
        part->stopActionByTag(FADE_TAG);
        // The fade starts from a full end value even when it cuts off an earlier one halfway.
        part->setOpacity(show ? 0 : 255);
        engine::Action* fade = engine::FadeTo::create(seconds, show ? 255 : 0);
        fade->setTag(FADE_TAG);
        part->runAction(fade);
    }
}
