/*
 * Holds the one slot table, built on first use and emptied by assigning a fresh one.
 */
#include "state/StateHooks.h"

StateHooks& StateHooks::get() {
    static StateHooks hooks;
    return hooks;
}

void StateHooks::clear() { *this = StateHooks(); }
