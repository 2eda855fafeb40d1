/*
 * Holds the player's levels, stars, money, lives, items, poke credits and social identity, and
 * writes changes through to the stored settings. The constructor loads everything and bounds most
 * of it; afterwards a setter changes the member, saves it and, where others depend on it, calls a
 * hook from StateHooks. The unlocked level, both currencies and item counts are kept in memory as
 * three times their value but saved as plain numbers. progressRevision goes up when the unlocked
 * level, stars, money or poke credits really change.
 */
#include "state/DatabaseController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "state/GameFunction.h"
#include "state/LivesClock.h"
#include "state/PlayerRules.h"
#include "state/StateHooks.h"
#include "state/StoredSettings.h"

namespace {

// Singletons live for the whole process; only test builds drop them (see StateTesting.h).
std::unique_ptr<DatabaseController>& instance() {
    // The holder is never deleted, so the controller is not destroyed at process exit, when other
    // singletons might still use it.
    static auto* holder = new std::unique_ptr<DatabaseController>();
    return *holder;
}

constexpr int kFreshInvites = 15;

// Outside the ITEM_GOLD rows, the fourth number is 2 minus the third number's share of what the
// type's first row would ask for the same quantity: three ITEM_HEALTH at 30 against 3 x 12 = 36
// give 2 - 30/36 = 1.1667.
const StructBuyItemBooster kBoosterTable[] = {
    {ITEM_HEALTH, 1, 12, 1.0f, false},      {ITEM_HEALTH, 3, 30, 1.1666667f, false},
    {ITEM_HEALTH, 6, 50, 1.3055556f, false}, {ITEM_NONE, 1, 12, 1.0f, false},
    {ITEM_NONE, 3, 30, 1.1666667f, false},   {ITEM_NONE, 6, 50, 1.3055556f, false},
    {ITEM_BEAN, 1000, 10, 1.0f, false},      {ITEM_BEAN, 5000, 48, 1.04f, false},
    {ITEM_BEAN, 12000, 109, 1.0916667f, false}, {ITEM_GOLD, 50000, 500, 1.0f, false},
    {ITEM_GOLD, 7200, 32, 1.1111112f, false}, {ITEM_GOLD, 24000, 100, 1.1666667f, false},
    {ITEM_SUPPORT_1, 1, 200, 1.0f, true},    {ITEM_SUPPORT_1, 3, 550, 1.0833333f, true},
    {ITEM_SUPPORT_1, 6, 1000, 1.1666667f, true}, {ITEM_SUPPORT_2, 3, 22, 1.0f, false},
    {ITEM_SUPPORT_2, 6, 32, 1.2727273f, false}, {ITEM_SUPPORT_2, 9, 36, 1.4545455f, false},
    {ITEM_SUPPORT_3, 1, 250, 1.0f, true},    {ITEM_SUPPORT_3, 3, 700, 1.0666666f, true},
    {ITEM_SUPPORT_3, 6, 1300, 1.1333333f, true}, {ITEM_SUPPORT_4, 3, 15, 1.0f, false},
    {ITEM_SUPPORT_4, 6, 22, 1.2666667f, false}, {ITEM_SUPPORT_4, 9, 25, 1.4444444f, false},
    {ITEM_SUPPORT_5, 3, 13, 1.0f, false},    {ITEM_SUPPORT_5, 6, 20, 1.2307692f, false},
    {ITEM_SUPPORT_5, 9, 23, 1.4102564f, false},
};

}  // namespace

DatabaseController* DatabaseController::getInstance() {
    auto& p = instance();
    if (!p) {
        // The holder is filled before preloadMap() runs, so a getInstance() call made during it
        // finds this object instead of building a second one.
        p.reset(new DatabaseController());
        p->preloadMap();
    }
    return p.get();
}

void DatabaseController::resetInstanceForTests() { instance().reset(); }

DatabaseController::DatabaseController() { loadPlayer(); }

