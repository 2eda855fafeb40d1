// One drawn quad of a rendered frame, with the GL state it ran under, for tests to inspect.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {

enum class DrawKind { Sprite, Label, ColorLayer, ProgressTimer, ParticleBurst, Skeleton, Other };

struct DrawRecord {
    std::uint64_t nodeId = 0;  // stable per node, assigned at construction
    std::string name;
    int tag = -1;
    DrawKind kind = DrawKind::Other;
    float globalZ = 0.f;
    // World-space corners: bottom left, bottom right, top right, top left.
    std::array<Vec2, 4> corners{};
    Color3B color = Color3B(255, 255, 255);
    std::uint8_t opacity = 255;
    std::string texturePath;  // sprites
    Rect textureRect;
    std::string text;          // labels
    int lettersDrawn = 0;      // labels: letters the label draws itself (not taken out as sprites)
    bool flippedX = false;     // sprites
    bool flippedY = false;
    int particleCount = 0;     // particle bursts: live particles
    float percentage = 0.f;    // progress timers

    // Filled in when the command runs.
    bool scissorEnabled = false;
    Rect scissorRect;  // points
    bool outsideScissor = false;  // the quad lies wholly outside the scissor box
    int stencilDepth = 0;
    bool stencilInverted = false;
    bool isStencil = false;  // drawn as a clipping node's stencil

    // Bounding box of the corners.
    Rect bounds() const;
};

}  // namespace engine
