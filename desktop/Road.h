// The whole-game road's world: what the host stand-in answers, what the fake game server holds
// and what the settings store starts with, for the end-to-end test and the desktop tour alike.
// Called after the start-up routine has prepared the stand-in and the server and before the
// launch, so the game loads the store as set here.
#pragma once

#include <string>
#include <vector>

class GameHostStandIn;
namespace fakeserver {
class FakeGameServer;
}

namespace desktop {
namespace road {

// The player the scripted login gives.
extern const char* const kPlayerId;    // "fb_1"
extern const char* const kPlayerName;  // "Player"
// The leaderboards' rival, twelve characters with three accented ones, on levels 1 and 2.
extern const char* const kRivalName;
extern const char* const kRivalId;
extern const char* const kPromotionLink;  // an https page
constexpr int kPokeCredits = 2;
// The three offers' product codes; the second has time left.
const std::vector<std::string>& offerCodes();
// Invitable friends (three), friends to poke (two) and friends to ask for lives (two), by id.
const std::vector<std::string>& inviteIds();
const std::vector<std::string>& pokeIds();
const std::vector<std::string>& sendLiveIds();
// The two mails' request ids: a "get_live_from_friend" and a "poke_from_friend".
extern const char* const kLifeMailId;
extern const char* const kPokeMailId;

}  // namespace road

// Sets the road's answers and records up. `server` is null when the game runs offline: the
// stand-in's answers and the store presets are set all the same.
void setUpRoad(GameHostStandIn& host, fakeserver::FakeGameServer* server);

}  // namespace desktop
