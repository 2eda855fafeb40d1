// One end handler for a skeleton animation that a data file may lack: the runtime's end
// listener and the wrapper's missing-animation callback both lead to it, it runs once, and
// always on a later action step of `stepper`, never inside the call that reported the end.
#pragma once

#include <functional>

namespace engine {
class Node;
}
namespace wcustom {
class WSkeleton;
}

// Set before `addAnimation`: the missing-animation callback runs inside that call.
void setSkeletonEndOnce(engine::Node* stepper, wcustom::WSkeleton* skeleton, std::function<void()> onEnd);
