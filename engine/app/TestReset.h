// Test builds only: puts every engine singleton that a run fills back to its first state, as a
// fresh start of the process would, so each test begins from the same engine.
#pragma once

namespace engine {

// Drops the running scene, the GL view, every scheduled, running and posted piece of work, every
// listener, the resource caches (textures, frames, animations, fonts, skeletons), the texture
// parameters and physics bodies, the render pass, the device events, both audio back ends and
// their log, the random engine's raw source and any wall-clock override. The file layer and the
// settings store stay as they are: whoever sets up files for a test configures and resets them.
void resetEngineForTests();

}  // namespace engine
