// One mail entry delivered by the host.
#pragma once

#include <string>

struct StructMail {
    std::string senderId;
    std::string senderName;
    std::string message;
    std::string kind;  // friend-request kind ("send_live_to_friend", ...)
    std::string requestId;
};
