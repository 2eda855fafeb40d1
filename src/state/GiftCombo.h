// The gift combination of an offer: "key,value|key,value", applied when the offer is bought.
#pragma once

#include <map>
#include <string>

// Items split at "|", each key and value at ","; an item without a key is skipped, a missing
// value reads "0", a repeated key keeps its last value. Ordered by key.
std::map<std::string, int> parseGiftCombo(const std::string& text);
