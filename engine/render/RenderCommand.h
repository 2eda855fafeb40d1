// One unit of drawing work queued during the visit and run by the renderer in global-z order.
// Each kind of command is a subclass; the renderer only sorts and runs them.
#pragma once

#include "engine/math/Mat4.h"

namespace engine {

class Renderer;

class RenderCommand {
public:
    // Kinds known to the engine; further layers add their own values above these.
    enum Kind : int { KIND_CUSTOM = 0, KIND_FIRST_USER = 16 };

    explicit RenderCommand(int kind) : kind_(kind) {}
    virtual ~RenderCommand() = default;

    int getKind() const { return kind_; }
    float getGlobalZ() const { return globalZ_; }
    void setGlobalZ(float z) { globalZ_ = z; }
    const Mat4& getTransform() const { return transform_; }
    void setTransform(const Mat4& transform) { transform_ = transform; }

    virtual void execute(Renderer& renderer) = 0;

private:
    int kind_;
    float globalZ_ = 0.0f;
    Mat4 transform_;
};

}  // namespace engine