void DatabaseController::loadPlayer() {
    const double now = GameFunction::nowMilliseconds();

    for (int level = 1; level <= rules::kStarLevels; ++level) {
        stars[level] = static_cast<int>(rules::bound(stored::getInt(stored::name("VL_STAR_%d", level), 0), 0, 3));
    }
    for (int type = 0; type < kItemTypeCount; ++type) {
        // Bounded first and tripled after, so a saved count of 5 is held as 15 and the largest is
        // 2997.
        items[type] = static_cast<int>(rules::bound(stored::getInt(stored::name("VL_ITEM_%d", type), 0), 0, 999) * 3);
    }

    enableAdmob = stored::getBool("VL_ADMOB_ENABLE", true);
    int unlocked = stored::getInt("VL_TARGET_NOW", 1);
    themeBackgroundID = stored::getInt("VL_THEME_BACKGROUND_NOW", 1);
    if (unlocked < 1) unlocked = 1;
    if (unlocked > rules::kLastLevel) unlocked = rules::kLastLevel;
    nowTarget3 = unlocked * 3;

    lastTarget = stored::getInt("VL_TARGET_LAST", unlocked);
    pokeTurn = stored::getInt("VL_POKE_USER", 0);
    // Widened before tripling: a saved value of 1,000,000,000 would overflow an int, while here it
    // reaches the bound below intact.
    const int64_t bean3 = int64_t(stored::getInt("VL_MONEY_FREE", 1000)) * 3;
    const int64_t gold3 = int64_t(stored::getInt("VL_MONEY_PURCHASE", 20)) * 3;
    // Only a starting value; getTimeCountDown() works out the real number from timeHeath.
    nowHeath = lives::kMaxLives;
    timeHeath = stored::getDouble("VL_TIME_HEATH", now);
    if (!std::isfinite(timeHeath)) timeHeath = now;
    facebookId = stored::getString("VL_FACEBOOK_ID", "UNKNOW");
    facebookName = stored::getString("VL_FACEBOOK_NAME", "UNKNOW");
    inviteFriendLeft = std::max(0, stored::getInt("VL_LEFT_INVITE_FRIEND", kFreshInvites));

    // The invitation allowance comes back every day.
    timeInviteFriend = stored::getDouble("VL_TIME_INVITE_FRIEND", 0);
    // A time of 0 (nothing saved yet) or one that is not finite counts as a new day as well.
    if (!std::isfinite(timeInviteFriend) || timeInviteFriend == 0 ||
        rules::dayNumber(timeInviteFriend) != rules::dayNumber(now)) {
        inviteFriendLeft = kFreshInvites;
        timeInviteFriend = now;
        stored::setDouble("VL_TIME_INVITE_FRIEND", now);
        stored::setInt("VL_LEFT_INVITE_FRIEND", kFreshInvites);
    }

    myFriends = rules::decodeFriendList(stored::getString("VL_LIST_MY_FRIEND", ""));

    moneyFree3 = static_cast<int>(rules::bound(bean3, 0, rules::kMaxBean3));
    moneyPurchase3 = static_cast<int>(rules::bound(gold3, 0, rules::kMaxGold3));
    // The last level played is held to both the final level and the unlocked one; setLastTarget()
    // keeps the same rule later.
    if (lastTarget > rules::kLastLevel) lastTarget = rules::kLastLevel;
    if (lastTarget > unlocked) lastTarget = unlocked;

    boosterItems.assign(std::begin(kBoosterTable), std::end(kBoosterTable));
}

// --- levels and stars ---

void DatabaseController::setNowTarget(const int& level, const bool& force) {
    // A forced level comes from a server reply; one below 1 is not a level.
    if (force && level < 1) return;
    const int unlocked = getNowTarget();
    if (!(level > unlocked || force)) return;
    // An unforced call opens just one level, however far ahead it asks: with 7 unlocked, 12 gives
    // 8. A forced one goes straight to the given level, up or down.
    int next = force ? level : unlocked + 1;
    if (next > rules::kLastLevel) next = rules::kLastLevel;
    if (next * 3 != nowTarget3) ++progressRevision;
    nowTarget3 = next * 3;
    stored::setInt("VL_TARGET_NOW", next);
    // nowTarget3 must already hold the new level here, because setLastTarget() limits itself by
    // getNowTarget(). Stars from the new level on are cleared, since those levels are not yet
    // passed.
    if (force && next != unlocked) {
        clearStarsFrom(next);
        setLastTarget(next);
        callHook(StateHooks::get().updateMap);
    }
}

