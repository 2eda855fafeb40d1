/*
 * Parses the first line of a request head and builds complete responses, working on strings alone
 * without any socket. The caller passes everything received so far and calls again with more while
 * the result is Incomplete. Header fields are skipped, as only the request line is used.
 */
#include "tools/fake-server/HttpMessage.h"

namespace fakeserver {

HeadParse parseRequestHead(const std::string& buffer, std::size_t maxHeadBytes, RequestHead& head) {
    std::size_t end = buffer.find("\r\n\r\n");
    const std::size_t bareEnd = buffer.find("\n\n");
    // Bare line feeds are accepted too, and whichever blank line comes first ends the head.
    if (bareEnd != std::string::npos && (end == std::string::npos || bareEnd < end)) end = bareEnd;
    if (end == std::string::npos) {
        return buffer.size() > maxHeadBytes ? HeadParse::TooLarge : HeadParse::Incomplete;
    }
    if (end > maxHeadBytes) return HeadParse::TooLarge;

    std::size_t lineEnd = buffer.find('\n');
    std::string line = buffer.substr(0, lineEnd);
    if (!line.empty() && line.back() == '\r') line.pop_back();

    // Exactly two spaces must split the line into three non-empty parts. "GET /?a=1 HTTP/1.1" has
    // them at 3 and 9, which gives the target "/?a=1".
    const std::size_t sp1 = line.find(' ');
    if (sp1 == std::string::npos || sp1 == 0) return HeadParse::Malformed;
    const std::size_t sp2 = line.find(' ', sp1 + 1);
    if (sp2 == std::string::npos || sp2 == sp1 + 1) return HeadParse::Malformed;
    if (line.find(' ', sp2 + 1) != std::string::npos) return HeadParse::Malformed;
    const std::string version = line.substr(sp2 + 1);
    if (version.compare(0, 7, "HTTP/1.") != 0 || version.size() != 8) return HeadParse::Malformed;

    head.method = line.substr(0, sp1);
    // Cannot be empty, since adjacent spaces were rejected above, so reading its first character
    // is valid.
    head.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    // Absolute form ("http://host/path?query") is allowed by HTTP/1.1; only the query matters here.
    if (head.target[0] != '/' && head.target.compare(0, 7, "http://") != 0) return HeadParse::Malformed;
    const std::size_t q = head.target.find('?');
    head.query = q == std::string::npos ? std::string() : head.target.substr(q + 1);
    // A fragment is no part of the query: "a=1#x" becomes "a=1", while target keeps the full text.
    const std::size_t hash = head.query.find('#');
    if (hash != std::string::npos) head.query.erase(hash);
    return HeadParse::Complete;
}

const char* statusText(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        default: return "Unknown";
    }
}

std::string buildResponse(int status, const std::string& contentType, const std::string& body) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + statusText(status) + "\r\n";
    if (!contentType.empty()) out += "Content-Type: " + contentType + "\r\n";
    // Sent for an empty body too, as 0, so the client knows that nothing follows.
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += body;
    return out;
}

}  // namespace fakeserver
