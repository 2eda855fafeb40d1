// The text table: any content gives a table, and no entry is longer than the content.
#include "fuzz/FuzzSupport.h"
#include "toolkit/TextTableFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::tooLarge(size)) return 0;
    const std::map<std::string, std::string> table = texttable::parse(fuzzing::text(data, size));
    size_t total = 0;
    for (const auto& [key, text] : table) total += key.size() + text.size();
    FUZZ_CHECK(total <= size);
    return 0;
}
