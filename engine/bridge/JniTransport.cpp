/*
 * Carries host calls to static Java methods through JNI and routes the Java callback back to the
 * game. installJniHost finds the class, registers the native callback and only then installs the
 * transport. Each call obtains the environment of its own thread, resolves a cached method ID,
 * invokes it and clears any Java exception before reporting success.
 */
#include "engine/bridge/JniTransport.h"

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/bridge/Utf.h"

namespace engine {
namespace host {

namespace {

// JNI descriptors, one per call shape. Name and descriptor must both match the Java method,
// including its return type, or the lookup fails.
constexpr const char* kSigText = "()Ljava/lang/String;";
constexpr const char* kSigTextWithText = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* kSigVoid = "()V";
constexpr const char* kSigWithText = "(Ljava/lang/String;)V";
constexpr const char* kSigWithBool = "(Z)V";
constexpr const char* kSigWithInts = "(II)V";
constexpr const char* kSigWithTexts = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kCallbackSig =
    "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Detaches a thread this transport attached when that thread ends.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
// Its vm is set only when environment() attached the thread itself, so threads that were already
// attached are not detached here.
thread_local AttachedThread attachedThread;

// Deletes a local reference when the call's scope ends.
struct LocalRef {
    // A copy would delete the same reference twice.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    JNIEnv* env;
    jobject ref;
    // On an attached native thread no return to Java frees local references, so without this they
    // would pile up until the thread detaches.
    ~LocalRef() {
        if (ref) env->DeleteLocalRef(ref);
    }
};

// Runs on whichever thread Java calls from, and so does the installed handler. Null Java strings
// arrive as "".
void JNICALL nativeCallback(JNIEnv* env, jclass, jint code, jstring s1, jstring s2, jstring s3, jstring s4,
                            jstring s5) {
    if (!env) return;
    jstring raw[5] = {s1, s2, s3, s4, s5};
    std::string texts[5];
    for (int i = 0; i < 5; ++i) {
        texts[i] = fromJavaString(env, raw[i]);
        // Released before delivery so that the references are not held while the handler runs.
        if (raw[i]) env->DeleteLocalRef(raw[i]);
    }
    deliverCallback(static_cast<int>(code), texts[0], texts[1], texts[2], texts[3], texts[4]);
}

}  // namespace

// Goes through UTF-16 because NewStringUTF expects modified UTF-8, which encodes characters beyond
// U+FFFF differently from standard UTF-8. The caller owns the returned local reference.
jstring newJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string wide = utf8ToUtf16(text);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is UTF-16");
    return env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
}

std::string fromJavaString(JNIEnv* env, jstring text) {
    if (!text) return "";
    // The length counts UTF-16 units, not characters: one character beyond U+FFFF counts as 2.
    const jsize length = env->GetStringLength(text);
    std::u16string wide(static_cast<size_t>(length), u'\0');
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&wide[0]));
    return utf16ToUtf8(wide);
}

// The local class reference is valid only on its own thread and for the current native call, so a
// global one is taken for use from other threads later.
JniTransport::JniTransport(JavaVM* vm, JNIEnv* env, jclass hostClass)
    : vm_(vm), class_(static_cast<jclass>(env->NewGlobalRef(hostClass))) {}

JniTransport::~JniTransport() {
    // Asks the VM directly instead of using environment(), so that destruction never attaches a
    // thread.
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK && env) env->DeleteGlobalRef(class_);
}

// A JNIEnv belongs to one thread, so it is fetched for each call and must not be stored. Null
// means the thread could not be served, and the callers then return with reached still false.
JNIEnv* JniTransport::environment() {
    JNIEnv* env = nullptr;
    const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) return nullptr;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    attachedThread.vm = vm_;
    return env;
}

// Must directly follow the Java call, since most JNI functions may not be used while an exception
// is pending. Returns true when the call threw.
bool JniTransport::clearException(JNIEnv* env, const std::string& name) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    logAt(LogLevel::Warning, "host", "host method %s threw; result ignored", name.c_str());
    return true;
}

jmethodID JniTransport::method(JNIEnv* env, const std::string& name, const char* signature) {
    // The signature is part of the key so that overloads stay apart: "foo" with "()V" is stored as
    // "foo()V".
    const std::string key = name + signature;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = methods_.find(key);
        if (it != methods_.end()) return it->second;
    }
    // The lock is not held during the lookup. Two threads may resolve the same method at once, and
    // both then store the same result.
    jmethodID id = env->GetStaticMethodID(class_, name.c_str(), signature);
    // A failed lookup leaves a Java exception pending, which has to be cleared before further JNI
    // calls.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        id = nullptr;
    }
    if (!id) logAt(LogLevel::Warning, "host", "host method %s%s missing", name.c_str(), signature);
    std::lock_guard<std::mutex> lock(mutex_);
    // A null ID is cached as well, so later calls to a missing method fail without another lookup
    // or warning. The IDs stay valid because the global reference keeps the class loaded.
    methods_[key] = id;
    return id;
}

