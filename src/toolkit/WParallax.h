// An endless scrolling background: one picture copied side by side until the copies cover the
// visible size (or several pictures laid side by side), moving by `speed` points every frame
// while visible. A tile that leaves the view on one side moves to the far end of the row.
// Directions: 0 towards -X, 1 towards +X, 2 towards -Y (the default), 3 towards +Y. Tiles are
// laid from the node's origin (their lower-left corners) and the view is the visible size from
// there along the direction's axis.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefVector.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"

class WParallax : public engine::Node {
public:
    // Null when no picture can be loaded.
    static WParallax* create(const std::string& picture, int direction = 2);
    static WParallax* create(const std::vector<std::string>& pictures, int direction = 2);

    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }
    // The running offset: the sum of the speed over the frames moved.
    float getPositionMove() const { return offset_; }
    // A new direction resets the offset and lays the tiles out again.
    void setDirection(int direction);
    int getDirection() const { return direction_; }

    // Lays the tiles out again around the new position.
    void setPosition(const engine::Vec2& position) override;
    void setVisible(bool visible) override;
    void update(float dt) override;

    const engine::RefVector<engine::Sprite>& getTiles() const { return tiles_; }

protected:
    WParallax() = default;
    bool initTiles(const std::vector<std::string>& pictures, int direction);

private:
    bool alongX() const { return direction_ == 0 || direction_ == 1; }
    float length(const engine::Sprite* tile) const;
    float start(const engine::Sprite* tile) const;
    void place(engine::Sprite* tile, float at);
    void layout();

    engine::RefVector<engine::Sprite> tiles_;
    float speed_ = 0.0f;
    float offset_ = 0.0f;
    int direction_ = 2;
};
