/*
 * Scrolls a row of picture tiles endlessly along one axis. initTiles() makes the tiles and
 * layout() sets them end to end from 0; update() then shifts them and takes those that have left
 * the view round to the other end. The scroll state lives in the tiles' own positions, so
 * setPosition() and a change of direction, which both call layout(), start the scroll over.
 * alongX() picks the axis for all measuring and placing, while directions 0 and 2 flip the sign of
 * the speed.
 */
#include "toolkit/WParallax.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Creation.h"
#include "engine/director/Director.h"

WParallax* WParallax::create(const std::string& picture, int direction) {
    return create(std::vector<std::string>{picture}, direction);
}

WParallax* WParallax::create(const std::vector<std::string>& pictures, int direction) {
    auto* node = new (std::nothrow) WParallax();
    return engine::autoreleasedOrNull(node, node && node->initTiles(pictures, direction));
}

bool WParallax::initTiles(const std::vector<std::string>& pictures, int direction) {
    // A direction outside 0 to 3 falls back to 2 here, whereas setDirection() ignores such a
    // value.
    direction_ = (direction >= 0 && direction <= 3) ? direction : 2;
    for (const std::string& name : pictures) {
        engine::Sprite* tile = engine::Sprite::create(name);
        // A tile without length would add nothing to the row and would make the division below
        // divide by zero.
        if (tile && length(tile) > 0.0f) tiles_.push_back(tile);
    }
    if (tiles_.empty()) return false;
    // One picture is copied until the copies cover the view, with one more to scroll in.
    if (pictures.size() == 1) {
        const engine::Size view = engine::Director::getInstance()->getVisibleSize();
        const float needed = alongX() ? view.width : view.height;
        // For a view of 960 and a picture of 400, 960 / 400 is 2.4, rounded up to 3, plus 1 makes
        // 4 tiles. The loop starts at 1 because the original is the first of them.
        const int copies = static_cast<int>(std::ceil(needed / length(tiles_.at(0)))) + 1;
        for (int i = 1; i < copies; ++i) {
            engine::Sprite* copy = engine::Sprite::createWithTexture(tiles_.at(0)->getTexture());
            if (copy) tiles_.push_back(copy);
        }
    }
    engine::Size size;
    for (engine::Sprite* tile : tiles_) {
        // With the anchor in the lower left corner a tile's position is its starting edge, which
        // start(), place() and the wrapping in update() assume.
        tile->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        addChild(tile);
        // The content size is that of the largest tile in each direction, not the length of the
        // whole row.
        size.width = std::max(size.width, tile->getContentSize().width);
        size.height = std::max(size.height, tile->getContentSize().height);
    }
    setContentSize(size);
    layout();
    scheduleFrameUpdate();
    return true;
}

float WParallax::length(const engine::Sprite* tile) const {
    return alongX() ? tile->getContentSize().width : tile->getContentSize().height;
}

float WParallax::start(const engine::Sprite* tile) const {
    return alongX() ? tile->getPositionX() : tile->getPositionY();
}

void WParallax::place(engine::Sprite* tile, float at) {
    if (alongX()) {
        tile->setPosition(engine::Vec2(at, 0.0f));
    } else {
        tile->setPosition(engine::Vec2(0.0f, at));
    }
}

void WParallax::layout() {
    float at = 0.0f;
    for (engine::Sprite* tile : tiles_) {
        place(tile, at);
        // Each tile starts where the one before ends, so lengths may differ: 300 and 200 put the
        // third tile at 500.
        at += length(tile);
    }
}

void WParallax::setDirection(int direction) {
    // Setting the current direction again does nothing, so it does not restart the scroll.
    if (direction < 0 || direction > 3 || direction == direction_) return;
    direction_ = direction;
    offset_ = 0.0f;
    layout();
}

void WParallax::setPosition(const engine::Vec2& position) {
    engine::Node::setPosition(position);
    layout();
}

void WParallax::setVisible(bool visible) {
    engine::Node::setVisible(visible);
    for (engine::Sprite* tile : tiles_) tile->setVisible(visible);
}

void WParallax::update(float /*dt*/) {
    // A hidden node stands still and goes on from the same place when it is shown again.
    if (!isVisible() || speed_ == 0.0f || tiles_.empty()) return;
    offset_ += speed_;
    const bool negative = direction_ == 0 || direction_ == 2;
    // The speed is in points per call, as the elapsed time is not used; a negative speed runs
    // against the direction.
    const float step = negative ? -speed_ : speed_;
    for (engine::Sprite* tile : tiles_) place(tile, start(tile) + step);

    // The row's two ends are measured after the shift, so that a wrapped tile joins on without a
    // gap.
    float low = start(tiles_.at(0)), high = low + length(tiles_.at(0));
    for (engine::Sprite* tile : tiles_) {
        low = std::min(low, start(tile));
        high = std::max(high, start(tile) + length(tile));
    }
    const engine::Size view = engine::Director::getInstance()->getVisibleSize();
    const float viewLength = alongX() ? view.width : view.height;
    for (engine::Sprite* tile : tiles_) {
        // Four tiles of 400 at -403, -3, 397 and 797 end at 1197. The first ends at -3, so it
        // moves to 1197, and `high` grows to 1597 so that a second tile wrapped in the same pass
        // would not land on it.
        if (step < 0.0f && start(tile) + length(tile) <= 0.0f) {
            place(tile, high);  // left the view behind: to the far end
            high += length(tile);
        } else if (step > 0.0f && start(tile) >= viewLength) {
            // The mirror case: a tile past the far edge is put before the row, its end touching
            // the old start.
            place(tile, low - length(tile));
            low -= length(tile);
        }
    }
}
