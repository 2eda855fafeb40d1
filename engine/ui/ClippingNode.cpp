/*
 * Draws a node's children through a stencil by queueing a fixed sequence in visit(): push a
 * stencil level, draw the stencil, end stencil drawing, draw the children, pop the level. The
 * stencil's enter, exit and cleanup calls are forwarded by hand, in step with the node's own. The
 * count of open levels is shared by all clipping nodes and bounds their nesting.
 */
#include "engine/ui/ClippingNode.h"

#include "engine/base/Creation.h"
#include "engine/base/Log.h"
#include "engine/render/GLState.h"
#include "engine/render/RenderPass.h"

#include <new>

namespace engine {
namespace {

// Clipping levels open in the visit under way.
int visitDepth = 0;

}  // namespace

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new (std::nothrow) ClippingNode();
    if (autoreleasedOrNull(node, node && node->init()) == nullptr) return nullptr;
    node->setStencil(stencil);
    return node;
}

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // The old stencil exits before the assignment, which may drop its last reference.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    stencil_ = stencil;
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // A stencil given before the node runs is entered here; the check keeps one already running
    // from being entered twice.
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (stencil_) stencil_->cleanup();
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // With a limit of 8, depths 0 to 7 clip; a ninth nested level draws its children without a
    // stencil.
    if (visitDepth >= kMaxDepth) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            log("clipping nested deeper than %d levels: drawn unclipped", kMaxDepth);
        }
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }

    RenderPass& pass = RenderPass::getInstance();
    const float z = getGlobalZOrder();
    const bool inverted = inverted_;
    const float threshold = alphaThreshold_;
    const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);

    // The values are captured by copy, so the command does not depend on the node.
    pass.queueCustom(renderer, z, [inverted, threshold] {
        gl::State::current().pushStencil(inverted, threshold);
        RenderPass::getInstance().setDrawingStencil(true);
    });
    stencil_->visit(renderer, getModelViewTransform(), flags);
    pass.queueCustom(renderer, z, [] { RenderPass::getInstance().setDrawingStencil(false); });

    ++visitDepth;
    Node::visit(renderer, parentTransform, parentFlags);
    --visitDepth;

    pass.queueCustom(renderer, z, [] { gl::State::current().popStencil(); });
}

}  // namespace engine
