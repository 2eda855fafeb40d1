// Test helpers for the render pass: run one frame and read what it drew and which GL state
// changes it made, as text ("scissor on", "scissor 60,180,900,950", "stencil push 1 ...").
#pragma once

#include <string>
#include <vector>

#include "engine/render/DrawRecord.h"
#include "engine/render/GLState.h"
#include "engine/render/RenderPass.h"
#include "support/engine/EngineFixture.h"

namespace engine {
namespace testing {

// Forgets earlier GL calls, runs one frame (visit and render of the running scene) and
// returns the GL calls it made.
inline std::vector<std::string> renderFrameCalls() {
    gl::State::current().clearCalls();
    runFrames(1);
    return gl::State::current().calls();
}

inline const std::vector<DrawRecord>& lastFrameRecords() { return RenderPass::getInstance().lastFrame(); }

// The record of the node with that name in the last frame, or null.
inline const DrawRecord* findRecord(const std::string& name) {
    for (const DrawRecord& r : lastFrameRecords()) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

}  // namespace testing
}  // namespace engine
