// The player's progress over the real settings store: defaults, limits, lives, levels and
// stars, invitations and the friend list, each checked again after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/crypto/Base64.h"
#include "engine/storage/SettingsStore.h"
#include "state/DatabaseController.h"
#include "state/GameFunction.h"
#include "support/state/StateFixture.h"

namespace {

// Milliseconds, held as double like the stored times they are added to.
constexpr double kMinute = 60000;
constexpr double kDay = 86400000;

// The store helpers write past the DatabaseController, so the tests call restart() after them to
// have the new values read. Names go through _getKey here as well, so the plain VL_ names can be
// used in the tests.
class PlayerState : public StateFixture {
protected:
    engine::SettingsStore& store() { return *engine::SettingsStore::getInstance(); }
    void storeInt(const std::string& name, int v) { store().setInt(GameFunction::_getKey(name), v); }
    void storeDouble(const std::string& name, double v) { store().setDouble(GameFunction::_getKey(name), v); }
    void storeString(const std::string& name, const std::string& v) {
        store().setString(GameFunction::_getKey(name), v);
    }
    // The -1 stands for a missing value; no test expects -1 from the store, so an absent entry
    // can't pass for a stored one.
    double storedDouble(const std::string& name) { return store().getDouble(GameFunction::_getKey(name), -1); }
    int storedInt(const std::string& name) { return store().getInt(GameFunction::_getKey(name), -1); }
};

TEST_F(PlayerState, FreshStoreAndRestartKeepEveryValue) {
    DatabaseController* d = db();
    EXPECT_EQ(d->getNowMoneyFree(), 1000);
    EXPECT_EQ(d->getNowMoneyPurchase(), 20);
    EXPECT_EQ(d->getTimeCountDown(), "00:00:00");
    EXPECT_EQ(d->getNowHeath(), 5);
    EXPECT_EQ(d->getNowTarget(), 1);
    EXPECT_EQ(d->getLastTarget(), 1);
    // One digit a level, starting with level 1 at position 0.
    EXPECT_EQ(d->getAllStar(), std::string(364, '0'));
    EXPECT_EQ(d->getInviteFriendLeft(), 15);
    EXPECT_TRUE(d->getEnableAdmob());
    EXPECT_EQ(d->getFacebookId(), "UNKNOW");
    EXPECT_FALSE(d->hasSocialId());

    EXPECT_TRUE(d->addMoneyFree(-10));
    // Going straight to three stars pays 250, the same as the 150 and 100 paid for two steps in
    // StarsAndTheirRewards.
    EXPECT_EQ(d->setStar(1, 3), 250);
    d->setNowTarget(2, false);
    EXPECT_TRUE(d->subHeath());
    d->setFacebookId("fb_1");
    const std::vector<std::string> expected = {"updateMoney", "updateMail", "updatePoke", "allInformation silent",
                                               "preloadFriendPoke"};
    // The whole list is compared, so an extra, missing or reordered call fails too.
    EXPECT_EQ(calls, expected);

    restart();
    // The controller is fetched again after the restart; the pointer from before is not used any
    // more.
    d = db();
    EXPECT_EQ(d->getNowMoneyFree(), 990);
    EXPECT_EQ(d->getNowMoneyPurchase(), 20);
    EXPECT_EQ(d->getNowTarget(), 2);
    EXPECT_EQ(d->getStar(1), 3);
    // One life was spent from full, so the next one is a whole 15 minutes away.
    EXPECT_EQ(d->getTimeCountDown(), "00:15:00");
    EXPECT_EQ(d->getNowHeath(), 4);
    EXPECT_EQ(d->getFacebookId(), "fb_1");
    EXPECT_TRUE(d->hasSocialId());

    // The bean value sits in the clear under the digest of its name, nowhere else.
    EXPECT_EQ(store().rawValue("6b3a1d1cdea8dc639b00992c7ca2a052").value_or("<absent>"), "990");
    EXPECT_FALSE(store().has("VL_MONEY_FREE"));
    const std::string id = raw("VL_FACEBOOK_ID");
    EXPECT_EQ(id.find("fb_1"), std::string::npos);
    EXPECT_TRUE(engine::crypto::isBase64Text(id)) << id;
    // An empty text would also pass the search for fb_1 above, so it is ruled out separately.
    EXPECT_FALSE(id.empty());
}

TEST_F(PlayerState, EmptySocialIdIsStoredButTriggersNothing) {
    db()->setFacebookId("");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(db()->hasSocialId());
    restart();
    // The id set above comes back and not the UNKNOW of a fresh store, so a stored id wins over
    // the default.
    EXPECT_EQ(db()->getFacebookId(), "");
    EXPECT_FALSE(db()->hasSocialId());
}

TEST_F(PlayerState, LivesFollowTheFullLivesTime) {
    struct Case {
        double fullAt;  // relative to now, in ms
        int lives;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // One life is missing for each 15 minutes begun before the full time, down to 0. At 20 minutes
    // two are missing, and the next comes after 20 - 15 = 5 minutes. At 80 minutes all five are
    // missing and the next comes after 80 - 75 = 5. A stored time that is infinite or not a number
    // counts as full lives.
    const Case cases[] = {
        {-1 * kMinute, 5, "00:00:00"}, {10 * kMinute, 4, "00:10:00"}, {20 * kMinute, 3, "00:05:00"},
        {80 * kMinute, 0, "00:05:00"}, {1e300, 0, nullptr},           {inf, 5, "00:00:00"},
        {std::nan(""), 5, "00:00:00"},
    };
    for (const auto& c : cases) {
        storeDouble("VL_TIME_HEATH", now() + c.fullAt);
        restart();
        const std::string text = db()->getTimeCountDown();
        EXPECT_EQ(db()->getNowHeath(), c.lives) << c.fullAt;
        // A null text marks the case whose exact countdown is not fixed, so only its bounds are
        // checked.
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.fullAt;
        } else {
            // Far ahead: still a next life within a quarter of an hour, answered at once.
            EXPECT_EQ(text.size(), 8u) << text;
            // With the width fixed at eight characters, comparing the texts in character order is
            // the same as comparing the times.
            EXPECT_GT(text, "00:00:00");
            EXPECT_LE(text, "00:15:00");
        }
    }
}

TEST_F(PlayerState, SpendingAndRefundingLives) {
    // All five: the full time starts 15 minutes from now.
    EXPECT_TRUE(db()->subHeath());
    EXPECT_DOUBLE_EQ(storedDouble("VL_TIME_HEATH"), now() + 15 * kMinute);

    // Fewer than five: 15 minutes more on the stored time.
    storeDouble("VL_TIME_HEATH", now() + 10 * kMinute);
    restart();
    EXPECT_TRUE(db()->subHeath());
    // The 15 minutes go on top of the stored 10 and not on top of now, so a life already on its
    // way keeps its progress.
    EXPECT_DOUBLE_EQ(storedDouble("VL_TIME_HEATH"), now() + 25 * kMinute);

    // None left: refused, nothing changes.
    storeDouble("VL_TIME_HEATH", now() + 80 * kMinute);
    restart();
    // Five lives take 75 minutes to refill, so a full time 80 minutes ahead leaves none to spend.
    EXPECT_FALSE(db()->subHeath());
    EXPECT_DOUBLE_EQ(storedDouble("VL_TIME_HEATH"), now() + 80 * kMinute);

    // A refund never sets the full time before now.
    storeDouble("VL_TIME_HEATH", now() + 5 * kMinute);
    restart();
    // The text is not looked at; the call makes sure the lives are read after the countdown has
    // been worked out for the new time.
    db()->getTimeCountDown();
    EXPECT_EQ(db()->getNowHeath(), 4);
    db()->addHeath();
    EXPECT_EQ(db()->getNowHeath(), 5);
    // Going back a whole 15 minutes from 5 minutes ahead would land 10 minutes in the past; the
    // stored time stops at now instead.
    EXPECT_DOUBLE_EQ(storedDouble("VL_TIME_HEATH"), now());

    // Buying full lives.
    storeDouble("VL_TIME_HEATH", now() + 50 * kMinute);
    restart();
    // Cleared so that the list below holds only what the purchase itself sends.
    calls.clear();
    db()->buySuccessFullHealth();
    EXPECT_EQ(db()->getNowHeath(), 5);
    EXPECT_DOUBLE_EQ(storedDouble("VL_TIME_HEATH"), now());
    EXPECT_EQ(calls, (std::vector<std::string>{"purchaseState 0", "purchaseText Your health is full!"}));
}

TEST_F(PlayerState, LivesRefillAcrossARestart) {
    // Three lives put the full time 45 minutes ahead. After 31 minutes 14 are left, so one life is
    // missing; after 14 more the full time is reached and all five are back.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(db()->subHeath());
    restart();
    advanceMinutes(31);
    EXPECT_EQ(db()->getTimeCountDown(), "00:14:00");
    EXPECT_EQ(db()->getNowHeath(), 4);
    advanceMinutes(14);
    db()->getTimeCountDown();
    EXPECT_EQ(db()->getNowHeath(), 5);
}

TEST_F(PlayerState, UnlockingLevels) {
    // The first three fields are the setup and the call, the last three the outcome; marker is the
    // value expected from getLastTarget.
    struct Case {
        int unlocked;
        int level;
        bool force;
        int expected;
        int clearedFrom;  // 0: no star cleared, no map refresh
        int marker;
    };
    // Without force the unlocked level moves up by one step at most and never down: 50 from 10
    // gives 11, and 5 leaves 10. With force it goes where it is told, up to 363, but 0, negative
    // levels and the current level change nothing.
    const Case cases[] = {
        {10, 50, false, 11, 0, 10},   {10, 5, false, 10, 0, 10},   {10, 5, true, 5, 5, 5},
        {10, 0, true, 10, 0, 10},     {10, -3, true, 10, 0, 10},   {10, 400, true, 363, 363, 363},
        {363, 364, false, 363, 0, 363}, {10, 10, true, 10, 0, 10}, {10, 2, true, 2, 2, 2},
    };
    for (const auto& c : cases) {
        storeInt("VL_TARGET_NOW", c.unlocked);
        storeInt("VL_TARGET_LAST", c.unlocked);
        // Written afresh for every case, since an earlier one may have cleared them. The levels
        // lie on both sides of the cut: clearing from 5 empties 5 and 9 and leaves 3 alone.
        for (int level : {3, 5, 9}) storeInt("VL_STAR_" + std::to_string(level), 2);
        restart();
        calls.clear();
        db()->setNowTarget(c.level, c.force);
        SCOPED_TRACE(std::to_string(c.level) + (c.force ? " forced" : ""));
        EXPECT_EQ(db()->getNowTarget(), c.expected);
        EXPECT_EQ(storedInt("VL_TARGET_NOW"), c.expected);
        // The refresh depends on the forced move and not on a star being cleared: the jump to 363
        // touches none of the three stars and still sends updateMap.
        EXPECT_EQ(calls, c.clearedFrom ? std::vector<std::string>{"updateMap"} : std::vector<std::string>{});
        for (int level : {3, 5, 9}) {
            const bool cleared = c.clearedFrom && level >= c.clearedFrom;
            EXPECT_EQ(storedInt("VL_STAR_" + std::to_string(level)), cleared ? 0 : 2) << level;
        }
        // An ordinary unlock from 10 to 11 leaves the marker at 10, while a forced move takes it
        // along.
        EXPECT_EQ(db()->getLastTarget(), c.marker);
    }
}

TEST_F(PlayerState, StarsAndTheirRewards) {
    // Level 20 is unlocked so that level 7 lies well below it and can show its stars.
    storeInt("VL_TARGET_NOW", 20);
    restart();
    DatabaseController* d = db();
    // Only the gain is paid: 150 for the first two stars, 100 for the third and nothing for the
    // same result again.
    EXPECT_EQ(d->setStar(7, 2), 150);
    EXPECT_EQ(d->setStar(7, 3), 100);
    EXPECT_EQ(d->setStar(7, 3), 0);
    EXPECT_EQ(d->getStar(7), 3);
    EXPECT_EQ(d->getStar(20), 0);  // the unlocked level itself shows no stars

    // The three-star raise armed the poke toast: the next credit increase from the server shows it once.
    d->setPokeTurn(5, 1);
    // The second raise is silent because the first one used up the toast, but the new credit still
    // counts.
    d->setPokeTurn(8, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"pokeToast 5"}));
    EXPECT_EQ(d->getPokeTurn(), 8);

    const std::string before = d->getAllStar();
    // Levels run from 1 to 364 here, the length of the star text, so 365 is the first one refused
    // at the upper end.
    for (const auto& [level, stars] : std::vector<std::pair<int, int>>{{0, 1}, {400, 1}, {365, 1}, {-2, 1}}) {
        EXPECT_EQ(d->setStar(level, stars), 0) << level;
        EXPECT_FALSE(hasStored("VL_STAR_" + std::to_string(level))) << level;
    }
    // Star counts outside 0 to 3 are refused, both for a level that already has stars and for one
    // that has none.
    EXPECT_EQ(d->setStar(7, 4), 0);
    EXPECT_EQ(d->setStar(8, -1), 0);
    EXPECT_EQ(d->setStar(8, 4), 0);
    EXPECT_FALSE(hasStored("VL_STAR_8"));
    EXPECT_EQ(d->getAllStar(), before);

    // The server's star text, digit by digit; a text longer than the levels writes nothing more.
    calls.clear();
    d->setListStar("0312x3");
    EXPECT_EQ(calls, (std::vector<std::string>{"setListStar 0312x3"}));
    d->applyStarDigits("0312x3");
    // Position i is level i + 1, so the text gives levels 2, 3, 4 and 6 their 3, 1, 2 and 3 stars.
    // The x gives level 5 none, and level 7, past the end of the text, keeps its earlier 3.
    EXPECT_EQ(d->getAllStar().substr(0, 8), "03120330");
    d->applyStarDigits(std::string(400, '1'));
    EXPECT_FALSE(hasStored("VL_STAR_365"));
    EXPECT_FALSE(hasStored("VL_STAR_400"));
    restart();
    // A lower digit never takes stars away: the run of ones fills levels 1, 5 and 8, which had
    // none, and leaves the higher counts as they were.
    EXPECT_EQ(db()->getAllStar().substr(0, 8), "13121331");
}

