/*
 * Keeps one process-wide callback, built on first use; with an empty one set, later reports do
 * nothing.
 */
#include "scenes/HeadsUpEvents.h"

#include <utility>

namespace headsup {
namespace {
Listener& listener() {
    static Listener instance;
    return instance;
}
}  // namespace

void setListener(Listener l) { listener() = std::move(l); }

void report(const char* kind, const std::string& text) {
    if (const Listener& l = listener()) l(kind, text);
}

}  // namespace headsup
