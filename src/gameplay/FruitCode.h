// Fruit codes as the level records and the board use them: code = (level - 1) * 9 + kind for
// the nine kinds at four levels (1 to 36); a negative code is the same fruit, dirty.
#pragma once

#include <cstdlib>

namespace fruitcode {

constexpr int kKinds = 9;
constexpr int kLargest = 36;

// A code that names a fruit, whatever its sign.
inline bool isFruit(int code) { return code != 0 && std::abs(code) <= kLargest; }

// The kind (1 to 9) of a fruit code; 0 for anything that is no fruit code.
inline int kindOf(int code) { return isFruit(code) ? (std::abs(code) - 1) % kKinds + 1 : 0; }

}  // namespace fruitcode
