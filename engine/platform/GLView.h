// The headless GL view: frame size, show-all design resolution, and the host's touch entry.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefCounted.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

enum class ResolutionPolicy { ShowAll };

// A touch from the host in view pixels (origin top left).
struct ViewTouch {
    int id;
    float x;
    float y;
};

class GLView : public RefCounted {
public:
    static constexpr float DEFAULT_FRAME_WIDTH = 1080.0f;
    static constexpr float DEFAULT_FRAME_HEIGHT = 1920.0f;

    // Frame 1080 x 1920 until setFrameSize; reads the director's context attributes.
    static GLView* create(const std::string& title);
    explicit GLView(const std::string& title);

    const std::string& getTitle() const { return title_; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }

    // Scale s = min(frame w / w, frame h / h); the viewport is centred. Until called, the
    // design size is the frame size.
    void setDesignResolution(float width, float height, ResolutionPolicy policy = ResolutionPolicy::ShowAll);
    Size getDesignResolution() const;
    float getScale() const { return scale_; }
    Rect getViewport() const;
    Size getVisibleSize() const { return getDesignResolution(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }

    // View pixels to design points and back.
    Vec2 viewToGL(const Vec2& viewPoint) const;
    Vec2 glToView(const Vec2& glPoint) const;

    const GLContextAttributes& getContextAttributes() const { return contextAttributes_; }
    void setContextAttributes(const GLContextAttributes& attributes) { contextAttributes_ = attributes; }

    // Host entry points, dispatched at once on the GL thread.
    void touchesBegan(const std::vector<ViewTouch>& touches);
    void touchesMoved(const std::vector<ViewTouch>& touches);
    void touchesEnded(const std::vector<ViewTouch>& touches);
    void touchesCancelled(const std::vector<ViewTouch>& touches);

    // Scissor test in design points, kept in the recording GL state (engine/render/GLState.h):
    // pixels = (x * s + viewport x, y * s + viewport y, w * s, h * s).
    void enableScissor(bool on);
    bool isScissorEnabled() const;
    void setScissorPoints(const Rect& points);
    // The current scissor box converted back to points.
    Rect getScissorPoints() const;

private:
    std::vector<TouchPoint> convert(const std::vector<ViewTouch>& touches) const;

    std::string title_;
    Size frameSize_{DEFAULT_FRAME_WIDTH, DEFAULT_FRAME_HEIGHT};
    Size designSize_;
    bool hasDesignResolution_ = false;
    float scale_ = 1.0f;
    GLContextAttributes contextAttributes_;
};

}  // namespace engine
