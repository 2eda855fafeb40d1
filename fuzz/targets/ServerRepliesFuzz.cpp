// The game server's replies: every reply reader takes any body, and a body that is not a JSON
// array of objects is a parse failure for all of them alike.
#include "fuzz/FuzzSupport.h"
#include "state/ServerReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzzing::tooLarge(size)) return 0;
    const std::string body = fuzzing::text(data, size);
    const bool offers = ServerReplies::parseOffers(body).has_value();
    const bool newGame = ServerReplies::parseNewGame(body).has_value();
    const bool leaders = ServerReplies::parseLeaders(body).has_value();
    const bool pokes = ServerReplies::parsePoke(body).has_value();
    const bool friends = ServerReplies::parseFriendLevels(body).has_value();
    const bool avatar = ServerReplies::parseAvatar(body).has_value();
    // nullopt also when no record is the player's own, so it only has to agree one way.
    const bool information = ServerReplies::parseInformation(body, "100001").has_value();
    FUZZ_CHECK(offers == newGame && offers == leaders && offers == pokes && offers == friends && offers == avatar);
    FUZZ_CHECK(!information || offers);
    return 0;
}
