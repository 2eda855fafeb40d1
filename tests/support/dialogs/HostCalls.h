// The calls the host stand-in received for one of its methods, in the order they came.
#pragma once

#include <string>
#include <vector>

#include "engine/bridge/InProcessHost.h"

class GameHostStandIn;

namespace testsupport {

std::vector<engine::host::HostCall> hostCallsTo(GameHostStandIn& host, const std::string& method);

}  // namespace testsupport
