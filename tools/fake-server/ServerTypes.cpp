/*
 * Maps request types to their wire names and back through one table indexed by the enum value.
 */
#include "tools/fake-server/ServerTypes.h"

namespace fakeserver {

namespace {

// Must keep the order of RequestType. A missing entry would leave a null pointer, which the
// comparison in requestTypeFromName must not meet.
const char* const kNames[kRequestTypeCount] = {
    "request_inapp",
    "request_newgame",
    "request_leader",
    "request_sendscore",
    "request_information",
    "request_poke",
    "request_leaderboard_myfriend",
    "request_avatar",
    "request_sending",
    "",
};

}  // namespace

const char* requestTypeName(RequestType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kRequestTypeCount ? kNames[i] : "";
}

RequestType requestTypeFromName(const std::string& name) {
    for (int i = 0; i + 1 < kRequestTypeCount; ++i) {
        if (name == kNames[i]) return static_cast<RequestType>(i);
    }
    return RequestType::Unknown;
}

}  // namespace fakeserver