TEST_F(PlayerState, StoredValuesOutOfRangeAreClamped) {
    storeInt("VL_MONEY_PURCHASE", 50000);
    storeInt("VL_MONEY_FREE", -5);
    storeInt("VL_TARGET_NOW", 400);
    storeInt("VL_TARGET_LAST", 500);
    // Entry 6 is the one read as ITEM_SUPPORT_3.
    storeInt("VL_ITEM_6", 5000);
    storeInt("VL_STAR_2", 9);
    restart();
    EXPECT_EQ(db()->getNowMoneyPurchase(), 9999);
    EXPECT_EQ(db()->getNowMoneyFree(), 0);
    EXPECT_EQ(db()->getNowTarget(), 363);
    EXPECT_EQ(db()->getLastTarget(), 363);
    EXPECT_EQ(db()->getItemValue(ITEM_SUPPORT_3), 999);
    EXPECT_EQ(db()->getStar(2), 3);

    storeInt("VL_TARGET_NOW", 0);
    storeInt("VL_TARGET_LAST", 7);
    restart();
    EXPECT_EQ(db()->getNowTarget(), 1);
    // The stored 7 lies within the levels, but the last target may not pass the unlocked one,
    // which was raised from 0 to 1.
    EXPECT_EQ(db()->getLastTarget(), 1);
}

