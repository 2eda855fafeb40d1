// How the game calls static methods of the host class, in the seven call shapes the host offers.
// Every call reports through `reached` whether the host actually ran the method (false for a
// missing method or a thrown exception); text results are then "".
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
namespace host {

enum class CallShape { Text, TextWithText, Void, WithText, WithBool, WithInts, WithTexts };
const char* callShapeName(CallShape shape);

class HostTransport {
public:
    virtual ~HostTransport() = default;
    virtual std::string callText(const std::string& method, bool* reached = nullptr) = 0;
    virtual std::string callTextWithText(const std::string& method, const std::string& a, bool* reached = nullptr) = 0;
    virtual void call(const std::string& method, bool* reached = nullptr) = 0;
    virtual void callWithText(const std::string& method, const std::string& a, bool* reached = nullptr) = 0;
    virtual void callWithBool(const std::string& method, bool b, bool* reached = nullptr) = 0;
    virtual void callWithInts(const std::string& method, int a, int b, bool* reached = nullptr) = 0;
    virtual void callWithTexts(const std::string& method, const std::string& a, const std::string& b,
                               const std::string& c, bool* reached = nullptr) = 0;
};

// The transport in use; never null. At start an in-process stand-in with no answers.
HostTransport* transport();
std::shared_ptr<HostTransport> transportShared();
// Installs `t`; null puts a fresh answerless stand-in back.
void setTransport(std::shared_ptr<HostTransport> t);

// The host's one callback into the game: a code and five texts. May run on any thread.
using CallbackHandler = std::function<void(int code, const std::string& s1, const std::string& s2,
                                           const std::string& s3, const std::string& s4, const std::string& s5)>;
void setCallbackHandler(CallbackHandler handler);
// Calls the installed handler on the calling thread; without one the call is dropped and logged.
void deliverCallback(int code, const std::string& s1, const std::string& s2, const std::string& s3,
                     const std::string& s4, const std::string& s5);

// The class path whose static methods are served (slash separated, as the JVM names classes).
const char* hostClassPath();

}  // namespace host
}  // namespace engine
