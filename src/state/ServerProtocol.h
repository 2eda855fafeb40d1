// The game server's wire protocol as the client speaks it: the base URL and request prefix,
// the request URLs with every parameter value percent-encoded, the JSON objects sent in
// "content", the name form used on the wire, and the routing of a queued URL to its reply kind.
#pragma once

#include <string>

namespace ServerProtocol {

// The server's base URL, ending in "/?": the build setting unless overridden at run time
// (tests and the desktop host point it at a local server).
const std::string& serverUrl();
void setServerUrl(const std::string& url);
// "key=<request key>&version=4&os=a&".
const std::string& requestParams();
// serverUrl() + requestParams(): every game-server URL starts with it.
std::string requestPrefix();

// Unreserved bytes (A-Z a-z 0-9 - . _ ~) stay; every other byte becomes "%XX" (uppercase hex).
std::string percentEncode(const std::string& value);
// Quote, backslash and control characters escaped for a JSON string member.
std::string jsonEscape(const std::string& text);

// Names travel as Base64 with every "/" replaced by "\"; the reverse decodes a received name.
std::string nameToWire(const std::string& name);
std::string nameFromWire(const std::string& wire);

// {"fb_id":"…","fb_name":"…","score":"…","device_id":"…"}; the wire name is inserted as it is,
// an empty device id becomes "UNKNOW".
std::string scoreObject(const std::string& socialId, const std::string& wireName, int score,
                        const std::string& deviceId);

struct Progress {
    int unlockedLevel = 1;
    long long bean = 0;
    long long gold = 0;
    int pokeCredits = 0;
    std::string ownId;
    std::string stars;  // one digit per level
};
std::string progressObject(const Progress& progress);

// The text after requestPrefix() for each request; values are encoded here.
std::string inappRequest();
std::string newGameRequest();
std::string sendingRequest();
std::string leaderRequest(int level);
std::string sendScoreRequest(int level, const std::string& scoreObjectText);
std::string informationRequest(const std::string& deviceId, const std::string& ownId,
                               const std::string& progressObjectText);
std::string pokeGetRequest(const std::string& deviceId, const std::string& ownId, double lastId);
std::string pokeSetRequest(const std::string& deviceId, const std::string& ownId, const std::string& targets,
                           const std::string& wireName, const std::string& action, const std::string& content);
std::string leaderboardMyFriendRequest(const std::string& ids);
std::string avatarRequest(const std::string& socialId);

// Which handler a reply goes to, decided on the URL as it was queued.
enum class Route { Inapp, NewGame, Sending, Leader, SendScore, Avatar, Information, Poke, LeaderboardMyFriend, None };
Route routeOf(const std::string& queuedUrl);
// The level asked for by a leaderboard URL ("maplevel="), 0 when there is none.
int requestedLevel(const std::string& queuedUrl);

}  // namespace ServerProtocol
