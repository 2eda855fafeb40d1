// Entry hook of the load-hook test library: reports to the host class and echoes every host
// callback back through the installed transport.
#include <string>

#include "engine/app/NativeEntry.h"
#include "engine/bridge/HostTransport.h"

namespace engine {

void nativeEntry() {
    host::transport()->call("entered");
    host::setCallbackHandler([](int code, const std::string& s1, const std::string& s2, const std::string& s3,
                                const std::string& s4, const std::string& s5) {
        host::transport()->callWithText("echoCallback",
                                        std::to_string(code) + "|" + s1 + "|" + s2 + "|" + s3 + "|" + s4 + "|" + s5);
    });
}

}  // namespace engine