void DatabaseController::clearStarsFrom(int level) {
    for (int l = std::max(level, 1); l <= rules::kStarLevels; ++l) {
        auto it = stars.find(l);
        // Levels already at 0 are skipped, which spares a settings write for each of them.
        if (it != stars.end() && it->second > 0) {
            it->second = 0;
            stored::setInt(stored::name("VL_STAR_%d", l), 0);
        }
    }
}

void DatabaseController::setPlayTarget(const int& level) {
    playTarget = level;
    // Playing a level beyond the unlocked one also moves the unlocked level on by one.
    setNowTarget(level, false);
}

void DatabaseController::setLastTarget(const int& level) {
    lastTarget = std::min({level, rules::kLastLevel, getNowTarget()});
    stored::setInt("VL_TARGET_LAST", lastTarget);
}

int DatabaseController::getStar(const int& level) const {
    // The unlocked level itself counts as not yet passed, so it reads 0 even when a star count is
    // saved for it.
    if (level >= getNowTarget()) return 0;
    auto it = stars.find(level);
    return it == stars.end() ? 0 : it->second;
}

int DatabaseController::setStar(const int& level, const int& newStars) {
    if (level < 1 || level > rules::kStarLevels || newStars < 0 || newStars > 3) return 0;
    int& current = stars[level];
    // Stars only go up here, so replaying a level for the same or a lower count changes nothing
    // and earns nothing.
    if (newStars <= current) return 0;
    // Worked out before the old count is overwritten, as the reward depends on both.
    const int reward = rules::starReward(current, newStars);
    current = newStars;
    ++progressRevision;
    stored::setInt(stored::name("VL_STAR_%d", level), newStars);
    // Lets the next rise in poke credits reported to setPokeTurn() with mode 1 show its notice.
    if (newStars == 3) pokeToastArmed = true;
    return reward;
}

std::string DatabaseController::getAllStar() const {
    std::string text;
    text.reserve(rules::kStarLevels);
    for (int level = 1; level <= rules::kStarLevels; ++level) {
        auto it = stars.find(level);
        // One digit per level from level 1 on, taken from the map directly, so levels that
        // getStar() would report as 0 keep their saved count.
        text += std::to_string(it == stars.end() ? 0 : it->second);
    }
    return text;
}

void DatabaseController::setListStar(const std::string& digits) {
    // Only passes the digits on; applyStarDigits() is what changes the counts.
    callHook(StateHooks::get().setListStar, digits);
}

void DatabaseController::applyStarDigits(const std::string& digits) {
    // Going through setStar() merges rather than replaces: a digit below the local count is
    // ignored. The rewards it returns are dropped, so no money is added here.
    rules::forEachStarDigit(digits, [this](int level, int count) { setStar(level, count); });
}

// --- currencies ---

bool DatabaseController::addMoneyFree(const int& amount) {
    // Remembered because changeBalance() writes its result into the same variable; a change that
    // leaves the balance as it was does not raise the revision.
    const int beanBefore = moneyFree3;
    if (!rules::changeBalance(moneyFree3, amount, rules::kMaxBean3, moneyFree3)) return false;
    if (moneyFree3 != beanBefore) ++progressRevision;
    stored::setInt("VL_MONEY_FREE", getNowMoneyFree());
    callHook(StateHooks::get().updateMoney);
    return true;
}

bool DatabaseController::addMoneyPurchase(const int& amount) {
    const int goldBefore = moneyPurchase3;
    if (!rules::changeBalance(moneyPurchase3, amount, rules::kMaxGold3, moneyPurchase3)) return false;
    if (moneyPurchase3 != goldBefore) ++progressRevision;
    stored::setInt("VL_MONEY_PURCHASE", getNowMoneyPurchase());
    callHook(StateHooks::get().updateMoney);
    return true;
}