TEST_F(PlayerState, CurrenciesAndItems) {
    storeInt("VL_MONEY_FREE", 5);
    storeInt("VL_ITEM_6", 1);
    restart();
    DatabaseController* d = db();
    // Spending more than there is gets refused as a whole: the 5 stay and no updateMoney is sent.
    EXPECT_FALSE(d->addMoneyFree(-10));
    EXPECT_EQ(d->getNowMoneyFree(), 5);
    EXPECT_TRUE(calls.empty());
    // Going over the limit is not a refusal: the amount is cut to 999999 and the call still
    // returns true.
    EXPECT_TRUE(d->addMoneyFree(2000000));
    EXPECT_EQ(d->getNowMoneyFree(), 999999);
    EXPECT_TRUE(d->addMoneyPurchase(1000000000));
    EXPECT_EQ(d->getNowMoneyPurchase(), 9999);
    EXPECT_EQ(raw("VL_MONEY_PURCHASE"), "9999");
    // One message for each successful change, none for the refused one.
    EXPECT_EQ(calls, (std::vector<std::string>{"updateMoney", "updateMoney"}));

    EXPECT_FALSE(d->addItemValue(ITEM_SUPPORT_3, -2));
    EXPECT_EQ(d->getItemValue(ITEM_SUPPORT_3), 1);
    EXPECT_TRUE(d->addItemValue(ITEM_SUPPORT_3, 1500));
    EXPECT_EQ(d->getItemValue(ITEM_SUPPORT_3), 999);
    // Lives, no item and a number outside the item types are all refused here.
    EXPECT_FALSE(d->addItemValue(ITEM_HEALTH, 1));
    EXPECT_FALSE(d->addItemValue(ITEM_NONE, 1));
    EXPECT_FALSE(d->addItemValue(static_cast<ItemType>(30), 1));
    EXPECT_TRUE(d->addItemValue(ITEM_BEAN, -999));
    // ITEM_BEAN is the same balance as getNowMoneyFree, so 999 comes off the capped 999999.
    EXPECT_EQ(d->getItemValue(ITEM_BEAN), 999000);
    EXPECT_EQ(d->getItemValue(ITEM_HEALTH), 5);

    // Sets both balances outright and keeps each within its limits, so the negative one becomes 0.
    d->setMoney(2000000000, -5);
    EXPECT_EQ(d->getNowMoneyFree(), 999999);
    EXPECT_EQ(d->getNowMoneyPurchase(), 0);

    restart();
    EXPECT_EQ(db()->getItemValue(ITEM_SUPPORT_3), 999);
    EXPECT_EQ(db()->getNowMoneyFree(), 999999);

    const auto rows = db()->getBoosterItemByItemType(ITEM_SUPPORT_1);
    ASSERT_EQ(rows.size(), 3u);
    const int quantity[] = {1, 3, 6}, price[] = {200, 550, 1000};
    // The ratio is 1 plus the share saved against buying singly: three singles cost 600, so a
    // price of 550 gives 1 + 50/600 = 1.0833, and six for 1000 instead of 1200 give 1 + 200/1200 =
    // 1.1667.
    const float ratio[] = {1.0f, 1.0833333f, 1.1666667f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].type, ITEM_SUPPORT_1);
        EXPECT_EQ(rows[i].quantity, quantity[i]);
        EXPECT_EQ(rows[i].price, price[i]);
        EXPECT_FLOAT_EQ(rows[i].discountRatio, ratio[i]);
        EXPECT_TRUE(rows[i].payWithBean);
    }
    int total = 0;
    // Counts the rows of all types from 0 to 8, so a change in the size of the whole table shows
    // up too.
    for (int type = 0; type <= 8; ++type) total += db()->getBoosterItemByItemType(static_cast<ItemType>(type)).size();
    EXPECT_EQ(total, 27);
}

