/*
 * Keeps the process-wide transport and callback handler behind one mutex. Outgoing calls fetch the
 * transport from here, while incoming callbacks pass through deliverCallback to the handler.
 */
#include "engine/bridge/HostTransport.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/bridge/InProcessHost.h"

namespace engine {
namespace host {

namespace {
std::mutex& stateMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<HostTransport>& current() {
    static std::shared_ptr<HostTransport> t = std::make_shared<InProcessHost>();
    return t;
}
CallbackHandler& handler() {
    static CallbackHandler h;
    return h;
}
}  // namespace

const char* callShapeName(CallShape shape) {
    switch (shape) {
        case CallShape::Text: return "text";
        case CallShape::TextWithText: return "textWithText";
        case CallShape::Void: return "void";
        case CallShape::WithText: return "withText";
        case CallShape::WithBool: return "withBool";
        case CallShape::WithInts: return "withInts";
        case CallShape::WithTexts: return "withTexts";
    }
    return "?";
}

// The raw pointer does not keep the transport alive. Code that may overlap with setTransport
// should hold the result of transportShared instead.
HostTransport* transport() { return transportShared().get(); }

std::shared_ptr<HostTransport> transportShared() {
    std::lock_guard<std::mutex> lock(stateMutex());
    return current();
}

void setTransport(std::shared_ptr<HostTransport> t) {
    std::lock_guard<std::mutex> lock(stateMutex());
    // The old transport may be destroyed here with the lock held, so its destructor must not call
    // the functions that take this mutex.
    current() = t ? std::move(t) : std::make_shared<InProcessHost>();
}

void setCallbackHandler(CallbackHandler h) {
    std::lock_guard<std::mutex> lock(stateMutex());
    handler() = std::move(h);
}

void deliverCallback(int code, const std::string& s1, const std::string& s2, const std::string& s3,
                     const std::string& s4, const std::string& s5) {
    // The handler is copied and run after the lock is released, so it may itself replace the
    // handler or fetch the transport without deadlocking.
    CallbackHandler h;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        h = handler();
    }
    if (!h) {
        logAt(LogLevel::Warning, "host", "host callback %d dropped: no handler", code);
        return;
    }
    h(code, s1, s2, s3, s4, s5);
}

const char* hostClassPath() { return GAME_HOST_CLASS; }

}  // namespace host
}  // namespace engine
