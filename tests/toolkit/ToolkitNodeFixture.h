// Fixture for the pooled toolkit nodes: a running scene with an invisible parking node for
// the pools, a few pictures of known sizes, and helpers that drive frames and touches
// through the engine's real dispatcher.
#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineFixture.h"

namespace testsupport {

// Pictures made by the set-up (width x height).
constexpr const char* kNormal = "tk_normal.png";    // 100 x 60
constexpr const char* kPressed = "tk_pressed.png";  // 100 x 60
constexpr const char* kBig = "tk_big.png";          // 300 x 300
constexpr const char* kSmall = "tk_small.png";      // 20 x 20
constexpr const char* kMissing = "tk_missing.png";  // never made

class ToolkitNodeFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A TrueType font every test machine has.
    std::string fontPath() const;

    void frames(int count);
    void press(int id, const engine::Vec2& point);
    void moveTo(int id, const engine::Vec2& point);
    void release(int id, const engine::Vec2& point);
    void cancel(int id, const engine::Vec2& point);
    void tap(const engine::Vec2& point);

    engine::Node* parking = nullptr;
};

}  // namespace testsupport
