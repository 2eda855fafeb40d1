// Records the fake game server keeps and the switches tests use to make it misbehave.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/fake-server/QueryString.h"

namespace fakeserver {

enum class RequestType {
    Inapp,
    NewGame,
    Leader,
    SendScore,
    Information,
    Poke,
    LeaderboardMyFriend,
    Avatar,
    Sending,
    Unknown,
};
constexpr int kRequestTypeCount = static_cast<int>(RequestType::Unknown) + 1;

// "request_inapp" and so on; "" for Unknown.
const char* requestTypeName(RequestType type);
RequestType requestTypeFromName(const std::string& name);

enum class Failure {
    None,
    Status500,        // HTTP 500 with an empty body
    CloseConnection,  // the connection is closed without a byte of reply
};

// Per request type. Every switch stays until it is changed.
struct Switches {
    Failure failure = Failure::None;
    bool hold = false;        // the reply waits until the test releases it
    bool notJson = false;     // a body that is not JSON (for avatars: not a picture)
    bool wrongTypes = false;  // the data members carry values of another JSON type
    std::optional<std::string> body;  // answered as it is instead of the computed reply
};

struct Offer {
    std::string productCode;
    int coinGift = 0;
    double moneyCode = 0.99;
    std::string imageShow;
    double timeRemain = 0;  // milliseconds
    std::string messagePurchaseSuccess;
    std::string moreGiftContent;
};

struct NewGame {
    std::string name;
    std::string content;
    std::string link;
    std::string image;
};

struct Player {
    std::string name;
    long long bean = 0;
    long long gold = 0;
    int unlockedLevel = 1;
    int pokeCredits = 0;
    std::string stars;
};

struct ScoreEntry {
    std::string socialId;
    std::string name;  // decoded from the wire form
    long long score = 0;
    std::string deviceId;
};

struct Poke {
    long long id = 0;
    std::string target;      // who was poked
    std::string sender;      // social id of the sender
    std::string senderName;  // decoded
    std::string pokedTime;
    // When set, sent in "user_poke" in place of "<wire name>|<sender>" (malformed entries).
    std::optional<std::string> entryOverride;
};

struct LoggedRequest {
    std::string target;  // the request target as received, undecoded
    QueryParams params;  // decoded, in the order sent
    RequestType type = RequestType::Unknown;
    int status = 0;  // status answered; 0 when the connection was closed without a reply

    std::string param(const std::string& key) const { return queryValue(params, key); }
    bool has(const std::string& key) const { return queryHas(params, key); }
};

}  // namespace fakeserver
