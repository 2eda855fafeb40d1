/*
 * Shows an integer as a row of digit sprites. create() first loads the digit frames from the
 * pattern, then setNumber() drops the old sprites and builds new ones from those frames. A frame's
 * index in frames_ is its digit, which both loading and lookup depend on. New digits take the
 * node's current colour, so a tint outlasts a change of number.
 */
#include "toolkit/WNumberSprite.h"

#include <algorithm>
#include <new>

#include "engine/sprite/SpriteFrameCache.h"
#include "toolkit/WSupport.h"

WNumberSprite* WNumberSprite::create(const std::string& pattern, int number) {
    auto* node = new (std::nothrow) WNumberSprite();
    if (!node) return nullptr;
    // The result is not needed: without frames the node is still returned, and its numbers come
    // out empty.
    node->initWithPattern(pattern);
    node->setNumber(number);
    node->autorelease();
    return node;
}

bool WNumberSprite::initWithPattern(const std::string& pattern) {
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    for (int digit = 0; digit <= 9; ++digit) {
        const std::string name = WSupport::formatText(pattern, digit);
        // Stopping at a gap keeps index and digit equal. If 4 were missing and merely skipped, the
        // picture of 5 would land at index 4.
        if (!WSupport::checkTextureCache(name, true)) break;
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->find(name);
        if (!frame) break;
        frames_.push_back(frame);
    }
    return !frames_.empty();
}

void WNumberSprite::setNumber(int number) {
    number_ = number;
    for (engine::Sprite* digit : digits_) digit->removeFromParent(true);
    digits_.clear();
    // Widened before negating, because the lowest int, -2147483648, has no positive counterpart in
    // an int.
    const long long magnitude = number < 0 ? -static_cast<long long>(number) : number;
    float width = 0.0f, height = 0.0f;
    for (char c : std::to_string(magnitude)) {
        const int digit = c - '0';
        // With frames for 0 to 3 only, 1524 shows as 12.
        if (digit >= static_cast<int>(frames_.size())) continue;
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frames_.at(static_cast<std::size_t>(digit)));
        if (!sprite) continue;
        sprite->setColor(getColor());
        digits_.push_back(sprite);
        width += sprite->getContentSize().width;
        height = std::max(height, sprite->getContentSize().height);
    }
    setContentSize(engine::Size(width, height));
    // Laid out in the node's own space, centred on its middle.
    float x = 0.0f;
    for (engine::Sprite* sprite : digits_) {
        sprite->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        // Widths of 10, 12 and 10 put the digits at x 0, 10 and 22 in a node 32 wide; a shorter
        // digit is centred on the tallest one's height.
        sprite->setPosition(engine::Vec2(x, height / 2.0f));
        addChild(sprite);
        x += sprite->getContentSize().width;
    }
}

void WNumberSprite::setColor(const engine::Color3B& color) {
    engine::Node::setColor(color);
    for (engine::Sprite* digit : digits_) digit->setColor(color);
}
