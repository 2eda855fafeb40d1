// Query strings as any standard web server reads them: pairs split at "&" and at the
// first "=", each side decoded from percent escapes with "+" read as a space.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace fakeserver {

using QueryParams = std::vector<std::pair<std::string, std::string>>;

// "%41" and "%4a" decode; a "%" not followed by two hexadecimal digits stays as it is.
std::string percentDecode(const std::string& text);

// Empty pieces ("a=1&&b=2", a trailing "&") are skipped; a piece without "=" has the value "".
QueryParams parseQuery(const std::string& query);

// First value of a key, or "" when absent.
std::string queryValue(const QueryParams& params, const std::string& key);
bool queryHas(const QueryParams& params, const std::string& key);

}  // namespace fakeserver
