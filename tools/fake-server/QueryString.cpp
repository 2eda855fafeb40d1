/*
 * Splits a query string into decoded pairs and looks keys up by linear scan. parseQuery cuts the
 * raw text before it decodes each side, so an escaped "%26" or "%3D" ends up inside a value
 * instead of splitting it.
 */
#include "tools/fake-server/QueryString.h"

namespace fakeserver {

namespace {

// Returns -1 for a character that is not a hexadecimal digit, which percentDecode tests before it
// combines two digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // For "%4a" this is 4 * 16 + 10 = 74, the letter J.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

QueryParams parseQuery(const std::string& query) {
    QueryParams params;
    std::size_t start = 0;
    // At start == size the last piece is empty and skipped; start then becomes size + 1, which
    // ends the loop.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string piece = query.substr(start, end - start);
        if (!piece.empty()) {
            const std::size_t eq = piece.find('=');
            if (eq == std::string::npos) {
                params.emplace_back(percentDecode(piece), std::string());
            } else {
                params.emplace_back(percentDecode(piece.substr(0, eq)), percentDecode(piece.substr(eq + 1)));
            }
        }
        start = end + 1;
    }
    return params;
}

std::string queryValue(const QueryParams& params, const std::string& key) {
    for (const auto& p : params) {
        if (p.first == key) return p.second;
    }
    return std::string();
}

bool queryHas(const QueryParams& params, const std::string& key) {
    for (const auto& p : params) {
        if (p.first == key) return true;
    }
    return false;
}

}  // namespace fakeserver
