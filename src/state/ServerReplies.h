// Reading the game server's JSON replies into records. Every reply is an array of objects;
// a body that is not one (an empty body is a failed transfer), or is past the bounds below, is
// a parse failure (nullopt).
// Members of the wrong type count as absent unless noted.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "state/StructInappPurchaseGift.h"
#include "state/StructLeader.h"
#include "state/StructNewGame.h"

namespace ServerReplies {

// The deepest reply nests three levels (the poke list: array, object, array of strings); the
// bound leaves room for a server that wraps its records once or twice more, and refuses text
// nested deeper than any reply could be.
constexpr int kMaxReplyDepth = 16;
// The largest reply is a leaderboard or an avatar picture as text, well under a megabyte; a
// body larger than this is read as a garbled one.
constexpr std::size_t kMaxReplyBytes = 4u * 1024 * 1024;

// "request_inapp": one offer per object. "money_code" (any number) gives the price "%.2f";
// present but not a number it gives "0.00".
std::optional<std::vector<StructInappPurchaseGift>> parseOffers(const std::string& body);

// "request_newgame": the first object (non-string members give ""); an empty array gives an
// empty record.
std::optional<StructNewGame> parseNewGame(const std::string& body);

// "request_leader" and "request_sendscore": the header object's "leader_level" (0 when absent)
// and one row per other object, names decoded from their wire form.
struct LeaderReply {
    int level = 0;
    std::vector<StructLeader> rows;
};
std::optional<LeaderReply> parseLeaders(const std::string& body);

// "request_information": the first object whose "facebook_id" equals `ownId`; nullopt also
// when no object matches.
struct InformationReply {
    std::optional<int> bean;
    std::optional<int> gold;
    std::optional<int> unlockedLevel;
    std::optional<int> pokeCredits;  // present but not an integer: 0
    std::optional<std::string> stars;
};
std::optional<InformationReply> parseInformation(const std::string& body, const std::string& ownId);

// "request_poke", first object.
struct PokeEntry {
    std::string id;    // sender's social id
    std::string name;  // decoded
    std::string pokedTime;
};
struct PokeReply {
    enum class Type { Other, Get, Set } type = Type::Other;
    // "get"
    double idLast = 0;
    std::vector<PokeEntry> pokes;  // each time comes from the same index as its "user_poke" entry
    // "set"
    std::optional<int> pokeCredits;  // absent: nullopt; present but not an integer: 0
    bool result = false;
    std::string fbWasPoke;
    std::string action;
};
std::optional<PokeReply> parsePoke(const std::string& body);

// "request_leaderboard_myfriend": (id, reached level) of every object with a non-empty "fb_id"
// and a "fb_target" that is neither "" nor "0".
struct FriendLevel {
    std::string id;
    std::string target;
};
std::optional<std::vector<FriendLevel>> parseFriendLevels(const std::string& body);

// "request_avatar": the first object's "facebook_id" and "image".
struct AvatarReply {
    std::string id;
    std::string image;
};
std::optional<AvatarReply> parseAvatar(const std::string& body);

}  // namespace ServerReplies
