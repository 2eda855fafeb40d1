// Listener slots are called through copies: a listener may assign its own slot (a screen asking
// again from inside its answer), and the values it gets must not change under it.
#pragma once

template <typename Fn, typename... Args>
void fireListener(const Fn& slot, Args... args) {
    const Fn copy = slot;
    if (copy) copy(args...);
}
