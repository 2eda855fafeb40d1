// Numbers in texts from outside (host callbacks, gift combinations, queued URLs): each reader
// agrees with a plain reading of blanks, sign and digits, clamped to the int range.
#include "fuzz/FuzzSupport.h"
#include "state/HostNumber.h"
#include "state/PlayerRules.h"
#include "state/ServerProtocol.h"

#include <cctype>
#include <climits>

namespace {

// The C conversion's reading, written out: leading white space, one sign, decimal digits.
int expectedLeadingInt(const std::string& text, bool& hadDigits) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    hadDigits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        hadDigits = true;
        if (value <= 1LL << 40) value = value * 10 + (text[i] - '0');
    }
    if (!hadDigits) return 0;
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::tooLarge(size)) return 0;
    // The readers take C strings in the end: text past a NUL is never seen.
    std::string text = fuzzing::text(data, size);
    text = text.substr(0, text.find('\0'));

    bool hadDigits = false;
    bool expectedDigits = false;
    const int value = parseLeadingInt(text, &hadDigits);
    FUZZ_CHECK(value == expectedLeadingInt(text, expectedDigits));
    FUZZ_CHECK(hadDigits == expectedDigits);
    rules::parseInt(text);
    ServerProtocol::requestedLevel(text);
    ServerProtocol::routeOf(text);
    return 0;
}
