// Scissor boxes between design points and view pixels, through the GL view's show-all scale
// and viewport (identity without a GL view).
#pragma once

#include "engine/math/Rect.h"
#include "engine/render/GLState.h"

namespace engine {

gl::ScissorBox scissorPointsToPixels(const Rect& points);
Rect scissorPixelsToPoints(const gl::ScissorBox& pixels);

}  // namespace engine
