// A transport that answers from rules instead of the network, for tests of the game and the
// desktop host's offline mode. Rules are tried in order; each matches a URL exactly or by
// prefix and answers {status, body} after some frames, fails with an error, or never answers.
// File transfers write the body through ".tmp" and a rename, as the real transport does; a URL
// that no rule matches fails as HTTP 404.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/network/Transfer.h"

namespace engine {
namespace network {

// Hold it in a shared_ptr (setTransport does): pending answers keep only a weak reference.
class ScriptedTransport : public Transport, public std::enable_shared_from_this<ScriptedTransport> {
public:
    struct Rule {
        std::string url;
        bool prefix = false;
        enum class Kind { Reply, Fail, Hang } kind = Kind::Reply;
        int status = 200;
        std::string body;
        int frames = 1;  // the reply is delivered in the frame this many steps after the start
        int errorCode = ERROR_NETWORK;
        int internalCode = 0;
        std::string errorText;
    };

    // Adds a rule after the existing ones.
    void reply(const std::string& url, int status, const std::string& body, int frames = 1, bool prefix = false);
    void fail(const std::string& url, int errorCode, int internalCode, const std::string& errorText, int frames = 1,
              bool prefix = false);
    void hang(const std::string& url, bool prefix = false);
    void addRule(Rule rule);
    void clearRules();

    // Every URL asked for, in order (refused addresses never reach a transport).
    std::vector<std::string> requestedUrls() const;
    void clearRequests();

    void start(const TransferRequest& request, TransferDone done) override;
    void cancel(std::uint64_t id) override;
    void shutdown() override;

private:
    const Rule* match(const std::string& url) const;
    void countDown(std::uint64_t id, int framesLeft, TransferRequest request, Rule rule, TransferDone done);
    bool live(std::uint64_t id) const;

    mutable std::mutex mutex_;
    std::vector<Rule> rules_;
    std::vector<std::string> urls_;
    std::set<std::uint64_t> active_;
};

}  // namespace network
}  // namespace engine
