// The JNI host transport against an embedded JVM holding the test host class.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/app/NativeEntry.h"
#include "engine/base/Log.h"
#include "engine/bridge/JniTransport.h"

namespace engine {
// An empty entry hook: the fixture installs the transport itself, so nothing has to happen here.
void nativeEntry() {}
}  // namespace engine

namespace engine {
namespace host {
namespace {

JavaVM* gVm = nullptr;
// A JNIEnv is valid only on its own thread. This one belongs to the thread that created the VM,
// which also runs the test bodies, so a test that starts a thread has to ask gVm for that thread's
// state.
JNIEnv* gEnv = nullptr;

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Static, so the buffer that options[0] points into outlives this method.
        static std::string classpath = std::string("-Djava.class.path=") + JNI_TEST_CLASSPATH;
        // Checked mode turns JNI misuse (calls with an exception pending, bad references) into errors.
        JavaVMOption options[3];
        options[0].optionString = const_cast<char*>(classpath.c_str());
        options[1].optionString = const_cast<char*>("-Xrs");
        options[2].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = 3;
        args.options = options;
        // An option the VM does not know makes its creation fail instead of being dropped
        // silently, so the tests cannot run without checked mode unnoticed.
        args.ignoreUnrecognized = JNI_FALSE;
        ASSERT_EQ(JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&gEnv), &args), JNI_OK);
    }
    // The JVM is left to the process's end: destroying it is not supported for re-creation anyway.
};

class JniTransportTest : public ::testing::Test {
protected:
    // Every test installs the transport afresh because TearDown removes it. The cast proves that
    // the JNI transport is the one in place, not merely that some transport exists.
    void SetUp() override {
        ASSERT_NE(gEnv, nullptr);
        ASSERT_TRUE(installJniHost(gVm, gEnv));
        t = transport();
        ASSERT_NE(dynamic_cast<JniTransport*>(t), nullptr);
    }
    // The handler has to go before the next test: the one set in the callback test captures that
    // test's locals by reference, and they are gone by now.
    void TearDown() override {
        EXPECT_FALSE(gEnv->ExceptionCheck());
        setCallbackHandler(nullptr);
        setTransport(nullptr);
    }
    std::string lastCall() { return t->callText("lastCall"); }
    HostTransport* t = nullptr;
};

