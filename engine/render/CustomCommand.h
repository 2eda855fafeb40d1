// A render command that runs a function when the renderer reaches it.
#pragma once

#include <functional>

#include "engine/render/RenderCommand.h"

namespace engine {

class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(KIND_CUSTOM) {}
    void init(float globalZ, const Mat4& transform = Mat4::IDENTITY) {
        setGlobalZ(globalZ);
        setTransform(transform);
    }
    void setFunction(std::function<void()> function) { function_ = std::move(function); }
    const std::function<void()>& getFunction() const { return function_; }

    void execute(Renderer& renderer) override;

private:
    std::function<void()> function_;
};

}  // namespace engine
