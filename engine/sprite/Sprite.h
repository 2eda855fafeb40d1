// A node that shows a rectangle of a texture. Without a texture it draws nothing but keeps its
// rectangle and content size.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/image/Texture2D.h"
#include "engine/render/RenderPass.h"
#include "engine/scene/Node.h"
#include "engine/sprite/SpriteFrame.h"

#include <string>

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create();
    // Null when the image cannot be loaded.
    static Sprite* create(const std::string& name);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    // Anchor (0.5, 0.5).
    Sprite();
    ~Sprite() override;

    // No texture, zero rectangle.
    bool init() override;
    // A null texture is legal.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithFile(const std::string& name);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    // Looks the name up in the frame cache and passes the frame to the virtual frame-object
    // setter; an unknown name logs a line and changes nothing.
    virtual void setSpriteFrame(const std::string& name);
    // The frame's texture, rectangle and rotation become the sprite's; the content size becomes
    // the frame's original size. Null does nothing.
    virtual void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    // Null leaves the sprite without a picture but keeps its rectangle and content size. A
    // texture given to a sprite with neither texture nor rectangle shows the whole texture.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // Also sets the content size to the rectangle's size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    // Flip the picture only, not the content box.
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    std::uint64_t getDrawId() const { return command_.record().nodeId; }
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

private:
    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rectRotated_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
    DrawCommand command_;
};

}  // namespace engine
