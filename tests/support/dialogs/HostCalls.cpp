#include "support/dialogs/HostCalls.h"

#include "state/GameHostStandIn.h"

namespace testsupport {

// Returns an empty vector when nothing matched.
std::vector<engine::host::HostCall> hostCallsTo(GameHostStandIn& host, const std::string& method) {
    std::vector<engine::host::HostCall> found;
    for (const auto& call : host.host().calls())
        if (call.method == method) found.push_back(call);
    return found;
}

}  // namespace testsupport
