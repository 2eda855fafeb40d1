// The frame's command queue: commands queued during the visit (or before it) are run in
// phase 5 sorted stably by global z: negative first, zero in queue order, positive last.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Mat4.h"

namespace engine {

class CustomCommand;
struct DrawRecord;
class RenderCommand;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Queues a command owned by the caller; it must stay alive until render() has run.
    void addCommand(RenderCommand* command);
    // Queues a custom command owned by the renderer for this frame only.
    CustomCommand* addCustomCommand(float globalZ, std::function<void()> function,
                                    const Mat4& transform = Mat4::IDENTITY);

    // Sorts and runs the queue, then empties it. Commands queued while running wait for the
    // next render.
    void render();
    std::size_t queuedCount() const { return queue_.size(); }
    // What the last rendered frame drew (engine/render/RenderPass.h).
    const std::vector<DrawRecord>& lastFrame() const;
    // Drops the queue without running it.
    void clear();
    void resetForTests() { clear(); }

private:
    std::vector<RenderCommand*> queue_;
    std::vector<std::unique_ptr<CustomCommand>> owned_;
    std::vector<RenderCommand*> running_;
    std::vector<std::unique_ptr<CustomCommand>> runningOwned_;
};

}  // namespace engine
