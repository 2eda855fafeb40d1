/*
 * Turns the JSON text of server replies into typed records and keeps no state between calls. Each
 * parser first runs parseArray(); std::nullopt means the body was unusable, while a valid array
 * with nothing of interest usually gives an empty record or list. Elements that are not objects
 * are skipped, and the small field readers replace missing or wrongly typed members with empty
 * values, so one bad field does not reject a reply. parseInformation() is stricter: it also fails
 * when no element belongs to the given player.
 */
#include "state/ServerReplies.h"

#include <cstdio>
#include <cstdlib>

#include <rapidjson/document.h>

#include "engine/io/BoundedJson.h"
#include "state/ServerProtocol.h"
#include "toolkit/WSupport.h"

namespace ServerReplies {
namespace {

using Value = rapidjson::Value;

// A reply past either bound is read as a garbled one: the caller's failure path is the same.
bool parseArray(const std::string& body, rapidjson::Document& doc) {
    // RequestController passes "" for a failed transfer, so this is the usual path for network
    // errors.
    if (body.empty()) return false;
    std::string error;
    // The error text is dropped; callers learn only that the body was unusable. A valid JSON
    // object or scalar at the top level is refused too.
    return engine::parseBoundedJson(body, {kMaxReplyDepth, kMaxReplyBytes}, doc, error) && doc.IsArray();
}

// The caller must have checked IsObject(), which FindMember() requires. The pointer refers into
// the document and is valid only as long as that document lives and is unchanged.
const Value* member(const Value& object, const char* name) {
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Reads by stored length, so a NUL inside the string does not cut it short. An absent member and a
// number both give "".
std::string text(const Value& object, const char* name) {
    const Value* v = member(object, name);
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

// IsInt() accepts only whole numbers in int range: 12 is read, while 12.5, "12" and 3000000000
// give nullopt.
std::optional<int> integer(const Value& object, const char* name) {
    const Value* v = member(object, name);
    if (v && v->IsInt()) return v->GetInt();
    return std::nullopt;
}

// Two decimals always, so 1.5 becomes "1.50".
std::string money(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

}  // namespace

std::optional<std::vector<StructInappPurchaseGift>> parseOffers(const std::string& body) {
    rapidjson::Document doc;
    if (!parseArray(body, doc)) return std::nullopt;
    std::vector<StructInappPurchaseGift> offers;
    for (const Value& item : doc.GetArray()) {
        if (!item.IsObject()) continue;
        StructInappPurchaseGift offer;
        offer.coinGift = integer(item, "coin_gift").value_or(0);
        // Three outcomes: a number is formatted, any other type gives "0.00", and an absent member
        // leaves the struct's initial price.
        if (const Value* price = member(item, "money_code")) {
            offer.price = price->IsNumber() ? money(price->GetDouble()) : "0.00";
        }
        offer.productCode = text(item, "product_code");
        offer.imageShow = text(item, "image_show");
        if (const Value* t = member(item, "time_remain"); t && t->IsNumber()) offer.timeRemain = t->GetDouble();
        offer.messagePurchaseSuccess = text(item, "message_purchase_success");
        offer.moreGiftContent = text(item, "more_gift_content");
        offers.push_back(std::move(offer));
    }
    return offers;
}

// Only the first object counts. An array without one still succeeds and returns the record in its
// initial state.
std::optional<StructNewGame> parseNewGame(const std::string& body) {
    rapidjson::Document doc;
    if (!parseArray(body, doc)) return std::nullopt;
    StructNewGame record;
    for (const Value& item : doc.GetArray()) {
        if (!item.IsObject()) continue;
        record.name = text(item, "newgame_name");
        record.content = text(item, "newgame_content");
        record.link = text(item, "newgame_link");
        record.image = text(item, "newgame_image");
        break;
    }
    return record;
}

std::optional<LeaderReply> parseLeaders(const std::string& body) {
    rapidjson::Document doc;
    if (!parseArray(body, doc)) return std::nullopt;
    LeaderReply reply;
    for (const Value& item : doc.GetArray()) {
        if (!item.IsObject()) continue;
        // An object with "leader_level" describes the list, not a player, and may stand anywhere
        // in the array; if several occur, the last one sets the level. A level that is not an int
        // reads as 0.
        if (member(item, "leader_level")) {
            reply.level = integer(item, "leader_level").value_or(0);
            continue;
        }
        StructLeader row;
        row.fbAvatar = text(item, "leader_fbavatar");
        row.score = text(item, "leader_score");
        row.name = ServerProtocol::nameFromWire(text(item, "leader_name"));
        reply.rows.push_back(std::move(row));
    }
    return reply;
}

std::optional<InformationReply> parseInformation(const std::string& body, const std::string& ownId) {
    rapidjson::Document doc;
    if (!parseArray(body, doc)) return std::nullopt;
    for (const Value& item : doc.GetArray()) {
        if (!item.IsObject()) continue;
        const Value* id = member(item, "facebook_id");
        // Records of other players are skipped, and the id must be a JSON string equal to ownId; a
        // numeric id does not match.
        if (!id || !id->IsString() || ownId != std::string(id->GetString(), id->GetStringLength())) continue;
        InformationReply reply;
        reply.bean = integer(item, "money_free");
        reply.gold = integer(item, "money_purchase");
        reply.unlockedLevel = integer(item, "target_level");
        // Unlike the three fields above, a credit count that is present but unreadable becomes 0;
        // only an absent one leaves the field unset.
        if (member(item, "poke_turn")) reply.pokeCredits = integer(item, "poke_turn").value_or(0);
        if (const Value* s = member(item, "list_star"); s && s->IsString()) {
            reply.stars = std::string(s->GetString(), s->GetStringLength());
        }
        return reply;
    }
    return std::nullopt;
}

std::optional<PokeReply> parsePoke(const std::string& body) {
    rapidjson::Document doc;
    if (!parseArray(body, doc)) return std::nullopt;
    PokeReply reply;
    const Value* first = nullptr;
    for (const Value& item : doc.GetArray()) {
        if (item.IsObject()) {
            first = &item;
            break;
        }
    }
    // An array without objects counts as a parsed reply with the record in its initial state, as
    // does an object whose type is neither "get" nor "set", since both branches below are then
    // passed over.
    if (!first) return reply;
    const std::string type = text(*first, "type");
    if (type == "get") {
        reply.type = PokeReply::Type::Get;
        const std::string last = text(*first, "id_last");
        // The id comes as text in a form such as "42.000000", which pokeGetRequest() also sends;
        // text that does not start with a number gives 0.
        reply.idLast = last.empty() ? 0 : std::strtod(last.c_str(), nullptr);
        const Value* entries = member(*first, "user_poke");
        const Value* times = member(*first, "user_pokedtime");
        if (entries && entries->IsArray()) {
            // The times form a second array matched by position. A missing or shorter one is
            // accepted, and the entries beyond its end keep an empty or initial time.
            const rapidjson::SizeType timeCount = times && times->IsArray() ? times->Size() : 0;
            for (rapidjson::SizeType i = 0; i < entries->Size(); ++i) {
                const Value& entry = (*entries)[i];
                if (!entry.IsString()) continue;
                const std::vector<std::string> parts =
                    WSupport::split(std::string(entry.GetString(), entry.GetStringLength()), '|');
                // An entry is "<wire name>|<id>": "QQ==|77" gives name "A" and id "77". Base64 has
                // no "|", so a name cannot add a part.
                if (parts.size() != 2) continue;
                PokeEntry poke;
                poke.name = ServerProtocol::nameFromWire(parts[0]);
                poke.id = parts[1];
                // Indexed by i, not by the number of pokes kept, so skipped entries do not shift
                // the times: if entry 0 is malformed, entry 1 still gets time 1.
                if (i < timeCount && (*times)[i].IsString()) {
                    poke.pokedTime.assign((*times)[i].GetString(), (*times)[i].GetStringLength());
                }
                reply.pokes.push_back(std::move(poke));
            }
        }
    } else if (type == "set") {
        reply.type = PokeReply::Type::Set;
        if (member(*first, "poke_turn")) reply.pokeCredits = integer(*first, "poke_turn").value_or(0);
        const Value* result = member(*first, "result");
        // Only the JSON value true counts as success; 1, "true" or a missing member give false.
        reply.result = result && result->IsBool() && result->GetBool();
        reply.fbWasPoke = text(*first, "fb_was_poke");
        reply.action = text(*first, "action_facebook");
    }
    return reply;
}

std::optional<std::vector<FriendLevel>> parseFriendLevels(const std::string& body) {
    rapidjson::Document doc;
    if (!parseArray(body, doc)) return std::nullopt;
    std::vector<FriendLevel> friends;
    for (const Value& item : doc.GetArray()) {
        if (!item.IsObject()) continue;
        FriendLevel f{text(item, "fb_id"), text(item, "fb_target")};
        // Friends without an id or with no level reached are left out. Both fields must be JSON
        // strings, since text() turns a numeric fb_target into "" and the row is dropped here.
        if (f.id.empty() || f.target.empty() || f.target == "0") continue;
        friends.push_back(std::move(f));
    }
    return friends;
}

// Takes the first object only; with none, id and image stay as initialised and the call still
// succeeds, so callers must allow for an empty id.
std::optional<AvatarReply> parseAvatar(const std::string& body) {
    rapidjson::Document doc;
    if (!parseArray(body, doc)) return std::nullopt;
    AvatarReply reply;
    for (const Value& item : doc.GetArray()) {
        if (!item.IsObject()) continue;
        reply.id = text(item, "facebook_id");
        reply.image = text(item, "image");
        break;
    }
    return reply;
}

}  // namespace ServerReplies
