// The small part of HTTP/1.1 the fake server speaks: the head of a GET request and
// complete responses that close the connection.
#pragma once

#include <cstddef>
#include <string>

namespace fakeserver {

struct RequestHead {
    std::string method;
    std::string target;  // as sent, e.g. "/?key=...&request=request_inapp"
    std::string query;   // the text after the first "?" of the target ("" when none)
};

enum class HeadParse { Incomplete, Complete, Malformed, TooLarge };

// Looks for a whole request head (up to the blank line) at the start of `buffer`.
// A head longer than `maxHeadBytes` is TooLarge even when it is not complete yet.
HeadParse parseRequestHead(const std::string& buffer, std::size_t maxHeadBytes, RequestHead& head);

const char* statusText(int status);

// A whole response with Content-Length and "Connection: close"; an empty content type
// sends no Content-Type header.
std::string buildResponse(int status, const std::string& contentType, const std::string& body);

}  // namespace fakeserver
