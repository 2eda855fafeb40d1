/*
 * Builds the text of each game-server request and later recognises it again from the queued URL. A
 * full URL is requestPrefix() followed by one of the request builders, which encode their own
 * parameter values, so callers pass raw text. routeOf() and requestedLevel() read such a URL back,
 * so a builder's request name, first parameter and parameter order must stay in step with the
 * markers there. The base URL is the only state that can change at run time.
 */
#include "state/ServerProtocol.h"

#include <cstdio>
#include <cstdlib>

#include "toolkit/WEncrypt.h"

#ifndef GAME_SERVER_URL
// Used unless the build defines its own. The closing "?" is needed because requestParams() is
// appended directly.
#define GAME_SERVER_URL "http://127.0.0.1:8080/?"
#endif
#ifndef GAME_REQUEST_KEY
#define GAME_REQUEST_KEY ""
#endif

namespace ServerProtocol {
namespace {

// A function-local static is built on first use, so the URL can be read during static
// initialisation of other units as well.
std::string& serverUrlStorage() {
    static std::string url = GAME_SERVER_URL;
    return url;
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// 32 bytes are enough: the longest value, -9223372036854775808, takes 20 characters and the
// terminator.
std::string decimal(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    return text;
}

}  // namespace

const std::string& serverUrl() { return serverUrlStorage(); }

// Set it before requests are queued. routeOf() compares with the prefix of the moment, so a URL
// queued under another base can end up as Route::None.
void setServerUrl(const std::string& url) { serverUrlStorage() = url; }

// The trailing "&" lets a builder's "request=..." text follow without a separator.
const std::string& requestParams() {
    static const std::string params = std::string("key=") + GAME_REQUEST_KEY + "&version=4&os=a&";
    return params;
}

std::string requestPrefix() { return serverUrl() + requestParams(); }

// Works byte by byte, so a UTF-8 character becomes several escapes: C3 A9 gives "%C3%A9". The
// unsigned cast matters, since a negative char would index outside hex. Three output bytes per
// input byte is the worst case reserved.
std::string percentEncode(const std::string& value) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string jsonEscape(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0x0F];
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

std::string nameToWire(const std::string& name) {
    std::string wire = WEncrypt::Base64::base64_encode(name);
    for (char& c : wire) {
        if (c == '/') c = '\\';
    }
    return wire;
}

std::string nameFromWire(const std::string& wire) {
    std::string text = wire;
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    return WEncrypt::Base64::base64_decode(text);
}

std::string scoreObject(const std::string& socialId, const std::string& wireName, int score,
                        const std::string& deviceId) {
    return "{\"fb_id\":\"" + jsonEscape(socialId) + "\",\"fb_name\":\"" + wireName + "\",\"score\":\"" +
           decimal(score) + "\",\"device_id\":\"" + jsonEscape(deviceId.empty() ? "UNKNOW" : deviceId) + "\"}";
}

// Numbers travel as quoted decimal strings, so 250 beans are sent as "ct_money_free":"250".
std::string progressObject(const Progress& p) {
    return "{\"ct_target\":\"" + decimal(p.unlockedLevel) + "\",\"ct_money_free\":\"" + decimal(p.bean) +
           "\",\"ct_money_purchase\":\"" + decimal(p.gold) + "\",\"ct_poke\":\"" + decimal(p.pokeCredits) +
           "\",\"ct_facebookId\":\"" + jsonEscape(p.ownId) + "\",\"ct_lstStar\":\"" + jsonEscape(p.stars) + "\"}";
}

std::string inappRequest() { return "request=request_inapp"; }
std::string newGameRequest() { return "request=request_newgame"; }
std::string sendingRequest() { return "request=request_sending"; }

std::string leaderRequest(int level) { return "request=request_leader&maplevel=" + percentEncode(decimal(level)); }

std::string sendScoreRequest(int level, const std::string& scoreObjectText) {
    return "request=request_sendscore&maplevel=" + percentEncode(decimal(level)) +
           "&content=" + percentEncode(scoreObjectText);
}

std::string informationRequest(const std::string& deviceId, const std::string& ownId,
                               const std::string& progressObjectText) {
    return "request=request_information&deviceId=" + percentEncode(deviceId) +
           "&facebookId=" + percentEncode(ownId) + "&content=" + percentEncode(progressObjectText);
}

// "%lf" prints six decimals, so a last id of 42 is sent as id_last=42.000000.
std::string pokeGetRequest(const std::string& deviceId, const std::string& ownId, double lastId) {
    char last[64];
    std::snprintf(last, sizeof last, "%lf", lastId);
    return "request=request_poke&deviceId=" + percentEncode(deviceId) + "&my_facebook=" + percentEncode(ownId) +
           "&type=get&id_last=" + percentEncode(last);
}

// Starts with the same request name and first parameter as pokeGetRequest(), so both route to
// Route::Poke; the reply's own "type" field tells them apart. An empty content leaves the
// parameter out altogether.
std::string pokeSetRequest(const std::string& deviceId, const std::string& ownId, const std::string& targets,
                           const std::string& wireName, const std::string& action, const std::string& content) {
    std::string text = "request=request_poke&deviceId=" + percentEncode(deviceId) +
                       "&my_facebook=" + percentEncode(ownId) + "&target_facebook=" + percentEncode(targets) +
                       "&my_name=" + percentEncode(wireName) + "&action_facebook=" + percentEncode(action) +
                       "&type=set";
    if (!content.empty()) text += "&content=" + percentEncode(content);
    return text;
}

std::string leaderboardMyFriendRequest(const std::string& ids) {
    return "request=request_leaderboard_myfriend&lstmyfriend=" + percentEncode(ids);
}

std::string avatarRequest(const std::string& socialId) {
    return "request=request_avatar&facebookId=" + percentEncode(socialId);
}

// The three requests without parameters must match in full; the others match on the prefix,
// request name and, except for the friend leaderboard, the first parameter. The "&" after
// request_leader keeps request_leaderboard_myfriend from being taken for Route::Leader. Encoded
// values contain no "&" or "=", so they cannot imitate a marker.
Route routeOf(const std::string& url) {
    const std::string prefix = requestPrefix();
    const auto contains = [&](const char* type) { return url.find(prefix + type) != std::string::npos; };
    if (url == prefix + inappRequest()) return Route::Inapp;
    if (url == prefix + newGameRequest()) return Route::NewGame;
    if (url == prefix + sendingRequest()) return Route::Sending;
    if (contains("request=request_leader&maplevel=")) return Route::Leader;
    if (contains("request=request_sendscore&maplevel=")) return Route::SendScore;
    if (contains("request=request_avatar&facebookId=")) return Route::Avatar;
    if (contains("request=request_information&deviceId=")) return Route::Information;
    if (contains("request=request_poke&deviceId=")) return Route::Poke;
    if (contains("request=request_leaderboard_myfriend")) return Route::LeaderboardMyFriend;
    return Route::None;
}

// strtol() stops at the first non-digit, so "maplevel=12&content=..." gives 12.
int requestedLevel(const std::string& url) {
    static const std::string marker = "maplevel=";
    const std::size_t at = url.find(marker);
    if (at == std::string::npos) return 0;
    const char* start = url.c_str() + at + marker.size();
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    // No digits after the marker gives 0, and the bounds keep the cast to int from changing the
    // value.
    if (end == start || value < -2147483647L || value > 2147483647L) return 0;
    return static_cast<int>(value);
}

}  // namespace ServerProtocol