void DatabaseController::setMoney(const int& bean, const int& gold) {
    const int beanBefore = moneyFree3, goldBefore = moneyPurchase3;
    // Out-of-range amounts are bounded here, not refused as in addMoneyFree() and
    // addMoneyPurchase(), and the hook runs once, after both balances are in place.
    moneyPurchase3 = static_cast<int>(rules::bound(int64_t(gold) * 3, 0, rules::kMaxGold3));
    stored::setInt("VL_MONEY_PURCHASE", getNowMoneyPurchase());
    moneyFree3 = static_cast<int>(rules::bound(int64_t(bean) * 3, 0, rules::kMaxBean3));
    stored::setInt("VL_MONEY_FREE", getNowMoneyFree());
    if (moneyFree3 != beanBefore || moneyPurchase3 != goldBefore) ++progressRevision;
    callHook(StateHooks::get().updateMoney);
}

// --- lives ---

std::string DatabaseController::getTimeCountDown() {
    // timeHeath is the moment at which all lives are back, so the lives left and the wait for the
    // next one both follow from it and the clock. Calling this is also what brings nowHeath up to
    // date.
    const lives::Reading r = lives::read(timeHeath, GameFunction::nowMilliseconds());
    nowHeath = r.lives;
    if (r.untilNextLife <= 0) return "00:00:00";
    return GameFunction::convertIntToTime(r.untilNextLife, false);
}

bool DatabaseController::subHeath() {
    // Lives may have come back since the last reading, so nowHeath is refreshed before it is
    // tested.
    getTimeCountDown();
    if (nowHeath <= 0) return false;
    // With full lives timeHeath may lie far in the past, so the wait starts from now; otherwise it
    // grows by one refill. Two lives lost at time t from full give t + one refill, then t + two.
    // nowHeath itself follows at the next getTimeCountDown().
    if (nowHeath >= lives::kMaxLives) {
        timeHeath = GameFunction::nowMilliseconds() + lives::kRefillMilliseconds;
    } else {
        timeHeath += lives::kRefillMilliseconds;
    }
    stored::setDouble("VL_TIME_HEATH", timeHeath);
    return true;
}

void DatabaseController::addHeath() {
    const double now = GameFunction::nowMilliseconds();
    // One life back brings the full moment one refill nearer, but never before now.
    timeHeath = std::max(timeHeath - lives::kRefillMilliseconds, now);
    nowHeath = std::min(nowHeath + 1, lives::kMaxLives);
    stored::setDouble("VL_TIME_HEATH", timeHeath);
}

void DatabaseController::buySuccessFullHealth() {
    timeHeath = GameFunction::nowMilliseconds();
    nowHeath = lives::kMaxLives;
    stored::setDouble("VL_TIME_HEATH", timeHeath);
    callHook(StateHooks::get().setPurchaseState, 0);
    callHook(StateHooks::get().setContentPurchase, std::string("Your health is full!"));
}

// --- items ---

int DatabaseController::getItemValue(const ItemType& type) const {
    switch (type) {
        case ITEM_BEAN: return getNowMoneyFree();
        case ITEM_GOLD: return getNowMoneyPurchase();
        // The number from the last reading; getTimeCountDown() refreshes it.
        case ITEM_HEALTH: return nowHeath;
        default: break;
    }
    auto it = items.find(type);
    return it == items.end() ? 0 : it->second / 3;
}

bool DatabaseController::addItemValue(const ItemType& type, const int& amount) {
    switch (type) {
        case ITEM_BEAN: return addMoneyFree(amount);
        case ITEM_GOLD: return addMoneyPurchase(amount);
        case ITEM_HEALTH:
        case ITEM_NONE: return false;
        default: break;
    }
    // Keeps an unknown type from creating an entry in the map through items[type].
    if (type < 0 || type >= kItemTypeCount) return false;
    int& count3 = items[type];
    // A refused change returns before anything is saved.
    if (!rules::changeItem(count3, amount, count3)) return false;
    stored::setInt(stored::name("VL_ITEM_%d", type), count3 / 3);
    return true;
}

std::vector<StructBuyItemBooster> DatabaseController::getBoosterItemByItemType(const ItemType& type) const {
    std::vector<StructBuyItemBooster> rows;
    for (const auto& row : boosterItems) {
        if (row.type == type) rows.push_back(row);
    }
    return rows;
}

// --- poke credits ---

