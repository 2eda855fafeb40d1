#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {
// send() may take only part of the data, so the loop goes on from where it stopped. An error ends
// it silently, since clients in these tests hang up on purpose; MSG_NOSIGNAL keeps that from
// raising SIGPIPE.
void sendAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        const ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
        if (sent <= 0) return;
        data += sent;
        n -= static_cast<size_t>(sent);
    }
}
void sendAll(int fd, const std::string& s) { sendAll(fd, s.data(), s.size()); }
}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free port, read back below for url(), so servers running side
    // by side do not collide.
    addr.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

void LoopbackHttpServer::route(const std::string& path, Route reply) {
    // Routes may be added or replaced while workers are running, hence the lock.
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(reply);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpServer::paths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paths_;
}

void LoopbackHttpServer::stop() {
    // Only the first call does the work; the destructor calls again after an explicit stop().
    if (stopping_.exchange(true)) return;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    // Once the acceptor has ended, no connection or worker can be added, so the loops further down
    // can walk both lists without the lock.
    if (acceptor_.joinable()) acceptor_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Wakes workers blocked in recv(), which would otherwise keep the joins waiting.
        for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
    }
    // Joined without holding the mutex, because a worker may still need it for its route lookup.
    // Descriptors are closed only afterwards, so none is reused while a worker still holds its
    // number.
    for (auto& w : workers_) w.join();
    for (int fd : connections_) ::close(fd);
}

void LoopbackHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // Entries stay in the list until stop(), so 64 limits the connections over the server's
        // whole life, not those open at once.
        if (connections_.size() >= 64) {  // the tests never need more; refuse runaway clients
            ::close(fd);
            continue;
        }
        connections_.push_back(fd);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackHttpServer::serve(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    // Counted before any reply, so tests can wait for a request whose route hangs or stalls.
    ++requests_;
    // For "GET /ok HTTP/1.1" start is 4 and the next space is at 7, giving the 3 characters "/ok".
    // A query string stays part of the path.
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    Route reply;
    bool known;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        paths_.push_back(path);
        auto it = routes_.find(path);
        known = it != routes_.end();
        // Copied, so the lock is not held while sending or waiting.
        if (known) reply = it->second;
    }
    if (!known) reply.status = 404, reply.body = "no route";
    // Holds the connection open until stop() is called or the client goes away, discarding
    // whatever else it sends.
    auto waitForStop = [&] {
        while (!stopping_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0) return;
        }
    };
    if (reply.hang) return waitForStop();

    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\n";
    // A repeat of 0 means the body once; 1000 bytes with repeat 3 make 3000.
    const size_t total = reply.repeat ? reply.body.size() * reply.repeat : reply.body.size();
    // Without this header the client learns the end of the body from the connection closing, which
    // the SHUT_WR at the end provides.
    if (!reply.noLength) head += "Content-Length: " + std::to_string(total) + "\r\n";
    for (const auto& h : reply.headers) head += h + "\r\n";
    head += "\r\n";
    sendAll(fd, head);
    if (reply.stall) {
        // The header above announced the full length, so after half of it the client keeps waiting
        // for the rest.
        sendAll(fd, reply.body.substr(0, reply.body.size() / 2));
        return waitForStop();
    }
    if (reply.repeat) {
        for (size_t i = 0; i < reply.repeat && !stopping_; ++i) sendAll(fd, reply.body);
    } else {
        sendAll(fd, reply.body);
    }
    ::shutdown(fd, SHUT_WR);
}

}  // namespace testsupport
