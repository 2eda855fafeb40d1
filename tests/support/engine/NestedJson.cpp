/*
 * Builds deep text by looping, not recursing, so depth costs no stack.
 */
#include "support/engine/NestedJson.h"

namespace testsupport {

std::string repeated(const std::string& piece, int times) {
    std::string out;
    // A negative count cast to size_t would be huge.
    out.reserve(piece.size() * static_cast<std::size_t>(times > 0 ? times : 0));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

std::string insideArrays(int levels, const std::string& inner) {
    return repeated("[", levels) + inner + repeated("]", levels);
}

}  // namespace testsupport
