// The frame's draw list: drawable nodes queue DrawCommands; when the renderer runs them they
// append their records, stamped with the GL state of the moment. The list of the last
// rendered frame stays readable until the next frame renders.
#pragma once

#include "engine/render/DrawRecord.h"
#include "engine/render/RenderCommand.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Node;
class Renderer;
class CustomCommand;

// A command that adds one record to the frame when it runs. Owned by its node.
class DrawCommand : public RenderCommand {
public:
    static constexpr int KIND_DRAW = RenderCommand::KIND_FIRST_USER + 1;
    DrawCommand() : RenderCommand(KIND_DRAW) {}
    DrawRecord& record() { return record_; }
    const DrawRecord& record() const { return record_; }
    void execute(Renderer& renderer) override;

private:
    DrawRecord record_;
};

class RenderPass {
public:
    static RenderPass& getInstance();

    // A fresh id for a drawable node (never 0).
    static std::uint64_t nextNodeId();

    // Fills the record's identity, colour and corners from `node` (the quad `rect` of its own
    // space) and queues the command at the node's global z.
    void queue(Renderer* renderer, Node* node, DrawCommand& command, DrawKind kind, const Rect& rect);
    // Queues a function at `globalZ` that runs inside the frame (frame bookkeeping included).
    void queueCustom(Renderer* renderer, float globalZ, std::function<void()> function);

    // Records of the last rendered frame, in the order they ran (empty when the last frame
    // drew nothing).
    const std::vector<DrawRecord>& lastFrame() const;
    // While set (between a clipping node's stencil commands), records are marked as stencil.
    void setDrawingStencil(bool on) { drawingStencil_ = on; }
    bool isDrawingStencil() const { return drawingStencil_; }

    void add(DrawRecord record);
    // Tests only: rebuilt from the defaults below (no records, nothing queued), and the GL
    // state mirror reset with it.
    void resetForTests();

private:
    RenderPass() = default;
    void ensureFrame(Renderer* renderer);

    std::vector<DrawRecord> current_;
    std::vector<DrawRecord> last_;
    bool frameQueued_ = false;
    std::uint64_t frameQueuedAt_ = 0;
    std::uint64_t publishedAt_ = 0;
    bool drawingStencil_ = false;
};

}  // namespace engine
