/*
 * Fills the map in one pass over the items, so "a,5|b|a,2" ends with a at 2 and b at 0: assigning
 * through the key replaces an earlier value.
 */
#include "state/GiftCombo.h"

#include "state/HostNumber.h"
#include "toolkit/WSupport.h"

std::map<std::string, int> parseGiftCombo(const std::string& text) {
    std::map<std::string, int> items;
    for (const std::string& item : WSupport::split(text, '|')) {
        if (item.empty()) continue;
        const std::vector<std::string> parts = WSupport::split(item, ',');
        if (parts.empty() || parts[0].empty()) continue;
        items[parts[0]] = parts.size() > 1 ? parseLeadingInt(parts[1]) : 0;
    }
    return items;
}
