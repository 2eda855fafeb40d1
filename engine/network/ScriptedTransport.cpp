/*
 * Answers transfers from a list of rules. Starting one logs its URL, copies the first matching
 * rule and marks the id as active; a countdown then re-posts itself to the GL thread until the
 * rule's frames are used up, and builds the result. The set of active ids carries cancellation:
 * cancel and shutdown only remove ids, and a countdown that finds its id gone ends without calling
 * back. One mutex guards the rules, the URL log and the ids.
 */
#include "engine/network/ScriptedTransport.h"

#include "engine/core/Scheduler.h"

namespace engine {
namespace network {

void ScriptedTransport::reply(const std::string& url, int status, const std::string& body, int frames, bool prefix) {
    Rule r;
    r.url = url;
    r.prefix = prefix;
    r.status = status;
    r.body = body;
    r.frames = frames;
    addRule(std::move(r));
}

void ScriptedTransport::fail(const std::string& url, int errorCode, int internalCode, const std::string& errorText,
                             int frames, bool prefix) {
    Rule r;
    r.url = url;
    r.prefix = prefix;
    r.kind = Rule::Kind::Fail;
    r.errorCode = errorCode;
    r.internalCode = internalCode;
    r.errorText = errorText;
    r.frames = frames;
    addRule(std::move(r));
}

void ScriptedTransport::hang(const std::string& url, bool prefix) {
    Rule r;
    r.url = url;
    r.prefix = prefix;
    r.kind = Rule::Kind::Hang;
    addRule(std::move(r));
}

void ScriptedTransport::addRule(Rule rule) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_.push_back(std::move(rule));
}

void ScriptedTransport::clearRules() {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_.clear();
}

std::vector<std::string> ScriptedTransport::requestedUrls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return urls_;
}

void ScriptedTransport::clearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    urls_.clear();
}

// The caller holds mutex_, and must finish with the returned pointer before releasing it: it
// points into rules_, which addRule and clearRules change. The earliest match wins, so a broad
// prefix rule hides narrower ones added after it, and an empty prefix matches every URL.
const ScriptedTransport::Rule* ScriptedTransport::match(const std::string& url) const {
    for (const Rule& r : rules_)
        if (r.prefix ? url.compare(0, r.url.size(), r.url) == 0 : url == r.url) return &r;
    return nullptr;
}

bool ScriptedTransport::live(std::uint64_t id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return active_.count(id) > 0;
}

void ScriptedTransport::start(const TransferRequest& request, TransferDone done) {
    Rule rule;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        urls_.push_back(request.url);
        const Rule* found = match(request.url);
        if (found) {
            // Copied under the lock, so later changes to the rules don't affect a transfer already
            // started.
            rule = *found;
        } else {
            rule.kind = Rule::Kind::Fail;
            rule.errorCode = ERROR_HTTP;
            rule.internalCode = 404;
            rule.errorText = "no scripted answer";
        }
        // A hanging transfer leaves only its URL in the log: its id never becomes active and its
        // callback is dropped, so cancelling it changes nothing.
        if (rule.kind == Rule::Kind::Hang) return;
        active_.insert(request.id);
    }
    // The downloader posts the result to the GL thread, which takes one more frame; the count
    // covers the frames before that.
    countDown(request.id, rule.frames - 1, request, std::move(rule), std::move(done));
}

// Each call uses up one frame or finishes the transfer. With frames = 3 it starts at 2, posts
// itself twice and then calls back; with frames = 1 it starts at 0 and calls back inside start
// itself.
void ScriptedTransport::countDown(std::uint64_t id, int framesLeft, TransferRequest request, Rule rule,
                                  TransferDone done) {
    // Checked at each step, so a cancel between two frames ends the countdown at the next one.
    if (!live(id)) return;
    if (framesLeft > 0) {
        // The posted step must not keep the transport alive; if it is destroyed first, the step
        // does nothing and the callback never runs.
        std::weak_ptr<ScriptedTransport> self = weak_from_this();
        Scheduler::getMain()->postToGLThread([self, id, framesLeft, request, rule, done]() {
            if (auto transport = self.lock()) transport->countDown(id, framesLeft - 1, request, rule, done);
        });
        return;
    }
    {
        // The lock covers only the removal. It must be released before done runs, because done may
        // start or cancel a transfer here and the mutex is not recursive.
        std::lock_guard<std::mutex> lock(mutex_);
        active_.erase(id);
    }
    TransferResult result;
    if (rule.kind == Rule::Kind::Fail) {
        result.errorCode = rule.errorCode;
        result.internalCode = rule.internalCode;
        result.errorText = rule.errorText;
    } else if (rule.status < 200 || rule.status > 299) {
        result.errorCode = ERROR_HTTP;
        result.internalCode = rule.status;
        result.errorText = "HTTP status " + std::to_string(rule.status);
    } else if (rule.body.size() > request.maxBytes) {
        // A body of exactly maxBytes still passes; internalCode stays 0 for this error.
        result.errorCode = ERROR_TOO_LARGE;
        result.errorText = "body over " + std::to_string(request.maxBytes) + " bytes";
    } else {
        std::vector<unsigned char> body(rule.body.begin(), rule.body.end());
        if (request.toFile) {
            result.ok = writeThroughTemporary(request.storagePath, body, result.errorText);
            if (!result.ok) result.errorCode = ERROR_FILE;
        } else {
            result.ok = true;
            result.body = std::move(body);
        }
    }
    done(std::move(result));
}

void ScriptedTransport::cancel(std::uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    active_.erase(id);
}

// Rules and the URL log survive; only the running countdowns are dropped.
void ScriptedTransport::shutdown() {
    std::lock_guard<std::mutex> lock(mutex_);
    active_.clear();
}

}  // namespace network
}  // namespace engine
