/*
 * Puts two offers and one promotion into a server that is already running, since the picture
 * addresses are built from its actual port and request key.
 */
#include "tools/fake-server/DemoState.h"

#include "tools/fake-server/FakeGameServer.h"

namespace fakeserver {

void addDemoState(fakeserver::FakeGameServer& server) {
    fakeserver::Offer small;
    small.productCode = "fruit_gold_100";
    small.coinGift = 100;
    small.moneyCode = 0.99;
    // requestUrl appends its argument unescaped, which is why the extra facebookId parameter can
    // travel in the same string.
    small.imageShow = server.requestUrl("request_avatar&facebookId=offer_small");
    small.messagePurchaseSuccess = "You got 100 gold!";
    fakeserver::Offer big;
    big.productCode = "fruit_gold_600";
    big.coinGift = 600;
    big.moneyCode = 4.99;
    big.imageShow = server.requestUrl("request_avatar&facebookId=offer_big");
    big.timeRemain = 3600.0 * 1000;
    big.messagePurchaseSuccess = "You got 600 gold and a theme!";
    big.moreGiftContent = "item_type_1,1|item_type_2,3";
    // This replaces the whole list, so both offers go in together and a second call adds no
    // duplicates.
    server.setOffers({small, big});

    fakeserver::NewGame promotion;
    promotion.name = "Fruit Garden";
    promotion.content = "Grow your own fruit garden.";
    promotion.link = "https://example.com/fruit-garden";
    promotion.image = server.requestUrl("request_avatar&facebookId=promotion");
    server.setNewGame(promotion);
}


}  // namespace fakeserver
