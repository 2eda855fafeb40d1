/*
 * Converts between the host's pixels, with the origin at the top left, and design points, with the
 * origin at the bottom left, and passes touches on to the event dispatcher in both forms. One
 * scale and a centred viewport, both derived from the frame and design sizes, drive the
 * conversions in both directions.
 */
#include "engine/platform/GLView.h"

#include <algorithm>
#include <new>

#include "engine/base/Log.h"

namespace engine {

GLView* GLView::create(const std::string& title) {
    auto* view = new (std::nothrow) GLView(title);
    if (view) view->autorelease();
    return view;
}

GLView::GLView(const std::string& title)
    : title_(title), contextAttributes_(Director::getGLContextAttributes()) {}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    // The scale depends on the frame size, so it is worked out again for the new frame.
    if (hasDesignResolution_) setDesignResolution(designSize_.width, designSize_.height);
}

void GLView::setDesignResolution(float width, float height, ResolutionPolicy /*policy*/) {
    // Zero would divide by zero below; a refused size leaves the earlier design size and scale in
    // place.
    if (width <= 0.0f || height <= 0.0f) {
        log("GLView::setDesignResolution: invalid size %g x %g ignored", width, height);
        return;
    }
    designSize_ = Size(width, height);
    hasDesignResolution_ = true;
    // The smaller ratio keeps the whole design visible. A 540 x 720 design in a 1080 x 1920 frame
    // gives min(2, 2.67) = 2, so the viewport is 1080 x 1440 with bars of 240 pixels above and
    // below.
    scale_ = std::min(frameSize_.width / width, frameSize_.height / height);
}

Size GLView::getDesignResolution() const {
    return hasDesignResolution_ ? designSize_ : frameSize_;
}

Rect GLView::getViewport() const {
    const Size design = getDesignResolution();
    const float w = design.width * scale_;
    const float h = design.height * scale_;
    return Rect((frameSize_.width - w) / 2.0f, (frameSize_.height - h) / 2.0f, w, h);
}

// Flips y within the frame, then removes the bar and the scale. In a 1080 x 1920 frame with a 540
// x 720 design, pixel (540, 960) gives (270, (1920 - 960 - 240) / 2) = (270, 360). Touches on the
// bars are not clamped and land outside the design area.
Vec2 GLView::viewToGL(const Vec2& viewPoint) const {
    const Rect viewport = getViewport();
    return Vec2((viewPoint.x - viewport.origin.x) / scale_,
                (frameSize_.height - viewPoint.y - viewport.origin.y) / scale_);
}

Vec2 GLView::glToView(const Vec2& glPoint) const {
    const Rect viewport = getViewport();
    return Vec2(glPoint.x * scale_ + viewport.origin.x, frameSize_.height - viewport.origin.y - glPoint.y * scale_);
}

std::vector<TouchPoint> GLView::convert(const std::vector<ViewTouch>& touches) const {
    std::vector<TouchPoint> points;
    points.reserve(touches.size());
    for (const ViewTouch& t : touches) {
        const Vec2 view(t.x, t.y);
        points.push_back(TouchPoint{t.id, view, viewToGL(view)});
    }
    return points;
}

void GLView::touchesBegan(const std::vector<ViewTouch>& touches) {
    Director::getInstance()->getEventDispatcher()->touchesBegan(convert(touches));
}

void GLView::touchesMoved(const std::vector<ViewTouch>& touches) {
    Director::getInstance()->getEventDispatcher()->touchesMoved(convert(touches));
}

void GLView::touchesEnded(const std::vector<ViewTouch>& touches) {
    Director::getInstance()->getEventDispatcher()->touchesEnded(convert(touches));
}

void GLView::touchesCancelled(const std::vector<ViewTouch>& touches) {
    Director::getInstance()->getEventDispatcher()->touchesCancelled(convert(touches));
}

}  // namespace engine
