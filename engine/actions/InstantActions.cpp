/*
 * Builds the instant actions and carries out their effects when the inherited update calls
 * execute(). The node effects use target_ untested, because InstantAction::update calls execute()
 * only with a target.
 */
#include "engine/actions/InstantActions.h"

#include <new>

#include "engine/base/Creation.h"
#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new (std::nothrow) CallFunc();
    if (action) action->function_ = std::move(function);
    // No initialisation can fail here, hence the constant true.
    return autoreleasedOrNull(action, true);
}

CallFunc* CallFunc::clone() const {
    return create(function_);
}

void CallFunc::execute() {
    // Calling an empty std::function would throw, so an action without a function does nothing.
    if (!function_) return;
    // A copy: the function may release this action (and with it function_).
    std::function<void()> function = function_;
    function();
}

Show* Show::create() {
    return autoreleasedOrNull(new (std::nothrow) Show(), true);
}

Show* Show::clone() const {
    return create();
}

Action* Show::reverse() const {
    // The reverse is fixed, not a restore: it hides the node even if the node was visible before
    // Show ran.
    return Hide::create();
}

void Show::execute() {
    target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleasedOrNull(new (std::nothrow) Hide(), true);
}

Hide* Hide::clone() const {
    return create();
}

Action* Hide::reverse() const {
    return Show::create();
}

void Hide::execute() {
    target_->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    auto* action = new (std::nothrow) Place();
    if (action) action->position_ = position;
    return autoreleasedOrNull(action, true);
}

Place* Place::clone() const {
    return create(position_);
}

void Place::execute() {
    target_->setPosition(position_);
}

}  // namespace engine
