/*
 * Answers host calls from a table of scripts keyed by method name. The call overrides turn their
 * arguments into text and meet in dispatch, which logs the call, looks up the script and runs it.
 * One mutex guards the table and the log, but is not held while a script runs.
 */
#include "engine/bridge/InProcessHost.h"

#include "engine/core/FrameCounter.h"

namespace engine {
namespace host {

void InProcessHost::answer(const std::string& method, const std::string& text) {
    on(method, [text](const std::vector<std::string>&) { return text; });
}

// Replaces any earlier script for the same method.
void InProcessHost::on(const std::string& method, Script script) {
    std::lock_guard<std::mutex> lock(mutex_);
    behaviour_[method] = std::move(script);
}

void InProcessHost::forget(const std::string& method) {
    std::lock_guard<std::mutex> lock(mutex_);
    behaviour_.erase(method);
}

// Returns a copy, so the caller can walk it while other threads keep adding calls.
std::vector<HostCall> InProcessHost::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

void InProcessHost::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

void InProcessHost::deliverCallback(int code, const std::string& s1, const std::string& s2, const std::string& s3,
                                    const std::string& s4, const std::string& s5) {
    // The host:: qualifier is needed: without it the name would find this member and recurse
    // forever.
    host::deliverCallback(code, s1, s2, s3, s4, s5);
}

// Scripts are found by name alone; the shape is recorded but not checked against anything.
std::string InProcessHost::dispatch(const std::string& method, CallShape shape, std::vector<std::string> args,
                                    bool* reached) {
    Script script;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Logged before the lookup, so calls to missing methods appear too. The arguments are
        // copied because the script still needs them.
        calls_.push_back({method, shape, args, std::this_thread::get_id(), currentFrameNumber()});
        auto it = behaviour_.find(method);
        // Copying the script keeps it valid if forget or on changes the entry while it runs.
        if (it != behaviour_.end()) script = it->second;
    }
    // Presence of a script decides this, so a scripted answer of "" still counts as reached.
    if (reached) *reached = static_cast<bool>(script);
    // Run outside the lock: a script may call the host again or deliver callbacks.
    return script ? script(args) : std::string();
}

std::string InProcessHost::callText(const std::string& method, bool* reached) {
    return dispatch(method, CallShape::Text, {}, reached);
}
std::string InProcessHost::callTextWithText(const std::string& method, const std::string& a, bool* reached) {
    return dispatch(method, CallShape::TextWithText, {a}, reached);
}
void InProcessHost::call(const std::string& method, bool* reached) { dispatch(method, CallShape::Void, {}, reached); }
void InProcessHost::callWithText(const std::string& method, const std::string& a, bool* reached) {
    dispatch(method, CallShape::WithText, {a}, reached);
}
void InProcessHost::callWithBool(const std::string& method, bool b, bool* reached) {
    dispatch(method, CallShape::WithBool, {b ? "true" : "false"}, reached);
}
void InProcessHost::callWithInts(const std::string& method, int a, int b, bool* reached) {
    dispatch(method, CallShape::WithInts, {std::to_string(a), std::to_string(b)}, reached);
}
void InProcessHost::callWithTexts(const std::string& method, const std::string& a, const std::string& b,
                                  const std::string& c, bool* reached) {
    dispatch(method, CallShape::WithTexts, {a, b, c}, reached);
}

}  // namespace host
}  // namespace engine
