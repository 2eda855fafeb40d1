/*
 * Parses the score and progress objects and the decimal numbers sent as text. Both object parsers
 * use RapidJSON and stringMember, but a score first has its raw name cut out, since that part need
 * not be valid JSON. Failure is reported as nullopt, not by an exception.
 */
#include "tools/fake-server/ContentObjects.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <cstdlib>

namespace fakeserver {

namespace {

// Iterative parsing keeps deeply nested input from using up the call stack.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;

// The explicit length keeps any zero bytes inside the string.
std::optional<std::string> stringMember(const rapidjson::Value& object, const char* name) {
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString()) return std::nullopt;
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

}  // namespace

std::optional<ScoreObject> parseScoreObject(const std::string& text) {
    static const std::string nameStart = "\"fb_name\":\"";
    static const std::string nameEnd = "\",\"score\":\"";
    const std::size_t start = text.find(nameStart);
    if (start == std::string::npos) return std::nullopt;
    // For "fb_name":"QQ==","score":"5" the value starts at the first Q and ends before the quote
    // that opens nameEnd. What is left for the parser reads "fb_name":"","score":"5", and the name
    // is taken from the original text.
    const std::size_t valueAt = start + nameStart.size();
    const std::size_t end = text.find(nameEnd, valueAt);
    if (end == std::string::npos) return std::nullopt;

    // The rest is plain JSON once the raw name is taken out.
    const std::string rest = text.substr(0, valueAt) + text.substr(end);
    rapidjson::Document doc;
    doc.Parse<kParseFlags>(rest.c_str(), rest.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    ScoreObject score;
    score.fbName = text.substr(valueAt, end - valueAt);
    const auto id = stringMember(doc, "fb_id");
    const auto value = stringMember(doc, "score");
    const auto device = stringMember(doc, "device_id");
    // All three members must be strings, though they may be empty.
    if (!id || !value || !device) return std::nullopt;
    score.fbId = *id;
    score.score = *value;
    score.deviceId = *device;
    return score;
}

// Only text that is not a JSON object fails as a whole; an empty object succeeds with every field
// unset.
std::optional<ProgressObject> parseProgressObject(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse<kParseFlags>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    ProgressObject progress;
    progress.target = stringMember(doc, "ct_target");
    progress.moneyFree = stringMember(doc, "ct_money_free");
    progress.moneyPurchase = stringMember(doc, "ct_money_purchase");
    progress.poke = stringMember(doc, "ct_poke");
    progress.facebookId = stringMember(doc, "ct_facebookId");
    progress.stars = stringMember(doc, "ct_lstStar");
    return progress;
}

std::optional<long long> parseDecimal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    // Checked by hand because strtoll would skip leading blanks and stop quietly at trailing text,
    // accepting " 12" and "12abc".
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    }
    // strtoll leaves errno alone on success, so an old ERANGE must be cleared first.
    // 9223372036854775808, one above the largest value, then gives nullopt.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE) return std::nullopt;
    return v;
}

}  // namespace fakeserver
