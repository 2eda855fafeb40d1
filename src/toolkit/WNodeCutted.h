// A node that clips everything under it to a rectangle with the scissor test, nesting
// inside an enclosing clip (scroll lists inside dialogs, the level board).
#pragma once

#include "engine/render/CustomCommand.h"
#include "engine/scene/Node.h"

class WNodeCutted : public engine::Node {
public:
    // Clipping to `rect`, given in the node's own space.
    static WNodeCutted* create(engine::Rect rect);

    WNodeCutted();

    void setEnable(const bool& on);
    bool getEnable() const;
    engine::Rect getRect() const;
    void setRect(engine::Rect rect);
    // The clip rectangle in world points: scaled by every ancestor, mirrored into a
    // positive size; rotation and skew are not followed.
    engine::Rect getViewRect() const;

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

private:
    // Run by the renderer, in drawing order, around the children.
    void beginClip();
    void endClip();

    engine::Rect rect;
    engine::CustomCommand beforeCommand;
    engine::CustomCommand afterCommand;
    engine::Rect parentScissorRect;
    bool scissorRestored = false;
    bool enable = true;
};
