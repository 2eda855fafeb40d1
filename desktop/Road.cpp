#include "desktop/Road.h"

#include "state/GameHostStandIn.h"
#include "state/StoredSettings.h"
#include "tools/fake-server/FakeGameServer.h"

namespace desktop {
namespace road {

// A const at namespace scope is private to its source file unless declared extern, so these
// constants can be used elsewhere only because Road.h is included above.
const char* const kPlayerId = "fb_1";
const char* const kPlayerName = "Player";
// Twelve characters but fifteen bytes in UTF-8, as each accented letter takes two.
const char* const kRivalName = "Zoë Ångström";
const char* const kRivalId = "fb_rival";
const char* const kPromotionLink = "https://example.com/orchard-story";
const char* const kLifeMailId = "req_life_1";
const char* const kPokeMailId = "req_poke_1";

// Built on the first call and kept to the end of the program, so the returned reference stays
// valid. The order matters: setUpServer pairs each code with a gold amount and a price by
// position.
const std::vector<std::string>& offerCodes() {
    static const std::vector<std::string> codes = {"fruit_gold_100", "fruit_gold_600", "fruit_gold_1500"};
    return codes;
}

const std::vector<std::string>& inviteIds() {
    static const std::vector<std::string> ids = {"inv_a", "inv_b", "inv_c"};
    return ids;
}

const std::vector<std::string>& pokeIds() {
    static const std::vector<std::string> ids = {"poke_a", "poke_b"};
    return ids;
}

const std::vector<std::string>& sendLiveIds() {
    static const std::vector<std::string> ids = {"live_a", "live_b"};
    return ids;
}

}  // namespace road

namespace {

// Friends named after their ids; their pictures come from the fake server when there is one.
std::vector<GameHostStandIn::Friend> friendsOf(const std::vector<std::string>& ids,
                                               const fakeserver::FakeGameServer* server) {
    std::vector<GameHostStandIn::Friend> friends;
    for (const std::string& id : ids) {
        GameHostStandIn::Friend f;
        f.id = id;
        // The last character of the id makes the name, so "inv_b" becomes "Friend b". An empty id
        // would make substr throw, so ids need at least one character.
        f.name = "Friend " + id.substr(id.size() - 1);
        if (server != nullptr) f.pictureUrl = server->requestUrl("request_avatar&facebookId=" + id);
        friends.push_back(f);
    }
    return friends;
}

void setUpServer(fakeserver::FakeGameServer& server) {
    // Both arrays run parallel to offerCodes(): index 1 is fruit_gold_600 with 600 gold at 4.99. A
    // new code needs an entry in each, as the loop's bound is the number of codes.
    const int gold[] = {100, 600, 1500};
    const double price[] = {0.99, 4.99, 9.99};
    std::vector<fakeserver::Offer> offers;
    for (std::size_t i = 0; i < road::offerCodes().size(); ++i) {
        fakeserver::Offer offer;
        offer.productCode = road::offerCodes()[i];
        offer.coinGift = gold[i];
        offer.moneyCode = price[i];
        offer.imageShow = server.requestUrl("request_avatar&facebookId=" + offer.productCode);
        offer.messagePurchaseSuccess = "You got " + std::to_string(gold[i]) + " gold!";
        offers.push_back(offer);
    }
    // The middle offer runs for another hour and comes with a gift.
    offers[1].timeRemain = 3600.0 * 1000;
    offers[1].moreGiftContent = "item_type_1,1|item_type_2,3";
    server.setOffers(offers);

    fakeserver::NewGame promotion;
    promotion.name = "Orchard Story";
    promotion.content = "Grow an orchard of your own.";
    promotion.link = road::kPromotionLink;
    promotion.image = server.requestUrl("request_avatar&facebookId=promotion");
    server.setNewGame(promotion);

    for (int level = 1; level <= 2; ++level) {
        fakeserver::ScoreEntry rival;
        rival.socialId = road::kRivalId;
        rival.name = road::kRivalName;
        // The rival leads on both levels: 900 to 400 on level 1, 1800 to 800 on level 2.
        rival.score = 900 * level;
        rival.deviceId = "dev-rival";
        server.addScore(level, rival);
        fakeserver::ScoreEntry other;
        other.socialId = "fb_other";
        other.name = "Sam";
        other.score = 400 * level;
        other.deviceId = "dev-other";
        server.addScore(level, other);
    }
}

}  // namespace

void setUpRoad(GameHostStandIn& host, fakeserver::FakeGameServer* server) {
    // Poke credits as a player who has some left; the balances keep the fresh store's.
    stored::setInt("VL_POKE_USER", road::kPokeCredits);
    // The player owns the second theme, so the theme chooser has one to change to.
    stored::setInt(stored::name("VL_THEME_STATUS_%d_BACKGROUND", 2), 1);

    host.scriptLogin(road::kPlayerId, road::kPlayerName);
    host.scriptAllFriends(std::string(road::kRivalId) + ",2|fb_other,1");
    host.scriptInviteFriends(friendsOf(road::inviteIds(), server));
    host.scriptPokeFriends(friendsOf(road::pokeIds(), server));
    host.scriptSendLiveFriends(friendsOf(road::sendLiveIds(), server));
    GameHostStandIn::Mail life;
    life.senderId = "live_a";
    // Matches the name friendsOf makes for "live_a"; the copy below keeps it, and it fits "poke_a"
    // as well.
    life.senderName = "Friend a";
    life.message = "A life for you";
    life.kind = "get_live_from_friend";
    life.requestId = road::kLifeMailId;
    GameHostStandIn::Mail poke = life;
    poke.senderId = "poke_a";
    poke.message = "Poke!";
    poke.kind = "poke_from_friend";
    poke.requestId = road::kPokeMailId;
    host.scriptMails({life, poke});
    // The host's picker sends the first two of the friends it was given.
    host.scriptInviteByListID([](std::size_t index, const std::string&) { return index < 2; });
    host.scriptMailActions();
    host.scriptPurchase(8);

    if (server != nullptr) setUpServer(*server);
}

}  // namespace desktop
