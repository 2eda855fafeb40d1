// A tiny HTTP server on 127.0.0.1 (port chosen by the system) for the downloader's tests.
// Each route answers with a fixed reply; a "hang" route accepts and never answers; a "stall"
// route sends its head and part of its body, then waits. Stopping closes every connection.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackHttpServer {
public:
    struct Route {
        Route(int code = 200, std::string text = "", std::vector<std::string> extra = {})
            : status(code), body(std::move(text)), headers(std::move(extra)) {}
        int status = 200;
        std::string body;
        std::vector<std::string> headers;  // extra "Name: value" lines
        bool hang = false;                 // accept, read the request, never answer
        bool stall = false;                // send the head and half the body, then wait
        bool noLength = false;             // body delimited by closing the connection
        std::size_t repeat = 0;            // send `body` this many times instead (with noLength)
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void route(const std::string& path, Route reply);
    std::string url(const std::string& path) const;
    int requestCount() const { return requests_.load(); }
    std::vector<std::string> paths() const;
    void stop();

private:
    void acceptLoop();
    void serve(int fd);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<std::string> paths_;
    std::vector<int> connections_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace testsupport
