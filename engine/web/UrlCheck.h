// The addresses the web view and the system browser may open: links can come from the game
// server, so only plain web pages pass.
#pragma once

#include <string>

namespace engine {

// "http" or "https" (any case), then "://" and a non-empty host; no whitespace or control
// characters anywhere.
bool isOpenableUrl(const std::string& url);

}  // namespace engine
