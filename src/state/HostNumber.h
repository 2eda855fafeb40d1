// Decimal numbers in texts that come from outside (host callbacks, gift combinations): read as
// the C conversion reads them, never throwing.
#pragma once

#include <string>

// Leading blanks, an optional sign and digits; the rest of the text is ignored. Out-of-range
// values are clamped to the int range. `hadDigits` (when given) tells whether any digit was read;
// without one the result is 0.
int parseLeadingInt(const std::string& text, bool* hadDigits = nullptr);
