// Test helpers for the render pass: run one frame and read what it drew and which GL state
// changes it made, as text ("scissor on", "scissor 60,180,900,950", "stencil push 1 ...").
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"

#include "engine/render/DrawRecord.h"
#include "engine/render/GLState.h"
#include "engine/render/RenderPass.h"
#include "support/engine/EngineFixture.h"

namespace testsupport {

// Forgets earlier GL calls, runs one frame (visit and render of the running scene) and
// returns the GL calls it made.
inline std::vector<std::string> renderFrameCalls() {
    engine::gl::State::current().clearCalls();
    runFrames(1);
    return engine::gl::State::current().calls();
}

inline const std::vector<engine::DrawRecord>& lastFrameRecords() { return engine::RenderPass::getInstance().lastFrame(); }

// The record of the node with that name in the last frame, or null.
inline const engine::DrawRecord* findRecord(const std::string& name) {
    for (const engine::DrawRecord& r : lastFrameRecords()) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

}  // namespace testsupport

namespace testsupport {

// Two nested rectangle clips, as the dialogs nest a list inside a panel: an outer clip of
// (60, 180, 900, 950) added to `parent` at its origin, and an inner one of (0, 0, 500, 2000)
// placed at (100, 400) inside it. `makeClip(rect)` makes either clip (an autoreleased node).
// Returns {outer, inner}; one frame must then log nestedClipCalls().
template <typename MakeClip>
std::pair<engine::Node*, engine::Node*> buildNestedClips(engine::Node* parent, MakeClip makeClip) {
    engine::Node* outer = makeClip(engine::Rect(60, 180, 900, 950));
    parent->addChild(outer);
    engine::Node* inner = makeClip(engine::Rect(0, 0, 500, 2000));
    inner->setPosition(100, 400);
    outer->addChild(inner);
    return {outer, inner};
}

// Scissor on, the outer box, the intersection, the outer box again, scissor off (design
// resolution equal to the frame size, so points are pixels).
inline std::vector<std::string> nestedClipCalls() {
    return {"scissor on", "scissor 60,180,900,950", "scissor 100,400,500,730", "scissor 60,180,900,950",
            "scissor off"};
}

}  // namespace testsupport
