/*
 * Queues drawing commands and runs them by global z. Both add methods append to queue_, and
 * addCustomCommand() also keeps ownership in owned_. render() swaps the two lists out before it
 * sorts and executes, so a command that queues another does not grow the vector being looped over.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/CustomCommand.h"
#include "engine/render/RenderCommand.h"

namespace engine {

Renderer::Renderer() = default;
// Defined here because unique_ptr needs the complete CustomCommand to delete it, and the header
// only declares the name.
Renderer::~Renderer() = default;

void Renderer::addCommand(RenderCommand* command) {
    if (command) queue_.push_back(command);
}

CustomCommand* Renderer::addCustomCommand(float globalZ, std::function<void()> function, const Mat4& transform) {
    auto command = std::make_unique<CustomCommand>();
    command->init(globalZ, transform);
    command->setFunction(std::move(function));
    CustomCommand* raw = command.get();
    owned_.push_back(std::move(command));
    queue_.push_back(raw);
    return raw;
}

void Renderer::render() {
    running_.clear();
    running_.swap(queue_);
    runningOwned_.clear();
    runningOwned_.swap(owned_);
    // Queued z values 0, -1, 0 run as -1 and then the two zeros in queue order.
    std::stable_sort(running_.begin(), running_.end(), [](const RenderCommand* a, const RenderCommand* b) {
        return a->getGlobalZ() < b->getGlobalZ();
    });
    for (RenderCommand* command : running_) {
        command->execute(*this);
    }
    running_.clear();
    runningOwned_.clear();
}

void Renderer::clear() {
    queue_.clear();
    owned_.clear();
}

}  // namespace engine
