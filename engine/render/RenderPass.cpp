/*
 * Builds the list of what a frame drew. During the visit queue() copies a node's state into its
 * command's record; when the renderer runs that command, add() stamps the record with the GL state
 * and appends it to current_. Two functions queued by ensureFrame() at minus and plus infinity
 * bracket the run, the first emptying current_ and the second publishing it as last_.
 */
#include "engine/render/RenderPass.h"

#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/render/CustomCommand.h"
#include "engine/render/GLState.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScissorPoints.h"
#include "engine/scene/Node.h"

#include <limits>

namespace engine {

Rect DrawRecord::bounds() const {
    return Rect::enclosing(corners.data(), corners.size());
}

void DrawCommand::execute(Renderer& /*renderer*/) { RenderPass::getInstance().add(record_); }

RenderPass& RenderPass::getInstance() {
    static RenderPass pass;
    return pass;
}

std::uint64_t RenderPass::nextNodeId() {
    static std::uint64_t next = 0;
    return ++next;
}

// Called ahead of adding a command, so the opening function leads the stable sort. Other commands
// need a finite z: one at plus infinity, queued later, would run after the list was published.
void RenderPass::ensureFrame(Renderer* renderer) {
    const std::uint64_t frame = Director::getInstance()->getTotalFrames();
    // A queue dropped without running (a test reset) leaves the flag set; a new frame number
    // tells us so.
    if (frameQueued_ && frameQueuedAt_ == frame) return;
    frameQueued_ = true;
    frameQueuedAt_ = frame;
    const float inf = std::numeric_limits<float>::infinity();
    renderer->addCustomCommand(-inf, [this] {
        current_.clear();
        drawingStencil_ = false;
    });
    renderer->addCustomCommand(inf, [this] {
        last_ = std::move(current_);
        // A moved-from vector has an unspecified content, so it is emptied explicitly.
        current_.clear();
        frameQueued_ = false;
        publishedAt_ = Director::getInstance()->getTotalFrames();
    });
}

// Records are handed out only while the director's frame count equals the one they were published
// at. Otherwise the caller gets a static empty list, so the reference stays valid either way.
const std::vector<DrawRecord>& RenderPass::lastFrame() const {
    static const std::vector<DrawRecord> none;
    return Director::getInstance()->getTotalFrames() == publishedAt_ ? last_ : none;
}

void RenderPass::queue(Renderer* renderer, Node* node, DrawCommand& command, DrawKind kind, const Rect& rect) {
    if (renderer == nullptr || node == nullptr) return;
    ensureFrame(renderer);
    DrawRecord& r = command.record();
    r.name = node->getName();
    r.tag = node->getTag();
    r.kind = kind;
    r.globalZ = node->getGlobalZOrder();
    r.color = node->getDisplayedColor();
    r.opacity = node->getDisplayedOpacity();
    const Mat4& m = node->getModelViewTransform();
    // The corners run round the quad, starting at the minimum x and y. They are fixed here, so
    // moving the node before the renderer runs does not change the record.
    r.corners = {m.transformPoint(Vec2(rect.getMinX(), rect.getMinY())),
                 m.transformPoint(Vec2(rect.getMaxX(), rect.getMinY())),
                 m.transformPoint(Vec2(rect.getMaxX(), rect.getMaxY())),
                 m.transformPoint(Vec2(rect.getMinX(), rect.getMaxY()))};
    command.setGlobalZ(r.globalZ);
    command.setTransform(m);
    renderer->addCommand(&command);
}

void RenderPass::queueCustom(Renderer* renderer, float globalZ, std::function<void()> function) {
    if (renderer == nullptr) return;
    ensureFrame(renderer);
    renderer->addCustomCommand(globalZ, std::move(function));
}

// Takes a copy, which leaves the command's own record without the stamps added here.
void RenderPass::add(DrawRecord record) {
    const gl::State& state = gl::State::current();
    record.scissorEnabled = state.isScissorEnabled();
    record.scissorRect = record.scissorEnabled ? scissorPixelsToPoints(state.getScissorBox()) : Rect::ZERO;
    if (record.scissorEnabled) {
        const Rect b = record.bounds();
        const Rect& s = record.scissorRect;
        // Touching edges count as outside: bounds that end at x = 100 share no area with a scissor
        // that starts at 100.
        record.outsideScissor = b.getMaxX() <= s.getMinX() || b.getMinX() >= s.getMaxX() ||
                                b.getMaxY() <= s.getMinY() || b.getMinY() >= s.getMaxY();
    } else {
        record.outsideScissor = false;
    }
    record.stencilDepth = state.stencilDepth();
    record.stencilInverted = state.stencilTop().inverted;
    record.isStencil = drawingStencil_;
    current_.push_back(std::move(record));
}

// Assigning over the singleton keeps its address, so functions already queued with a captured
// `this` still point at it.
void RenderPass::resetForTests() {
    *this = RenderPass();
    gl::State::current().reset();
}

}  // namespace engine

namespace engine {

const std::vector<DrawRecord>& Renderer::lastFrame() const { return RenderPass::getInstance().lastFrame(); }

}  // namespace engine
