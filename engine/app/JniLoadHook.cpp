// The library's JNI load hook. Nothing calls it by name, so this file is built as an object
// library and linked whole into the game's shared library (see engine/CMakeLists.txt).
#include <jni.h>

#include "engine/app/NativeEntry.h"
#include "engine/base/Log.h"
#include "engine/bridge/JniTransport.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) {
        engine::logAt(engine::LogLevel::Error, "host", "no JNI environment in the load hook");
    } else {
        engine::host::installJniHost(vm, env);
    }
    engine::runNativeEntryOnce();
    return JNI_VERSION_1_6;
}
