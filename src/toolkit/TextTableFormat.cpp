#include "toolkit/TextTableFormat.h"

namespace texttable {

std::map<std::string, std::string> parse(const std::string& content) {
    std::map<std::string, std::string> table;
    const std::size_t preamble = content.find('|');
    if (preamble == std::string::npos) return table;
    std::string key;
    std::string text;
    bool inText = false;
    // Starts set so that a line break right after the preamble's "|" is dropped like one after a
    // pair; otherwise it would become the start of the first key.
    bool afterPair = true;
    for (std::size_t i = preamble + 1; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '|') {
            if (inText) {
                table[key] = text;
                key.clear();
                text.clear();
                afterPair = true;
            }
            inText = !inText;
        } else if ((c == '\r' || c == '\n') && afterPair) {
            continue;
        } else {
            (inText ? text : key) += c;
            afterPair = false;
        }
    }
    if (!key.empty() || !text.empty()) table[key] = text;
    return table;
}

}  // namespace texttable
