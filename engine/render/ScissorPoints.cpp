/*
 * Converts scissor rectangles between design points and pixels by scale and viewport origin, the
 * return trip undoing the steps in reverse order. With scale 2 and origin x 10, point x 5 becomes
 * pixel 20, and (20 - 10) / 2 gives 5 again.
 */
#include "engine/render/ScissorPoints.h"

#include "engine/director/Director.h"
#include "engine/platform/GLView.h"

namespace engine {

gl::ScissorBox scissorPointsToPixels(const Rect& points) {
    const GLView* view = Director::getInstance()->getGLView();
    const float s = view ? view->getScale() : 1.f;
    const Rect viewport = view ? view->getViewport() : Rect::ZERO;
    return gl::ScissorBox{points.origin.x * s + viewport.origin.x, points.origin.y * s + viewport.origin.y,
                          points.size.width * s, points.size.height * s};
}

Rect scissorPixelsToPoints(const gl::ScissorBox& pixels) {
    const GLView* view = Director::getInstance()->getGLView();
    // The divisor is 1 without a view or when its scale is 0.
    const float s = view && view->getScale() != 0.f ? view->getScale() : 1.f;
    const Rect viewport = view ? view->getViewport() : Rect::ZERO;
    return Rect((pixels.x - viewport.origin.x) / s, (pixels.y - viewport.origin.y) / s, pixels.width / s,
                pixels.height / s);
}

}  // namespace engine
