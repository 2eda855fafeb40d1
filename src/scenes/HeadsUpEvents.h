// One listener told what the heads-up layers show: a box shown or hidden ("dialog"), a toast
// ("toast"), a purchase result ("purchase"), the frontier gate's notices and outcome ("gate"),
// what the result box shows at a level's end ("result") and a mail answered with the host's
// result ("mail"). The desktop host prints them; the game itself installs none.
// The friend-pick boxes tell of each request they send and of its result ("friends").
#pragma once

#include <functional>
#include <string>

namespace headsup {

using Listener = std::function<void(const char* kind, const std::string& text)>;

void setListener(Listener listener);
// Tells the listener, when one is set.
void report(const char* kind, const std::string& text);

}  // namespace headsup
