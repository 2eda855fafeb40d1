#include "engine/actions/InstantAction.h"

namespace engine {

void InstantAction::step(float /*dt*/) {
    update(1.0f);
}

void InstantAction::update(float /*t*/) {
    if (target_) execute();
}

}  // namespace engine
