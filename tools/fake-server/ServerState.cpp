/*
 * Answers each request type from the state held in memory. handle() picks one method per type;
 * score, progress and poke requests change the stored scores, players and pokes first and build
 * the reply afterwards, so the reply already shows their effect. The JSON builders write an array
 * through a rapidjson Writer into a buffer that jsonReply copies out. Where wrongTypes is set,
 * they keep the same keys and write values of another type, while the state changes stay the same.
 */
#include "tools/fake-server/ServerState.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "tools/fake-server/Base64.h"
#include "tools/fake-server/ContentObjects.h"
#include "tools/fake-server/PngPicture.h"

namespace fakeserver {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

constexpr const char* kJson = "application/json";

// Passes the length explicitly, so a string with an embedded zero byte is written whole instead of
// being cut there.
void putString(Writer& w, const std::string& s) {
    w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
}

Reply jsonReply(const rapidjson::StringBuffer& buffer) {
    return Reply{200, kJson, std::string(buffer.GetString(), buffer.GetSize())};
}

Reply badRequest() { return Reply{400, "", ""}; }

// Splits at commas and drops empty pieces, so "12,,34," gives "12" and "34". Duplicates and spaces
// are kept as they are.
std::vector<std::string> splitIds(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) ids.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

// Limits a number from a request to the int range before the cast, so 3000000000 becomes
// 2147483647 instead of wrapping to a negative value.
int clampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, -2147483647LL - 1, 2147483647LL));
}

