/*
 * Creates sprites from a file, a texture or a sprite frame and queues them for drawing. The
 * factories share one helper, and the inits all come down to the texture-and-rect version, which
 * resets frame, rotation and flips. Drawing copies the current texture path, rect and flips into
 * the sprite's own record.
 */
#include "engine/sprite/Sprite.h"

#include "engine/base/Creation.h"
#include "engine/base/Log.h"
#include "engine/image/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"

#include <new>

namespace engine {
namespace {

template <typename Init>
Sprite* made(Init init) {
    auto* sprite = new (std::nothrow) Sprite();
    // The && keeps the init from running on a failed allocation.
    return autoreleasedOrNull(sprite, sprite && init(sprite));
}

}  // namespace

Sprite* Sprite::create() {
    return made([](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& name) {
    return made([&](Sprite* s) { return s->initWithFile(name); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return made([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return made([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return made([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    command_.record().nodeId = RenderPass::nextNodeId();
}

Sprite::~Sprite() = default;

// Leaves no texture and a zero rect, the blank state that setTexture looks for.
bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    texture_ = texture;
    frame_ = nullptr;
    rectRotated_ = false;
    flippedX_ = flippedY_ = false;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    // A null texture is not a failure here; it gives a blank sprite of size zero.
    const Rect rect = texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
    return initWithTexture(texture, rect);
}

bool Sprite::initWithFile(const std::string& name) {
    Texture2D* texture = TextureCache::getInstance()->load(name);
    if (texture == nullptr) return false;
    return initWithTexture(texture);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) return false;
    // This order matters: the texture init clears the frame and the rotation flag, so the frame
    // must be applied after it.
    initWithTexture(frame->getTexture(), frame->getRect());
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->find(name);
    if (frame == nullptr) {
        log("sprite frame not found: %s", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) return;
    frame_ = frame;
    texture_ = frame->getTexture();
    rect_ = frame->getRect();
    rectRotated_ = frame->isRotated();
    // The size comes from the frame's original size, not its rect: a 60x40 rect of a 100x80 frame
    // gives a 100x80 node.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setTexture(Texture2D* texture) {
    // The first texture given to a blank sprite also sets its rect and size. In other cases only
    // the texture is swapped, so a sprite showing a 32x32 region keeps that region and its size.
    if (texture != nullptr && texture_.get() == nullptr && rect_.size.width == 0.f && rect_.size.height == 0.f) {
        texture_ = texture;
        setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
        return;
    }
    texture_ = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer* renderer, const Mat4& /*transform*/, std::uint32_t /*flags*/) {
    // Without a texture nothing is queued.
    if (!texture_) return;
    DrawRecord& r = command_.record();
    r.texturePath = texture_->getPath();
    r.textureRect = rect_;
    r.flippedX = flippedX_;
    r.flippedY = flippedY_;
    const Size& size = getContentSize();
    RenderPass::getInstance().queue(renderer, this, command_, DrawKind::Sprite, Rect(0, 0, size.width, size.height));
}

}  // namespace engine
