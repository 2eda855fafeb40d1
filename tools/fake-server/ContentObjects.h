// The JSON objects the game puts into its "content" parameter.
#pragma once

#include <optional>
#include <string>

namespace fakeserver {

// {"fb_id":"…","fb_name":"…","score":"…","device_id":"…"}, members in that order.
// The game inserts fb_name (Base64 with "\" for "/") without JSON escaping, so it is
// taken as the raw text between its member name and the next member; the other members
// are ordinary JSON strings.
struct ScoreObject {
    std::string fbId;
    std::string fbName;  // the wire form, as sent
    std::string score;
    std::string deviceId;
};
std::optional<ScoreObject> parseScoreObject(const std::string& text);

// {"ct_target":…,"ct_money_free":…,"ct_money_purchase":…,"ct_poke":…,"ct_facebookId":…,
// "ct_lstStar":…}, every member a string; a member that is absent or not a string is nullopt.
struct ProgressObject {
    std::optional<std::string> target;
    std::optional<std::string> moneyFree;
    std::optional<std::string> moneyPurchase;
    std::optional<std::string> poke;
    std::optional<std::string> facebookId;
    std::optional<std::string> stars;
};
std::optional<ProgressObject> parseProgressObject(const std::string& text);

// A whole decimal integer with an optional sign ("12", "-3"); nullopt for anything else.
std::optional<long long> parseDecimal(const std::string& text);

}  // namespace fakeserver
