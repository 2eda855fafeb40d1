// One listener told what the heads-up layers show: a box shown or hidden ("dialog"), a toast
// ("toast"), a purchase result ("purchase"), the frontier gate's notices and outcome ("gate"),
// what the result box shows at a level's end ("result"), a mail answered with the host's result
// ("mail"), a web page loaded or a link opened in the browser, with its address ("web"), a
// mission claimed or its help level started ("mission") and each request of the friend-pick
// boxes with its result ("friends"). The desktop host prints them; the game itself installs none.
#pragma once

#include <functional>
#include <string>

namespace headsup {

using Listener = std::function<void(const char* kind, const std::string& text)>;

void setListener(Listener listener);
// Tells the listener, when one is set.
void report(const char* kind, const std::string& text);

}  // namespace headsup
