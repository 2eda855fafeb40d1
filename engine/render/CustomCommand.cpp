/*
 * Runs the stored function when executed; an empty one is skipped.
 */
#include "engine/render/CustomCommand.h"

namespace engine {

void CustomCommand::execute(Renderer& /*renderer*/) {
    if (function_) function_();
}

}  // namespace engine