TEST_F(PlayerState, PokeCredits) {
    DatabaseController* d = db();
    EXPECT_FALSE(d->subPokeTurn(1));
    // The sign is dropped: adding -4 gives four credits.
    d->addPokeTurn(-4);
    EXPECT_EQ(d->getPokeTurn(), 4);
    EXPECT_TRUE(d->subPokeTurn(4));
    EXPECT_EQ(d->getPokeTurn(), 0);
    // The second argument is 0 here and 1 in the toast test; this raise is kept across the restart
    // without any message.
    d->setPokeTurn(6, 0);
    restart();
    EXPECT_EQ(db()->getPokeTurn(), 6);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PlayerState, InvitationsComeBackEachDay) {
    // Used up earlier the same day.
    storeInt("VL_LEFT_INVITE_FRIEND", 0);
    // An hour back must still be the same day and three hours on the next one, so this test needs
    // the fixture's clock to stand within the last three hours of a day.
    storeDouble("VL_TIME_INVITE_FRIEND", now() - 60 * kMinute);
    restart();
    EXPECT_EQ(db()->getInviteFriendLeft(), 0);

    // The next day: 15 again, and the reset is stored.
    advanceMinutes(3 * 60);
    restart();
    EXPECT_EQ(db()->getInviteFriendLeft(), 15);
    EXPECT_EQ(storedInt("VL_LEFT_INVITE_FRIEND"), 15);
    // The time is stored anew along with the count, so the next comparison starts from this day.
    EXPECT_DOUBLE_EQ(storedDouble("VL_TIME_INVITE_FRIEND"), now());

    // A return exactly a year of days later is another day too.
    storeInt("VL_LEFT_INVITE_FRIEND", 0);
    // This usually lands on the same day and month a year earlier, so the year has to be part of
    // the comparison.
    storeDouble("VL_TIME_INVITE_FRIEND", now() - 365 * kDay);
    restart();
    EXPECT_EQ(db()->getInviteFriendLeft(), 15);

    // Sending to a friend who is not in the list changes nothing.
    db()->eraseInviteFriend("nobody");
    EXPECT_EQ(db()->getInviteFriendLeft(), 15);
}

