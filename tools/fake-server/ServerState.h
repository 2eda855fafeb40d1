// What the fake game server remembers and how it answers each request type. Not
// thread-safe: the server guards it with its own lock.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/fake-server/ServerTypes.h"

namespace fakeserver {

struct Reply {
    int status = 200;
    std::string contentType;
    std::string body;
};

class ServerState {
public:
    // Applies the request to the state and builds its reply. With `wrongTypes` the data
    // members carry values of another JSON type; members that say what a record is
    // ("product_code", "facebook_id", "type", "action_facebook") keep theirs.
    Reply handle(RequestType type, const QueryParams& params, bool wrongTypes);

    // Returns the id given to the poke (ids only grow).
    long long addPoke(Poke poke);
    // Keeps the best score of each player on a level.
    void addScore(int level, const ScoreEntry& entry);
    // Highest first; equal scores by social id.
    std::vector<ScoreEntry> leaderboard(int level) const;
    std::vector<Poke> pokesFor(const std::string& target) const;

    std::vector<Offer> offers;
    NewGame newGame;
    std::map<std::string, Player> players;
    std::set<std::string> pinnedInformation;  // answered as they are; progress objects ignored
    std::string pokeTimeText;  // "pokedTime" of recorded pokes; "" means the current Unix time
    bool clearPokeResult = true;  // the "result" of a "clear_poke_me"; false keeps the pokes
    // The reply to "poke_from_friend": its "result" (false records no poke and takes no credit)
    // and, when set, the only targets it names (and, with a true result, records).
    bool pokeSetResult = true;
    std::optional<std::set<std::string>> pokeSetNamed;

private:
    Reply inapp(bool wrongTypes) const;
    Reply newGameReply(bool wrongTypes) const;
    Reply leader(const QueryParams& params, bool store, bool wrongTypes);
    Reply information(const QueryParams& params, bool wrongTypes);
    Reply poke(const QueryParams& params, bool wrongTypes);
    Reply pokeGet(const std::string& me, const QueryParams& params, bool wrongTypes) const;
    Reply pokeSet(const std::string& me, const QueryParams& params, bool wrongTypes);
    Reply leaderboardMyFriend(const QueryParams& params, bool wrongTypes) const;
    Reply avatar(const QueryParams& params) const;
    std::string nowText() const;

    std::map<int, std::map<std::string, ScoreEntry>> scores_;
    std::vector<Poke> pokes_;
    long long nextPokeId_ = 1;
};

}  // namespace fakeserver
