/*
 * Holds the scissor and stencil state in one shared object and appends a line of text to the log
 * for each recorded change.
 */
#include "engine/render/GLState.h"

#include <cstdio>

namespace engine {
namespace gl {

State& State::current() {
    static State state;
    return state;
}

void State::enableScissor(bool on) {
    if (on == scissorOn_) return;
    scissorOn_ = on;
    calls_.push_back(on ? "scissor on" : "scissor off");
}

// Logs every call, even when the box is unchanged, unlike the scissor switch.
void State::setScissorBox(const ScissorBox& box) {
    box_ = box;
    char text[128];
    std::snprintf(text, sizeof text, "scissor %g,%g,%g,%g", box.x, box.y, box.width, box.height);
    calls_.push_back(text);
}

void State::pushStencil(bool inverted, float alphaThreshold) {
    // Pushed before the text is built, so the first level logs as 1.
    stencil_.push_back(StencilLevel{inverted, alphaThreshold});
    char text[96];
    std::snprintf(text, sizeof text, "stencil push %d%s %g", stencilDepth(), inverted ? " inverted" : "",
                  alphaThreshold);
    calls_.push_back(text);
}

void State::popStencil() {
    // A pop without a matching push changes and logs nothing.
    if (stencil_.empty()) return;
    char text[64];
    // Written before the level is removed, so a pop carries the number of its push: push 1, push
    // 2, pop 2, pop 1.
    std::snprintf(text, sizeof text, "stencil pop %d", stencilDepth());
    stencil_.pop_back();
    calls_.push_back(text);
}

void State::reset() {
    scissorOn_ = false;
    box_ = ScissorBox{};
    stencil_.clear();
    calls_.clear();
}

}  // namespace gl
}  // namespace engine
