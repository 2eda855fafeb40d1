// Recording stand-in for the GL state the engine touches: the scissor test and the stencil
// levels. Every change is appended to a call log with a readable text, so tests compare
// nesting as a sequence.
#pragma once

#include <string>
#include <vector>

namespace engine {
namespace gl {

struct ScissorBox {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;  // pixels
};

struct StencilLevel {
    bool inverted = false;
    float alphaThreshold = 1.f;
};

class State {
public:
    static State& current();

    // "scissor on" / "scissor off"; repeating the current setting logs nothing.
    void enableScissor(bool on);
    bool isScissorEnabled() const { return scissorOn_; }
    // "scissor x,y,w,h" in pixels.
    void setScissorBox(const ScissorBox& box);
    const ScissorBox& getScissorBox() const { return box_; }

    // "stencil push <level>[ inverted] <threshold>" and "stencil pop <level>".
    void pushStencil(bool inverted, float alphaThreshold);
    void popStencil();
    int stencilDepth() const { return static_cast<int>(stencil_.size()); }
    // The innermost level; a default level when there is none.
    StencilLevel stencilTop() const { return stencil_.empty() ? StencilLevel{} : stencil_.back(); }

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Scissor off, no stencil, empty log.
    void reset();

private:
    bool scissorOn_ = false;
    ScissorBox box_;
    std::vector<StencilLevel> stencil_;
    std::vector<std::string> calls_;
};

}  // namespace gl
}  // namespace engine
