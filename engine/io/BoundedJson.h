// The one way JSON text from outside the program is parsed: RapidJSON's iterative parser (its
// stack lives on the heap, never on the thread's) with a bound on the text's size and on how
// deeply its arrays and objects nest, so neither a long nor a deep document costs more than
// the reader allows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace engine {

// What a reader accepts. Depth counts the arrays and objects open at once: a root object is
// level 1, an array inside it level 2. Both bounds are inclusive.
struct JsonBounds {
    int maxDepth = 0;
    std::size_t maxBytes = 0;
};

// Parses `text` into `doc`. On failure returns false with one of these reasons in `error`,
// ready to follow the reader's own "<what>: " prefix in its log line, and leaves `doc` null:
//   "larger than <maxBytes> bytes"
//   "nested deeper than <maxDepth> levels at offset <byte>"  (the bracket that opens one too many)
//   "not valid JSON at offset <byte>"                        (where the parser gave up)
bool parseBoundedJson(std::string_view text, const JsonBounds& bounds, rapidjson::Document& doc, std::string& error);

}  // namespace engine
