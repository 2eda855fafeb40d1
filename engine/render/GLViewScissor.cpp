// The GL view's scissor entry points, over the recording GL state.
#include "engine/platform/GLView.h"
#include "engine/render/GLState.h"
#include "engine/render/ScissorPoints.h"

namespace engine {

// The flag goes into the current GL state, the same one RenderPass::add() reads when it stamps a
// record.
void GLView::enableScissor(bool on) { gl::State::current().enableScissor(on); }

bool GLView::isScissorEnabled() const { return gl::State::current().isScissorEnabled(); }

// Scaling comes before the shift, as the viewport origin is already in pixels. With scale 2 and
// origin (10, 0), a rect at (5, 5) sized 20 by 10 becomes a box at (20, 10) sized 40 by 20.
void GLView::setScissorPoints(const Rect& points) {
    const float s = getScale();
    const Rect viewport = getViewport();
    gl::State::current().setScissorBox(gl::ScissorBox{points.origin.x * s + viewport.origin.x,
                                                      points.origin.y * s + viewport.origin.y,
                                                      points.size.width * s, points.size.height * s});
}

Rect GLView::getScissorPoints() const {
    const gl::ScissorBox& box = gl::State::current().getScissorBox();
    // A zero scale is taken as 1 to keep the divisions finite.
    const float s = getScale() != 0.f ? getScale() : 1.f;
    const Rect viewport = getViewport();
    return Rect((box.x - viewport.origin.x) / s, (box.y - viewport.origin.y) / s, box.width / s, box.height / s);
}

}  // namespace engine
