// Host transport over JNI: static methods of the host class, called on the calling thread's
// JNI environment (attached on first use and detached when the thread ends).
#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <string>

#include "engine/bridge/HostTransport.h"

namespace engine {
namespace host {

class JniTransport : public HostTransport {
public:
    // Keeps its own global reference to `hostClass`.
    JniTransport(JavaVM* vm, JNIEnv* env, jclass hostClass);
    ~JniTransport() override;
    JniTransport(const JniTransport&) = delete;
    JniTransport& operator=(const JniTransport&) = delete;

    std::string callText(const std::string& method, bool* reached = nullptr) override;
    std::string callTextWithText(const std::string& method, const std::string& a, bool* reached = nullptr) override;
    void call(const std::string& method, bool* reached = nullptr) override;
    void callWithText(const std::string& method, const std::string& a, bool* reached = nullptr) override;
    void callWithBool(const std::string& method, bool b, bool* reached = nullptr) override;
    void callWithInts(const std::string& method, int a, int b, bool* reached = nullptr) override;
    void callWithTexts(const std::string& method, const std::string& a, const std::string& b, const std::string& c,
                       bool* reached = nullptr) override;

private:
    JNIEnv* environment();
    jmethodID method(JNIEnv* env, const std::string& name, const char* signature);
    // Clears and logs a pending exception; true when there was one.
    bool clearException(JNIEnv* env, const std::string& name);

    JavaVM* vm_;
    jclass class_;
    std::mutex mutex_;
    std::map<std::string, jmethodID> methods_;  // name + signature; null for a method the class lacks
};

// Java string <-> UTF-8 text through UTF-16, never the modified-UTF-8 calls.
jstring newJavaString(JNIEnv* env, const std::string& text);
std::string fromJavaString(JNIEnv* env, jstring text);  // null gives ""

// Looks up `classPath` with `env`, registers the host's native callback on it and installs a
// JniTransport. On failure clears the exception, logs, leaves the current transport and returns false.
bool installJniHost(JavaVM* vm, JNIEnv* env, const char* classPath = hostClassPath());

}  // namespace host
}  // namespace engine