std::string JniTransport::callText(const std::string& name, bool* reached) {
    // Cleared first so that every early return reports failure.
    if (reached) *reached = false;
    JNIEnv* env = environment();
    if (!env) return "";
    jmethodID id = method(env, name, kSigText);
    if (!id) return "";
    LocalRef result{env, env->CallStaticObjectMethod(class_, id)};
    if (clearException(env, name)) return "";
    // Set once the method has returned normally; a null Java result therefore counts as reached
    // and reads as "".
    if (reached) *reached = true;
    return fromJavaString(env, static_cast<jstring>(result.ref));
}

std::string JniTransport::callTextWithText(const std::string& name, const std::string& a, bool* reached) {
    if (reached) *reached = false;
    JNIEnv* env = environment();
    if (!env) return "";
    jmethodID id = method(env, name, kSigTextWithText);
    if (!id) return "";
    LocalRef arg{env, newJavaString(env, a)};
    LocalRef result{env, env->CallStaticObjectMethod(class_, id, arg.ref)};
    if (clearException(env, name)) return "";
    if (reached) *reached = true;
    return fromJavaString(env, static_cast<jstring>(result.ref));
}

void JniTransport::call(const std::string& name, bool* reached) {
    if (reached) *reached = false;
    JNIEnv* env = environment();
    if (!env) return;
    jmethodID id = method(env, name, kSigVoid);
    if (!id) return;
    env->CallStaticVoidMethod(class_, id);
    // For void methods, reached is the only sign of whether the call succeeded.
    if (!clearException(env, name) && reached) *reached = true;
}

void JniTransport::callWithText(const std::string& name, const std::string& a, bool* reached) {
    if (reached) *reached = false;
    JNIEnv* env = environment();
    if (!env) return;
    jmethodID id = method(env, name, kSigWithText);
    if (!id) return;
    LocalRef arg{env, newJavaString(env, a)};
    env->CallStaticVoidMethod(class_, id, arg.ref);
    if (!clearException(env, name) && reached) *reached = true;
}

void JniTransport::callWithBool(const std::string& name, bool b, bool* reached) {
    if (reached) *reached = false;
    JNIEnv* env = environment();
    if (!env) return;
    jmethodID id = method(env, name, kSigWithBool);
    if (!id) return;
    env->CallStaticVoidMethod(class_, id, static_cast<jboolean>(b ? JNI_TRUE : JNI_FALSE));
    if (!clearException(env, name) && reached) *reached = true;
}

void JniTransport::callWithInts(const std::string& name, int a, int b, bool* reached) {
    if (reached) *reached = false;
    JNIEnv* env = environment();
    if (!env) return;
    jmethodID id = method(env, name, kSigWithInts);
    if (!id) return;
    env->CallStaticVoidMethod(class_, id, static_cast<jint>(a), static_cast<jint>(b));
    if (!clearException(env, name) && reached) *reached = true;
}

void JniTransport::callWithTexts(const std::string& name, const std::string& a, const std::string& b,
                                 const std::string& c, bool* reached) {
    if (reached) *reached = false;
    JNIEnv* env = environment();
    if (!env) return;
    jmethodID id = method(env, name, kSigWithTexts);
    if (!id) return;
    // The three references live until the end of the function, so they outlast the Java call that
    // uses them.
    LocalRef ja{env, newJavaString(env, a)};
    LocalRef jb{env, newJavaString(env, b)};
    LocalRef jc{env, newJavaString(env, c)};
    env->CallStaticVoidMethod(class_, id, ja.ref, jb.ref, jc.ref);
    if (!clearException(env, name) && reached) *reached = true;
}

// Returns false and leaves the current transport in place when an argument is null, the class is
// not found or registration fails.
bool installJniHost(JavaVM* vm, JNIEnv* env, const char* path) {
    if (!vm || !env || !path) return false;
    // FindClass uses the class loader of the calling Java code. On a natively attached thread it
    // falls back to the system loader, which usually cannot see application classes.
    jclass found = env->FindClass(path);
    if (!found || env->ExceptionCheck()) {
        env->ExceptionClear();
        logAt(LogLevel::Error, "host", "host class %s not found; host calls stay in-process", path);
        return false;
    }
    // Frees the local reference on both the failure and success paths; the transport takes its own
    // global reference before then.
    LocalRef classRef{env, found};
    // The Java class must declare a native method with exactly this name and descriptor, or
    // registration fails.
    JNINativeMethod native{const_cast<char*>("callbackRequestClient"), const_cast<char*>(kCallbackSig),
                           reinterpret_cast<void*>(&nativeCallback)};
    if (env->RegisterNatives(found, &native, 1) != JNI_OK || env->ExceptionCheck()) {
        env->ExceptionClear();
        logAt(LogLevel::Error, "host", "cannot register callbackRequestClient on %s", path);
        return false;
    }
    setTransport(std::make_shared<JniTransport>(vm, env, found));
    return true;
}

}  // namespace host
}  // namespace engine
