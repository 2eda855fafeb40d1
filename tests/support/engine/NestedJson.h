// JSON text nested as deeply as a test asks, for the depth bounds of the JSON readers.
#pragma once

#include <string>

namespace testsupport {

// `piece` written `times` times over.
std::string repeated(const std::string& piece, int times);

// `inner` inside `levels` arrays: insideArrays(2, "1") is "[[1]]".
std::string insideArrays(int levels, const std::string& inner);

}  // namespace testsupport
