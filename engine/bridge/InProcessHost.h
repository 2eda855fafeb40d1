// Host stand-in that lives in the process: fixed or scripted answers per method, a log of every
// call, and callback delivery from any thread. Unit tests and the desktop host use it.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/HostTransport.h"

namespace engine {
namespace host {

struct HostCall {
    std::string method;
    CallShape shape;
    std::vector<std::string> args;  // as text: bools "true"/"false", ints "%d"
    std::thread::id thread;
    long long frame = 0;  // the director's frame number at the call
};

class InProcessHost : public HostTransport {
public:
    using Script = std::function<std::string(const std::vector<std::string>& args)>;

    // A fixed text answer (also makes a void method "present").
    void answer(const std::string& method, const std::string& text);
    // A scripted reply; it runs on the calling thread and may deliver callbacks.
    void on(const std::string& method, Script script);
    // Forgets the behaviour of `method`: it is missing again.
    void forget(const std::string& method);

    std::vector<HostCall> calls() const;
    void clearCalls();

    void deliverCallback(int code, const std::string& s1 = "", const std::string& s2 = "", const std::string& s3 = "",
                         const std::string& s4 = "", const std::string& s5 = "");

    std::string callText(const std::string& method, bool* reached = nullptr) override;
    std::string callTextWithText(const std::string& method, const std::string& a, bool* reached = nullptr) override;
    void call(const std::string& method, bool* reached = nullptr) override;
    void callWithText(const std::string& method, const std::string& a, bool* reached = nullptr) override;
    void callWithBool(const std::string& method, bool b, bool* reached = nullptr) override;
    void callWithInts(const std::string& method, int a, int b, bool* reached = nullptr) override;
    void callWithTexts(const std::string& method, const std::string& a, const std::string& b, const std::string& c,
                       bool* reached = nullptr) override;

private:
    std::string dispatch(const std::string& method, CallShape shape, std::vector<std::string> args, bool* reached);

    mutable std::mutex mutex_;
    std::map<std::string, Script> behaviour_;
    std::vector<HostCall> calls_;
};

}  // namespace host
}  // namespace engine