// Mixes the bytes of the id into a 32-bit number, so the same id gets the same colour in each run.
// Unsigned arithmetic wraps by definition. The low byte is the alpha of 0xRRGGBBAA, hence the
// final OR.
std::uint32_t colourFor(const std::string& id) {
    std::uint32_t h = 2166136261u;
    for (const char c : id) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h | 0xFFu;  // opaque
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new RequestType. Unknown falls out of the switch to the 404.
Reply ServerState::handle(RequestType type, const QueryParams& params, bool wrongTypes) {
    switch (type) {
        case RequestType::Inapp: return inapp(wrongTypes);
        case RequestType::NewGame: return newGameReply(wrongTypes);
        case RequestType::Leader: return leader(params, false, wrongTypes);
        case RequestType::SendScore: return leader(params, true, wrongTypes);
        case RequestType::Information: return information(params, wrongTypes);
        case RequestType::Poke: return poke(params, wrongTypes);
        case RequestType::LeaderboardMyFriend: return leaderboardMyFriend(params, wrongTypes);
        case RequestType::Avatar: return avatar(params);
        case RequestType::Sending: return Reply{200, kJson, wrongTypes ? "{}" : "[]"};
        case RequestType::Unknown: break;
    }
    return Reply{404, "", ""};
}

// Overwrites whatever id the caller set. Pokes are appended with growing ids and erased without
// reordering, so pokes_ stays sorted by id.
long long ServerState::addPoke(Poke poke) {
    poke.id = nextPokeId_++;
    pokes_.push_back(std::move(poke));
    return pokes_.back().id;
}

void ServerState::addScore(int level, const ScoreEntry& entry) {
    auto& board = scores_[level];
    const auto it = board.find(entry.socialId);
    if (it == board.end()) {
        board.emplace(entry.socialId, entry);
        return;
    }
    // Read the best score before the entry is replaced. The name and device come from the latest
    // entry even when its score is lower: 500 followed by 300 under a new name leaves 500 with the
    // new name.
    const long long best = std::max(it->second.score, entry.score);
    it->second = entry;
    it->second.score = best;
}

std::vector<ScoreEntry> ServerState::leaderboard(int level) const {
    std::vector<ScoreEntry> rows;
    const auto it = scores_.find(level);
    if (it == scores_.end()) return rows;
    for (const auto& entry : it->second) rows.push_back(entry.second);
    // The inner map yields rows in order of social id, and the stable sort keeps that order among
    // equal scores. A plain sort would leave ties in an unspecified order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
    return rows;
}

std::vector<Poke> ServerState::pokesFor(const std::string& target) const {
    std::vector<Poke> out;
    for (const auto& p : pokes_) {
        if (p.target == target) out.push_back(p);
    }
    return out;
}

Reply ServerState::inapp(bool wrongTypes) const {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartArray();
    for (const Offer& offer : offers) {
        char price[64];
        std::snprintf(price, sizeof price, "%.2f", offer.moneyCode);
        w.StartObject();
        w.Key("coin_gift");
        // rapidjson writes a whole double with a decimal part, so 5 goes out as 5.0 and no longer
        // reads as an integer.
        if (wrongTypes) w.Double(offer.coinGift); else w.Int(offer.coinGift);
        w.Key("money_code");
        if (wrongTypes) putString(w, price); else w.Double(offer.moneyCode);
        w.Key("product_code");
        putString(w, offer.productCode);
        w.Key("image_show");
        if (wrongTypes) w.Int(1); else putString(w, offer.imageShow);
        w.Key("time_remain");
        if (wrongTypes) putString(w, std::to_string(offer.timeRemain)); else w.Double(offer.timeRemain);
        w.Key("message_purchase_success");
        if (wrongTypes) w.Bool(true); else putString(w, offer.messagePurchaseSuccess);
        w.Key("more_gift_content");
        if (wrongTypes) { w.StartArray(); w.EndArray(); } else putString(w, offer.moreGiftContent);
        w.EndObject();
    }
    w.EndArray();
    return jsonReply(buffer);
}

Reply ServerState::newGameReply(bool wrongTypes) const {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartArray();
    w.StartObject();
    w.Key("newgame_name");
    if (wrongTypes) w.Int(1); else putString(w, newGame.name);
    w.Key("newgame_content");
    if (wrongTypes) w.Bool(false); else putString(w, newGame.content);
    w.Key("newgame_link");
    if (wrongTypes) w.Null(); else putString(w, newGame.link);
    w.Key("newgame_image");
    if (wrongTypes) { w.StartObject(); w.EndObject(); } else putString(w, newGame.image);
    w.EndObject();
    w.EndArray();
    return jsonReply(buffer);
}

// Serves both the plain leaderboard request and, with store set, the score submission. The level
// is checked first, so a request without a readable "maplevel" gets status 400 and stores nothing.
// A new score is added before the rows are read, so it is ranked in its own reply.
Reply ServerState::leader(const QueryParams& params, bool store, bool wrongTypes) {
    const auto level = parseDecimal(queryValue(params, "maplevel"));
    if (!level) return badRequest();
    const int mapLevel = clampToInt(*level);

    if (store) {
        // A score whose object, number or name does not read is not stored; the
        // leaderboard is answered all the same.
        const auto object = parseScoreObject(queryValue(params, "content"));
        if (object) {
            const auto score = parseDecimal(object->score);
            const auto name = decodeWireName(object->fbName);
            if (score && name) {
                addScore(mapLevel, ScoreEntry{object->fbId, *name, *score, object->deviceId});
                // Only a player already known is renamed; sending a score does not create a player
                // record.
                const auto player = players.find(object->fbId);
                if (player != players.end()) player->second.name = *name;
            }
        }
    }

    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartArray();
    w.StartObject();
    w.Key("leader_level");
    if (wrongTypes) putString(w, std::to_string(mapLevel)); else w.Int(mapLevel);
    w.EndObject();
    for (const ScoreEntry& row : leaderboard(mapLevel)) {
        w.StartObject();
        w.Key("leader_name");
        if (wrongTypes) w.Int(0); else putString(w, encodeWireName(row.name));
        w.Key("leader_score");
        if (wrongTypes) w.Int64(row.score); else putString(w, std::to_string(row.score));
        w.Key("leader_fbavatar");
        if (wrongTypes) { w.StartArray(); w.EndArray(); } else putString(w, row.socialId);
        w.EndObject();
    }
    w.EndArray();
    return jsonReply(buffer);
}

// Applies an optional progress object, then answers with the player's record. A readable object
// creates the player if the id is new, unless the id is pinned. Each number is applied on its own:
// one that is absent or unreadable leaves the stored value alone and does not stop the others.
Reply ServerState::information(const QueryParams& params, bool wrongTypes) {
    const std::string id = queryValue(params, "facebookId");
    const auto progress = parseProgressObject(queryValue(params, "content"));
    if (progress && pinnedInformation.count(id) == 0) {
        Player& player = players[id];
        if (progress->target) {
            if (const auto v = parseDecimal(*progress->target)) player.unlockedLevel = clampToInt(*v);
        }
        if (progress->moneyFree) {
            if (const auto v = parseDecimal(*progress->moneyFree)) player.bean = *v;
        }
        if (progress->moneyPurchase) {
            if (const auto v = parseDecimal(*progress->moneyPurchase)) player.gold = *v;
        }
        if (progress->poke) {
            if (const auto v = parseDecimal(*progress->poke)) player.pokeCredits = clampToInt(*v);
        }
        if (progress->stars) player.stars = *progress->stars;
    }

    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartArray();
    // Looked up with find rather than operator[], so merely asking about an unknown id does not
    // create a player; the reply is then an empty array.
    const auto it = players.find(id);
    if (it != players.end()) {
        const Player& p = it->second;
        w.StartObject();
        w.Key("facebook_id");
        putString(w, id);
        w.Key("money_free");
        if (wrongTypes) putString(w, std::to_string(p.bean)); else w.Int64(p.bean);
        w.Key("money_purchase");
        if (wrongTypes) w.Double(static_cast<double>(p.gold)); else w.Int64(p.gold);
        w.Key("target_level");
        if (wrongTypes) putString(w, std::to_string(p.unlockedLevel)); else w.Int(p.unlockedLevel);
        w.Key("poke_turn");
        if (wrongTypes) putString(w, std::to_string(p.pokeCredits)); else w.Int(p.pokeCredits);
        w.Key("list_star");
        if (wrongTypes) w.Int(0); else putString(w, p.stars);
        w.EndObject();
    }
    w.EndArray();
    return jsonReply(buffer);
}

Reply ServerState::poke(const QueryParams& params, bool wrongTypes) {
    const std::string me = queryValue(params, "my_facebook");
    const std::string kind = queryValue(params, "type");
    if (kind == "get") return pokeGet(me, params, wrongTypes);
    if (kind == "set") return pokeSet(me, params, wrongTypes);
    return badRequest();
}

// Returns the pokes aimed at "me" with an id above "id_last", and the id to send next time. With
// pokes 5 and 9 stored and "7.000000" sent, it lists poke 9 and answers 9; with nothing newer it
// answers 7 again. Nothing is removed here, so repeating the request with the same "id_last" gives
// the same pokes.
Reply ServerState::pokeGet(const std::string& me, const QueryParams& params, bool wrongTypes) const {
    // "id_last" is sent as "%lf"; anything unreadable asks for every poke.
    const std::string lastText = queryValue(params, "id_last");
    char* end = nullptr;
    double last = std::strtod(lastText.c_str(), &end);
    // The text must be consumed to its end, so "7x" counts as unreadable. Empty text needs its own
    // test because strtod stops at the terminator there too. NaN is replaced because every
    // comparison with it is false, which would hide all pokes.
    if (lastText.empty() || end == nullptr || *end != '\0' || std::isnan(last)) last = -1;

    // Bounds the value before the cast, since converting a double outside the range of long long
    // is undefined. This also covers an infinity, which strtod accepts.
    long long newest = last <= 0 ? 0 : (last >= 9e15 ? 9000000000000000LL : static_cast<long long>(last));
    // The pointers refer into pokes_ and hold only while that vector is unchanged, as it is
    // throughout this const method.
    std::vector<const Poke*> fresh;
    for (const Poke& p : pokes_) {
        if (p.target != me) continue;
        newest = std::max(newest, p.id);
        if (static_cast<double>(p.id) > last) fresh.push_back(&p);
    }

    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartArray();
    w.StartObject();
    w.Key("type");
    w.String("get");
    w.Key("id_last");
    if (wrongTypes) w.Double(static_cast<double>(newest)); else putString(w, std::to_string(newest));
    w.Key("total_poke");
    if (wrongTypes) putString(w, std::to_string(fresh.size())); else w.Uint64(fresh.size());
    w.Key("user_poke");
    if (wrongTypes) {
        w.StartObject();
        w.EndObject();
    } else {
        w.StartArray();
        for (const Poke* p : fresh) {
            putString(w, p->entryOverride ? *p->entryOverride : encodeWireName(p->senderName) + "|" + p->sender);
        }
        w.EndArray();
    }
    w.Key("user_pokedtime");
    if (wrongTypes) {
        putString(w, "");
    } else {
        w.StartArray();
        // Same list and order as "user_poke", so entry i of both arrays describes the same poke.
        for (const Poke* p : fresh) putString(w, p->pokedTime);
        w.EndArray();
    }
    w.EndObject();
    w.EndArray();
    return jsonReply(buffer);
}

// Handles the two actions that change pokes. Sending records one poke per listed target and
// charges the sender; clearing removes the pokes aimed at "me". Another action still gets status
// 200, with a false result and its own name echoed. A sender without a player record can poke too,
// and is shown 0 credits.
Reply ServerState::pokeSet(const std::string& me, const QueryParams& params, bool wrongTypes) {
    const std::string action = queryValue(params, "action_facebook");
    const auto sender = players.find(me);
    bool result = true;

    if (action == "poke_from_friend") {
        const std::string targets = queryValue(params, "target_facebook");
        const auto decoded = decodeWireName(queryValue(params, "my_name"));
        // The name sent with the request wins, then the stored one, then an empty name.
        std::string name = decoded ? *decoded : (sender != players.end() ? sender->second.name : "");
        if (decoded && sender != players.end()) sender->second.name = *decoded;
        std::vector<std::string> ids;
        for (const std::string& target : splitIds(targets))
            if (!pokeSetNamed || pokeSetNamed->count(target) != 0) ids.push_back(target);
        // Joined before the ids may be cleared below, so a refused request still names its targets
        // in the reply.
        std::string named;
        for (const std::string& target : ids) named += (named.empty() ? "" : ",") + target;
        // With no ids left, the loop records nothing and the charge below is 0.
        if (!pokeSetResult) ids.clear();
        for (const std::string& target : ids) {
            Poke p;
            p.target = target;
            p.sender = me;
            p.senderName = name;
            p.pokedTime = nowText();
            addPoke(std::move(p));
        }
        if (sender != players.end()) {
            // A target listed twice is recorded and charged twice. The balance stops at zero: 2
            // credits and 3 pokes leave 0, not -1.
            sender->second.pokeCredits = std::max(0, sender->second.pokeCredits - static_cast<int>(ids.size()));
        }
        const int credits = sender != players.end() ? sender->second.pokeCredits : 0;

        rapidjson::StringBuffer buffer;
        Writer w(buffer);
        w.StartArray();
        w.StartObject();
        w.Key("type");
        w.String("set");
        w.Key("poke_turn");
        if (wrongTypes) putString(w, std::to_string(credits)); else w.Int(credits);
        w.Key("result");
        if (wrongTypes) putString(w, pokeSetResult ? "true" : "false"); else w.Bool(pokeSetResult);
        w.Key("fb_was_poke");
        if (wrongTypes) {
            w.Int(0);
        } else {
            // Without a configured set, the target list is echoed exactly as received, including
            // empty pieces that splitIds dropped.
            putString(w, pokeSetNamed ? named : targets);
        }
        w.Key("action_facebook");
        w.String("poke_from_friend");
        w.EndObject();
        w.EndArray();
        return jsonReply(buffer);
    }

    if (action == "clear_poke_me" && !clearPokeResult) {
        result = false;
    } else if (action == "clear_poke_me") {
        pokes_.erase(std::remove_if(pokes_.begin(), pokes_.end(), [&](const Poke& p) { return p.target == me; }),
                     pokes_.end());
    } else {
        result = false;  // an action this server does not know
    }
    const int credits = sender != players.end() ? sender->second.pokeCredits : 0;
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartArray();
    w.StartObject();
    w.Key("type");
    w.String("set");
    w.Key("result");
    if (wrongTypes) putString(w, result ? "true" : "false"); else w.Bool(result);
    w.Key("action_facebook");
    putString(w, action);
    w.Key("poke_turn");
    if (wrongTypes) putString(w, std::to_string(credits)); else w.Int(credits);
    w.EndObject();
    w.EndArray();
    return jsonReply(buffer);
}

Reply ServerState::leaderboardMyFriend(const QueryParams& params, bool wrongTypes) const {
    std::set<std::string> seen;
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartArray();
    for (const std::string& id : splitIds(queryValue(params, "lstmyfriend"))) {
        const auto it = players.find(id);
        // Unknown ids are left out and a repeated id is answered once, so the rows follow the
        // first appearance of each known id in the request.
        if (it == players.end() || !seen.insert(id).second) continue;
        w.StartObject();
        w.Key("fb_id");
        if (wrongTypes) w.Int(0); else putString(w, id);
        w.Key("fb_target");
        if (wrongTypes) w.Int(it->second.unlockedLevel); else putString(w, std::to_string(it->second.unlockedLevel));
        w.EndObject();
    }
    w.EndArray();
    return jsonReply(buffer);
}

Reply ServerState::avatar(const QueryParams& params) const {
    return Reply{200, "image/png", makeSolidPng(8, 8, colourFor(queryValue(params, "facebookId")))};
}

// A fixed pokeTimeText makes replies repeatable; otherwise this is whole seconds as decimal text.
std::string ServerState::nowText() const {
    if (!pokeTimeText.empty()) return pokeTimeText;
    return std::to_string(static_cast<long long>(std::time(nullptr)));
}

}  // namespace fakeserver
