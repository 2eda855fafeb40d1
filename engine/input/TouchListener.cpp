/*
 * Creates the two listener kinds with no callbacks set; allocation failure gives null instead of
 * an exception, hence the check before autorelease().
 */
#include "engine/input/TouchListener.h"

#include <new>

namespace engine {

OneByOneTouchListener* OneByOneTouchListener::create() {
    auto* listener = new (std::nothrow) OneByOneTouchListener();
    if (listener) listener->autorelease();
    return listener;
}

AllAtOnceTouchListener* AllAtOnceTouchListener::create() {
    auto* listener = new (std::nothrow) AllAtOnceTouchListener();
    if (listener) listener->autorelease();
    return listener;
}

}  // namespace engine