TEST_F(PlayerState, FriendListThroughTheStore) {
    std::vector<StructFriendFacebook> friends(3);
    const char* ids[] = {"100", "200", "300"};
    const char* targets[] = {"12", "3", "45"};
    for (int i = 0; i < 3; ++i) {
        friends[i].id = ids[i];
        friends[i].target = targets[i];
        friends[i].name = "ignored";
    }
    db()->setListFriendLeaderboard(friends);
    EXPECT_TRUE(db()->getMyFriend().empty());  // the map sees new levels at the next start
    // The ids must not be readable in the raw text of the store.
    EXPECT_EQ(raw("VL_LIST_MY_FRIEND").find("100"), std::string::npos);
    restart();
    auto loaded = db()->getMyFriend();
    ASSERT_EQ(loaded.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded[i].id, ids[i]);
        EXPECT_EQ(loaded[i].target, targets[i]);
        // The name is not saved with the list; only the id and target come back.
        EXPECT_EQ(loaded[i].name, "");
    }

    storeString("VL_LIST_MY_FRIEND", "a,12|b,3|");
    restart();
    loaded = db()->getMyFriend();
    ASSERT_EQ(loaded.size(), 2u);
    // Loading returns the entries last first. The round trip above kept its order, so saving has
    // to write the list the other way round; change one side and the other must follow.
    EXPECT_EQ(loaded[0].id, "b");
    EXPECT_EQ(loaded[1].id, "a");

    storeString("VL_LIST_MY_FRIEND", "a,12||odd|b,3|");
    restart();
    loaded = db()->getMyFriend();
    // The empty entry and the one without a comma are dropped, and their neighbours are still read
    // in full.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].id, "b");
    EXPECT_EQ(loaded[0].target, "3");
    EXPECT_EQ(loaded[1].id, "a");
    EXPECT_EQ(loaded[1].target, "12");
}