TEST_F(JniTransportTest, EveryShapeRoundTrips) {
    bool reached = false;
    EXPECT_EQ(t->callText("greeting", &reached), "from java Zoë 😀");
    EXPECT_TRUE(reached);
    EXPECT_EQ(t->callTextWithText("echo", "héllo", &reached), "<héllo>");
    EXPECT_TRUE(reached);

    // These calls return nothing, so the host's own note of its last call proves that the
    // arguments arrived. For example, takeTexts with "x", "" and "ü" leaves "texts x||ü", which
    // shows the empty middle text kept its place.
    struct Case { const char* what; std::function<void(bool*)> call; const char* last; };
    const Case cases[] = {
        {"void", [&](bool* r) { t->call("ping", r); }, "ping 1"},
        {"text", [&](bool* r) { t->callWithText("takeText", "a b", r); }, "text a b"},
        {"bool", [&](bool* r) { t->callWithBool("takeBool", true, r); }, "bool true"},
        {"bool false", [&](bool* r) { t->callWithBool("takeBool", false, r); }, "bool false"},
        {"ints", [&](bool* r) { t->callWithInts("takeInts", -5, 2147483647, r); }, "ints -5 2147483647"},
        {"texts", [&](bool* r) { t->callWithTexts("takeTexts", "x", "", "ü", r); }, "texts x||ü"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so a true left by the row before cannot hide a call that never
        // arrived.
        reached = false;
        c.call(&reached);
        EXPECT_TRUE(reached) << c.what;
        EXPECT_EQ(lastCall(), c.last) << c.what;
    }
    // A null string from the host is an empty text that did reach it.
    EXPECT_EQ(t->callText("nothing", &reached), "");
    EXPECT_TRUE(reached);
}

// A method is looked up by name and signature together: "echo" exists, but not without an
// argument, so asking for it that way is a miss just like an unknown name.
TEST_F(JniTransportTest, MissingMethodsAndWrongShapesMakeNoCall) {
    testing::LogCapture capture;
    struct Case { const char* what; std::function<std::string(bool*)> call; };
    const Case cases[] = {
        {"unknown text", [&](bool* r) { return t->callText("isNetworked", r); }},
        {"echo without its argument", [&](bool* r) { return t->callText("echo", r); }},
        {"ping with a text", [&](bool* r) { t->callWithText("ping", "x", r); return std::string(); }},
        {"ints as bool", [&](bool* r) { t->callWithBool("takeInts", true, r); return std::string(); }},
    };
    t->call("ping");
    // Baseline for the check after the loops: had one of the mismatched calls run a Java method
    // that notes itself, lastCall would no longer match the ping.
    const std::string before = lastCall();
    for (int round = 0; round < 2; ++round)  // the second round is served from the cache of misses
        for (const Case& c : cases) {
            // Starts true, so the check below passes only if the transport itself writes false on
            // a miss.
            bool reached = true;
            EXPECT_EQ(c.call(&reached), "") << c.what;
            EXPECT_FALSE(reached) << c.what;
            EXPECT_FALSE(gEnv->ExceptionCheck()) << c.what;
        }
    EXPECT_EQ(lastCall(), before);
    // The method is asked for once in each of two rounds but logged once: a cached miss stays
    // quiet.
    EXPECT_EQ(capture.count("host method isNetworked()Ljava/lang/String; missing"), 1);
}

// With an exception pending, most JNI calls are not allowed, so the transport has to clear it
// before returning. The final echo shows that the next call works normally after two throws.
TEST_F(JniTransportTest, ThrowingMethodGivesEmptyTextAndClearsTheException) {
    bool reached = true;
    EXPECT_EQ(t->callText("thrower", &reached), "");
    EXPECT_FALSE(reached);
    EXPECT_FALSE(gEnv->ExceptionCheck());
    t->callWithText("throwVoid", "x", &reached);
    EXPECT_FALSE(reached);
    EXPECT_FALSE(gEnv->ExceptionCheck());
    EXPECT_EQ(t->callTextWithText("echo", "after", &reached), "<after>");
    EXPECT_TRUE(reached);
}

TEST_F(JniTransportTest, CharactersOutsideTheBasicPlaneSurviveBothWays) {
    // The face, the thumb and its skin tone lie above U+FFFF and take two UTF-16 units each; the
    // other eight characters take one, so 8 + 6 = 14. JNI's own modified UTF-8 encodes such
    // characters differently from the standard UTF-8 used here.
    const std::string text = "Zoë 😀 日本 👍🏽";
    EXPECT_EQ(t->callTextWithText("echo", text), "<" + text + ">");
    // Java sees real surrogate pairs: 14 UTF-16 units for 11 code points.
    EXPECT_EQ(t->callTextWithText("describe", text), "14:11");
    // Malformed input arrives as U+FFFD rather than breaking the call.
    EXPECT_EQ(t->callTextWithText("echo", "a\xFF"), "<a\xEF\xBF\xBD>");
}

TEST_F(JniTransportTest, CallFromAThreadTheVmDidNotStart) {
    std::string got;
    jint before = 0, during = 0;
    std::thread([&] {
        JNIEnv* env = nullptr;
        before = gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        got = t->callTextWithText("echo", "thread");
        // Asked again after the call: the transport attached the thread to make it and left it
        // attached afterwards.
        during = gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    }).join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(during, JNI_OK);
    EXPECT_EQ(got, "<thread>");
}

TEST_F(JniTransportTest, JavaThreadCallbackWithNullReachesHandler) {
    std::vector<std::string> got;
    std::thread::id thread;
    setCallbackHandler([&](int code, const std::string& s1, const std::string& s2, const std::string& s3,
                           const std::string& s4, const std::string& s5) {
        got = {std::to_string(code), s1, s2, s3, s4, s5};
        thread = std::this_thread::get_id();
    });
    bool reached = false;
    // The handler fills the locals on a Java thread without a lock, so the checks below rely on
    // this call returning only after that thread's callback has finished.
    t->callWithText("callBackFromThread", "fb-1", &reached);
    EXPECT_TRUE(reached);
    EXPECT_EQ(got, (std::vector<std::string>{"7", "fb-1", "", "Zoë 😀", "", "e"}));
    EXPECT_NE(thread, std::this_thread::get_id());
}

// The decoy shares the simple name HostBridge but sits in another package. Its probe answers
// "unlinked" because its native method was not bound, so registration goes by the full class path.
TEST_F(JniTransportTest, OnlyTheConfiguredClassIsRegistered) {
    jclass decoy = gEnv->FindClass("decoy/HostBridge");
    ASSERT_NE(decoy, nullptr);
    jmethodID probe = gEnv->GetStaticMethodID(decoy, "tryNative", "()Ljava/lang/String;");
    ASSERT_NE(probe, nullptr);
    auto result = static_cast<jstring>(gEnv->CallStaticObjectMethod(decoy, probe));
    ASSERT_FALSE(gEnv->ExceptionCheck());
    EXPECT_EQ(fromJavaString(gEnv, result), "unlinked");
    // This thread never returns into Java, which is when local references are normally released,
    // so they are dropped by hand.
    gEnv->DeleteLocalRef(result);
    gEnv->DeleteLocalRef(decoy);
    EXPECT_STREQ(hostClassPath(), GAME_HOST_CLASS);
}

TEST_F(JniTransportTest, MissingClassLeavesTheCurrentTransport) {
    testing::LogCapture capture;
    EXPECT_FALSE(installJniHost(gVm, gEnv, "no/such/HostBridge"));
    // A failed class lookup leaves a Java exception pending, and the failed install must have
    // cleared it.
    EXPECT_FALSE(gEnv->ExceptionCheck());
    EXPECT_EQ(transport(), t);
    EXPECT_TRUE(capture.contains("host class no/such/HostBridge not found; host calls stay in-process"));
}

}  // namespace
}  // namespace host
}  // namespace engine

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new engine::host::JvmEnvironment);
    // The environment's SetUp runs in here ahead of the first test, so the VM exists before a
    // fixture needs it.
    return RUN_ALL_TESTS();
}
