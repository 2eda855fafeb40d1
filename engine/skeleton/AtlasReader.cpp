// Reads the atlas subset described in FORMAT.md.
#include <sstream>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {
// Also strips a carriage return, so files with Windows line endings parse the same; a string of
// blanks alone comes back empty.
std::string trim(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}
}  // namespace

std::vector<AtlasPage> readAtlas(const std::string& text) {
    std::vector<AtlasPage> pages;
    std::istringstream in(text);
    std::string raw;
    // True at the start and after a blank line: the next line without a colon then names a page,
    // otherwise a region. It turns false only once a page exists, which keeps pages.back() valid
    // below.
    bool expectPage = true;
    while (std::getline(in, raw)) {
        const std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (expectPage) {
                pages.push_back({line, {}, {}});
                expectPage = false;
            } else {
                pages.back().regions.push_back({line, {}});
            }
            continue;
        }
        if (pages.empty() || expectPage) continue;  // a value before any page name has no owner
        // Splits at the first colon only, so "a: b:c" gives key "a" and value "b:c".
        const std::string key = trim(line.substr(0, colon));
        const std::string value = trim(line.substr(colon + 1));
        AtlasPage& page = pages.back();
        // Values belong to the page until its first region name, then to the latest region; a
        // repeated key keeps the last value.
        if (page.regions.empty())
            page.values[key] = value;
        else
            page.regions.back().values[key] = value;
    }
    return pages;
}

}  // namespace engine