TEST_F(PlayerState, ThemesAdvertisingAndRunFlags) {
    DatabaseController* d = db();
    EXPECT_EQ(d->getThemeBackgroundStatus(4), 0);
    d->setThemeBackgroundStatus(4, 1);
    d->setThemeBackgroundCurrent(4);
    d->setEnableAdmob(false);
    d->setHelping(true);
    d->setLoading(false);
    d->setPlayTarget(2);
    // Playing level 2 while only level 1 is unlocked raises the unlocked level as well.
    EXPECT_EQ(d->getNowTarget(), 2);
    EXPECT_EQ(d->getPlayTarget(), 2);
    restart();
    d = db();
    EXPECT_EQ(d->getThemeBackgroundStatus(4), 1);
    EXPECT_EQ(d->getThemeBackgroundID(), 4);
    EXPECT_FALSE(d->getEnableAdmob());
    // Helping and loading belong to a single run: both were set the other way before the restart
    // and are back at their starting values, unlike the theme and advertising settings above.
    EXPECT_FALSE(d->getHelping());
    EXPECT_TRUE(d->getLoading());
    EXPECT_EQ(d->getValuePokeMe(), -1);
    EXPECT_EQ(d->getLastIdFacebookPoke(), -1);
    d->getPokesReceived().push_back(StructPokeMyServer{"1", "n", "t"});
    // The list is handed out by reference, so the entry pushed above is still there at the next
    // call.
    EXPECT_EQ(d->getPokesReceived().size(), 1u);
}

}  // namespace
