/*
 * Hands calls by method name to the engine's host transport, passing the arguments and the
 * `reached` pointer on unchanged. Nothing is cached or checked here, and the transport is looked
 * up afresh on each call. A caller that must tell a missing method from an empty answer has to
 * pass `reached`.
 */
#include "state/WHelperAndroid.h"

#include "engine/bridge/HostTransport.h"

WHelperAndroid* WHelperAndroid::getInstance() {
    // Built on the first call; C++ guarantees that concurrent first calls construct it just once.
    // It has no fields, so callers share no state through it.
    static WHelperAndroid instance;
    return &instance;
}

std::string WHelperAndroid::callStringMethod(const std::string& method, bool* reached) {
    return engine::host::transport()->callText(method, reached);
}

std::string WHelperAndroid::callStringMethodWithString(const std::string& method, const std::string& a,
                                                       bool* reached) {
    return engine::host::transport()->callTextWithText(method, a, reached);
}

void WHelperAndroid::callVoidMethod(const std::string& method, bool* reached) {
    engine::host::transport()->call(method, reached);
}

void WHelperAndroid::callVoidMethodWithString(const std::string& method, const std::string& a, bool* reached) {
    engine::host::transport()->callWithText(method, a, reached);
}

void WHelperAndroid::callVoidMethodWithBool(const std::string& method, bool b, bool* reached) {
    engine::host::transport()->callWithBool(method, b, reached);
}

void WHelperAndroid::callVoidMethodWithInts(const std::string& method, int a, int b, bool* reached) {
    engine::host::transport()->callWithInts(method, a, b, reached);
}

void WHelperAndroid::callVoidMethodWithStrings(const std::string& method, const std::string& a,
                                               const std::string& b, const std::string& c, bool* reached) {
    engine::host::transport()->callWithTexts(method, a, b, c, reached);
}