void DatabaseController::setPokeTurn(const int& value, const int& mode) {
    // The notice needs a three-star result first and then a rise in mode 1, and is spent by
    // showing. It must run before pokeTurn is replaced, as it reports the difference: 2 to 5
    // reports 3.
    if (pokeToastArmed && mode == 1 && value > pokeTurn) {
        pokeToastArmed = false;
        callHook(StateHooks::get().notificationAddPokeServer,
                 static_cast<int>(rules::bound(int64_t(value) - pokeTurn, 0, INT32_MAX)));
    }
    if (value != pokeTurn) ++progressRevision;
    pokeTurn = value;
    stored::setInt("VL_POKE_USER", pokeTurn);
}

bool DatabaseController::subPokeTurn(const int& amount) {
    // A negative amount adds credits. The sum is made in 64 bits so that it cannot overflow, and
    // is capped when stored; too few credits leave everything unchanged.
    const int64_t next = int64_t(pokeTurn) - amount;
    if (next < 0) return false;
    if (next != pokeTurn) ++progressRevision;
    pokeTurn = static_cast<int>(rules::bound(next, 0, INT32_MAX));
    stored::setInt("VL_POKE_USER", pokeTurn);
    return true;
}

void DatabaseController::addPokeTurn(const int& amount) {
    // The sign is dropped, so 3 and -3 both add three credits. Widening comes before the negation
    // because the lowest int has no positive counterpart.
    const int64_t magnitude = amount < 0 ? -int64_t(amount) : int64_t(amount);
    subPokeTurn(static_cast<int>(-rules::bound(magnitude, 0, INT32_MAX)));
}

// --- themes and advertising ---

int DatabaseController::getThemeBackgroundStatus(const int& id) const {
    return stored::getInt(stored::name("VL_THEME_STATUS_%d_BACKGROUND", id), 0);
}

void DatabaseController::setThemeBackgroundStatus(const int& id, const int& status) {
    stored::setInt(stored::name("VL_THEME_STATUS_%d_BACKGROUND", id), status);
}

void DatabaseController::setThemeBackgroundCurrent(const int& id) {
    themeBackgroundID = id;
    stored::setInt("VL_THEME_BACKGROUND_NOW", id);
}

void DatabaseController::setEnableAdmob(const bool& enable) {
    enableAdmob = enable;
    stored::setBool("VL_ADMOB_ENABLE", enable);
}

// --- social ---

void DatabaseController::setFacebookId(const std::string& id) {
    facebookId = id;
    stored::setString("VL_FACEBOOK_ID", id);
    // The id is saved before the hooks run, so they can already read it; an empty one is saved
    // without telling anyone.
    if (id.empty()) return;
    const StateHooks& hooks = StateHooks::get();
    callHook(hooks.updateMail);
    callHook(hooks.updatePoke);
    callHook(hooks.getAllInformation, true);
    callHook(hooks.preloadFriendPokeFacebook);
}

void DatabaseController::setFacebookName(const std::string& name) {
    facebookName = name;
    stored::setString("VL_FACEBOOK_NAME", name);
}

// UNKNOW is what loadPlayer() puts in when no id is saved, so it counts as having none, like an
// empty string.
bool DatabaseController::hasSocialId() const { return !facebookId.empty() && facebookId != "UNKNOW"; }

void DatabaseController::setListFriendLeaderboard(const std::vector<StructFriendFacebook>& friends) {
    stored::setString("VL_LIST_MY_FRIEND", rules::encodeFriendList(friends));
}

void DatabaseController::eraseInviteFriend(const std::string& id) {
    auto it = std::find_if(friendInvites.begin(), friendInvites.end(),
                           [&id](const StructFriendFacebook& f) { return f.id == id; });
    // An id that is not in the list uses up no invitation.
    if (it == friendInvites.end()) return;
    friendInvites.erase(it);
    // Using the last invitation of the allowance refills the lives and dates the allowance from
    // now. At 0 the count stays there, so further invitations bring no second refill.
    if (inviteFriendLeft == 1) {
        buySuccessFullHealth();
        timeInviteFriend = GameFunction::nowMilliseconds();
        stored::setDouble("VL_TIME_INVITE_FRIEND", timeInviteFriend);
    }
    inviteFriendLeft = std::max(inviteFriendLeft - 1, 0);
    stored::setInt("VL_LEFT_INVITE_FRIEND", inviteFriendLeft);
}
