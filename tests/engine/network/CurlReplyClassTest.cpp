// Which class of failure a reply that is not HTTP gets: a transfer failure with libcurl's own
// text, never the class kept for schemes the downloader does not fetch.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "engine/network/CurlTransport.h"

namespace engine {
namespace network {
namespace {

// Answers every connection on 127.0.0.1 with the same bytes, sent as they are once the request
// head has arrived, then closes it.
class CannedReplyServer {
public:
    // The address is zeroed, so bind() gets port 0 and the kernel picks a free one, which
    // getsockname() then reads back for url(). The chain stops at the first call that fails, and
    // without a listener no thread is started.
    explicit CannedReplyServer(std::string reply) : reply_(std::move(reply)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const bool listening = listener_ >= 0 &&
                               ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                               ::listen(listener_, 8) == 0 &&
                               ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        EXPECT_TRUE(listening) << "cannot listen on 127.0.0.1";
        port_ = ntohs(address.sin_port);
        if (listening) thread_ = std::thread([this] { serve(); });
    }
    // The order matters: the flag ends serve(), the join waits for it, and only then is the
    // listener closed, so the thread does not poll a descriptor that is already gone.
    ~CannedReplyServer() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) ::close(listener_);
    }
    CannedReplyServer(const CannedReplyServer&) = delete;
    CannedReplyServer& operator=(const CannedReplyServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }

private:
    void serve() {
        while (!stopping_) {
            pollfd listening{listener_, POLLIN, 0};
            // The 50 ms limit lets the loop look at stopping_ again even when nobody connects.
            if (::poll(&listening, 1, 50) <= 0) continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::string head;
            char buffer[4096];
            // The head of a GET on loopback comes at once; a peer that sends none is left after 5 s.
            pollfd peer{fd, POLLIN, 0};
            // The search runs over everything gathered so far, so a blank line split between two
            // reads is still found. The size limit ends the loop for a head that has no end.
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && ::poll(&peer, 1, 5000) > 0) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                head.append(buffer, static_cast<size_t>(n));
            }
            // MSG_NOSIGNAL turns a write to a connection the client has already dropped into an
            // error result; otherwise SIGPIPE could end the whole test program.
            [[maybe_unused]] const ssize_t sent = ::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        }
    }

    std::string reply_;
    int listener_ = -1;
    unsigned short port_ = 0;
    // Written by the destructor's thread and read by serve(), hence atomic.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

TransferResult fetch(CurlTransport& transport, const std::string& url) {
    TransferRequest rq;
    rq.id = 1;
    rq.url = url;
    // A std::promise cannot be copied, so sharing it keeps the callback copyable. It also keeps
    // the promise alive for a result that comes after the 20 s wait has given up.
    auto promise = std::make_shared<std::promise<TransferResult>>();
    auto future = promise->get_future();
    transport.start(rq, [promise](TransferResult r) { promise->set_value(std::move(r)); });
    if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "no result for " << url;
        return {};
    }
    return future.get();
}

// Both tests use this text: malformed replies must not carry it, refused schemes must carry
// exactly it.
const char* const kRefusedText = "only http and https are fetched";

TEST(CurlReplyClass, RepliesThatAreNotHttpAreTransferFailuresWithLibcurlsText) {
    struct Case {
        const char* label;
        std::string reply;
    };
    // The binary reply is built with an explicit length of 8, because its first byte is NUL and a
    // plain C string would end there as empty.
    const Case cases[] = {
        {"another protocol's greeting", "SSH-2.0-OpenSSH_9.2\r\n"},
        {"bytes that are no text", std::string("\x00\x01\x02\xff\r\n\r\n", 8)},
        {"a status that is not a number", "HTTP/1.1 abc OK\r\nContent-Length: 0\r\n\r\n"},
        {"an unknown HTTP version", "HTTP/9.9 200 OK\r\nContent-Length: 0\r\n\r\n"},
        {"a status out of range", "HTTP/1.1 99999 Odd\r\nContent-Length: 0\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CannedReplyServer server(c.reply);
        CurlTransport transport;
        const TransferResult r = fetch(transport, server.url());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorCode, ERROR_NETWORK);
        // The code comes from libcurl, where 0 means success, so a failure with 0 would have lost
        // its cause.
        EXPECT_NE(r.internalCode, 0);
        EXPECT_FALSE(r.errorText.empty());
        EXPECT_NE(r.errorText, kRefusedText);
        // The transport stops before the server leaves scope, so no transfer is open while the
        // server's thread is being joined.
        transport.shutdown();
    }
}

TEST(CurlReplyClass, SchemesThatAreNotFetchedStayRefusedAlsoAfterARedirect) {
    // The first URL is plain http and is refused only once the redirect names a file: target. The
    // other two are refused for their own scheme; they point at port 1 rather than at the test
    // server, so an attempted connection would not end in this error and text.
    CannedReplyServer redirect("HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n");
    const std::string urls[] = {redirect.url(), "ftp://127.0.0.1:1/x", "gopher://127.0.0.1:1/x"};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        CurlTransport transport;
        const TransferResult r = fetch(transport, url);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorCode, ERROR_REFUSED);
        EXPECT_EQ(r.errorText, kRefusedText);
        transport.shutdown();
    }
}

}  // namespace
}  // namespace network
}  // namespace engine
