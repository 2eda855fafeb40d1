// Plain libcurl GETs for the fake-server tests, to 127.0.0.1 only and never through a proxy.
#pragma once

#include <string>

#include <rapidjson/document.h>

namespace testsupport {

struct HttpResult {
    int curlCode = -1;  // CURLE_OK (0) when a whole reply arrived
    long status = 0;
    std::string contentType;
    std::string body;
};

HttpResult httpGet(const std::string& url);
// A raw request sent as it is over a plain socket; returns all the reply bytes.
std::string rawExchange(unsigned short port, const std::string& request);

// A plain connection to 127.0.0.1, closed when it goes out of scope.
class LoopbackSocket {
public:
    explicit LoopbackSocket(unsigned short port);
    ~LoopbackSocket();
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    bool send(const std::string& bytes);

private:
    int fd_ = -1;
};

// Percent-encodes every byte except A-Z, a-z, 0-9, "-", ".", "_" and "~".
std::string encodeValue(const std::string& value);

// Parses a reply body; fails the calling test when it is not JSON.
rapidjson::Document parseJson(const std::string& body);

}  // namespace testsupport
