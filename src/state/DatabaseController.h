// The single owner of the player's progress and of the level records. Every value is loaded
// from the settings store at construction and written back the moment it changes.
// The player half and the level records live in DatabaseController.cpp and
// DatabaseControllerLevels.cpp; the server and host data hub adds its own file.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/tilemap/TmxMap.h"
#include "state/ItemType.h"
#include "state/StructBuyItemBooster.h"
#include "state/StructFriendFacebook.h"
#include "state/StructInformationGamePlay.h"
#include "state/StructInappPurchaseGift.h"
#include "state/StructLeader.h"
#include "state/StructMail.h"
#include "state/StructNewGame.h"
#include "state/StructPokeMyServer.h"

class WHelper;

class DatabaseController {
public:
    // Created on first use: loads the stored progress, then reads both level files. The file
    // layer's search path and resource key must be set before.
    static DatabaseController* getInstance();
    virtual ~DatabaseController() = default;

    // Run-time fields (nothing here is stored).
    virtual int getPlayTarget() const { return playTarget; }
    virtual int getLastTarget() const { return lastTarget; }
    virtual std::string getFacebookId() const { return facebookId; }
    virtual std::string getFacebookName() const { return facebookName; }
    virtual double getLastIdFacebookPoke() const { return lastIdFacebookPoke; }
    virtual void setLastIdFacebookPoke(double value) { lastIdFacebookPoke = value; }
    virtual int getValuePokeMe() const { return valuePokeMe; }
    virtual void setValuePokeMe(int value) { valuePokeMe = value; }
    virtual bool getHelping() const { return helping; }
    virtual void setHelping(bool value) { helping = value; }
    virtual int getInviteFriendLeft() const { return inviteFriendLeft; }
    virtual int getTutorialTarget() const { return tutorialTarget; }
    virtual void setTutorialTarget(int value) { tutorialTarget = value; }
    virtual bool getLoading() const { return loading; }
    virtual void setLoading(bool value) { loading = value; }
    virtual bool getNexting() const { return nexting; }
    virtual void setNexting(bool value) { nexting = value; }
    virtual bool getEnableAdmob() const { return enableAdmob; }
    virtual int getThemeBackgroundID() const { return themeBackgroundID; }

    // Levels and stars.
    int getNowTarget() const { return nowTarget3 / 3; }
    void setNowTarget(const int& level, const bool& force);
    void setPlayTarget(const int& level);
    void setLastTarget(const int& level);
    int getStar(const int& level) const;
    // The bean reward of raising a level's stars; 0 when nothing changes.
    int setStar(const int& level, const int& stars);
    std::string getAllStar() const;
    // Hands a server star text to the root node, which applies it with applyStarDigits.
    void setListStar(const std::string& digits);
    // Character i of '0'..'3' gives level i + 1 that many stars; other characters are skipped.
    void applyStarDigits(const std::string& digits);

    // Currencies.
    int getNowMoneyFree() const { return moneyFree3 / 3; }
    int getNowMoneyPurchase() const { return moneyPurchase3 / 3; }
    bool addMoneyFree(const int& amount);
    bool addMoneyPurchase(const int& amount);
    void setMoney(const int& bean, const int& gold);

    // Lives.
    int getNowHeath() const { return nowHeath; }
    // Recomputes the lives; the text is the time to the next life.
    std::string getTimeCountDown();
    bool subHeath();
    void addHeath();
    void buySuccessFullHealth();

    // Items.
    int getItemValue(const ItemType& type) const;
    bool addItemValue(const ItemType& type, const int& amount);
    std::vector<StructBuyItemBooster> getBoosterItemByItemType(const ItemType& type) const;

    // Poke credits.
    int getPokeTurn() const { return pokeTurn; }
    void setPokeTurn(const int& value, const int& mode);
    bool subPokeTurn(const int& amount);
    void addPokeTurn(const int& amount);

    // Themes.
    int getThemeBackgroundStatus(const int& id) const;
    void setThemeBackgroundStatus(const int& id, const int& status);
    void setThemeBackgroundCurrent(const int& id);

    // Social.
    void setFacebookId(const std::string& id);
    void setFacebookName(const std::string& name);
    // True when the player has a social id ("" and "UNKNOW" are none).
    bool hasSocialId() const;
    std::vector<StructFriendFacebook> getMyFriend() const { return myFriends; }
    void setListFriendLeaderboard(const std::vector<StructFriendFacebook>& friends);
    void eraseInviteFriend(const std::string& id);
    std::vector<StructPokeMyServer>& getPokesReceived() { return pokesReceived; }

    void setEnableAdmob(const bool& enable);

    // Level records (index = level - 1); a default record outside the list.
    void preloadMap();
    StructInformationGamePlay getInformationMap(const int& index) const;
    StructInformationGamePlay getTutorialMap(const int& index) const;
    engine::TmxMap* getInforGame() const { return inforGame.get(); }
    engine::TmxMap* getTutorialGame() const { return tutorialGame.get(); }

    // Test builds rebuild the singleton over the same store ("restart").
    static void resetInstanceForTests();

    // ---- Server and host data hub (DatabaseControllerHub.cpp) ----
    using InappListener = std::function<void(const bool& ok, const std::vector<StructInappPurchaseGift>&)>;
    using FriendListener = std::function<void(const std::vector<StructFriendFacebook>&)>;
    using MailListener = std::function<void(const std::vector<StructMail>&)>;
    using NewGameListener = std::function<void(const StructNewGame&)>;
    using LeaderListener = std::function<void(const int& level, const std::vector<StructLeader>&)>;
    using AvatarListener = std::function<void(const std::string& id, const std::string& path)>;
    using PokeStateListener =
        std::function<void(const int&, const std::string&, const std::vector<StructFriendFacebook>&)>;
    // Levels with leaderboard marks: 0 .. kLeaderLevels - 1.
    static constexpr int kLeaderLevels = 99999;

    // Each preload stores its listener (the last call wins) and answers at once or after one fetch.
    void preloadInappPurchase(InappListener listener);
    void preloadFriendInviteFacebook(FriendListener listener);
    void preloadFriendPokeFacebook(FriendListener listener);
    void preloadSendLive(FriendListener listener);
    void preloadMail(MailListener listener);
    void updateMail();
    void preloadNewGame(NewGameListener listener);
    void preloadLeader(const int& level, LeaderListener listener);
    void preloadAvatar(const std::string& id, AvatarListener listener);
    void preloadPokeStateMyServer(const std::string& targets, const std::string& action, const std::string& content,
                                  PokeStateListener listener);

    // Host side: list items are kept only while their list's fetch is in flight.
    void pushBackFriendInvite(const std::string& id, const std::string& name, const std::string& pictureUrl);
    void pushBackFriendPoke(const std::string& id, const std::string& name);
    void pushBackFriendSendLive(const std::string& id, const std::string& name);
    // false ends the fetch; true only clears the loaded mark.
    void finishLoadFriendInvite(bool clearOnly);
    void finishLoadFriendPoke(bool clearOnly);
    void finishLoadFriendSendLive(bool clearOnly);
    void finishLoadMail(bool clearOnly);
    void pushBackMail(const std::string& senderId, const std::string& senderName, const std::string& message,
                      const std::string& kind, const std::string& requestId);
    void actionMailCallback(const std::string& id, const bool& ok, const int& sign);
    void erasePokeFriend(const std::string& id);
    void eraseSendLive(const std::string& id);

    void purchaseSuccess(const std::string& productCode);
    void setGiftCombo(const std::string& text);

    // Reply handlers; "" is a failed transfer.
    void _endRequestInappPurchase(const std::string& body);
    void _endRequestNewGame(const std::string& body);
    // `requestedLevel` is the level the request asked for (answered when the reply fails).
    void _endRequestLeader(const std::string& body, int requestedLevel = 0);
    void _endRequestAvatar(const std::string& body);
    void _endrequestLeaderboardMyFriend(const std::string& body);
    void _endRequestPokeMyServer(const std::string& body);
    // Applied only when the progress revision is still the one recorded when the request was built.
    void _endRequestInforamtion(const std::string& body, std::uint64_t revisionAtRequest);

    const std::vector<StructInappPurchaseGift>& getInappPurchases() const { return hub.inappPurchases; }
    const std::vector<StructMail>& getMails() const { return hub.mails; }
    const StructNewGame& getNewGame() const { return hub.newGame; }
    std::vector<StructLeader> getLeaders(const int& level) const {
        const auto it = hub.leaders.find(level);
        return it == hub.leaders.end() ? std::vector<StructLeader>() : it->second;
    }
    // Raised by every change of bean, gold, stars, the unlocked level or poke credits.
    std::uint64_t getProgressRevision() const { return progressRevision; }

    InappListener listenerInappPurchase;
    FriendListener listenerFriendInvite;
    FriendListener listenerFriendPoke;
    MailListener listenerMail;
    NewGameListener listenerNewGame;
    LeaderListener listenerLeader;
    FriendListener listenerSendLive;
    AvatarListener listenerAvatar;
    PokeStateListener listenerPokeState;

private:
    DatabaseController();
    struct FriendFetch {
        bool inFlight = false;
        bool loaded = false;
    };
    struct HubState {
        std::vector<StructInappPurchaseGift> inappPurchases;
        // Every offer of the run by product code, the latest reply's first.
        std::map<std::string, StructInappPurchaseGift> offersSeen;
        std::vector<StructFriendFacebook> friendPokes;
        std::vector<StructFriendFacebook> friendSendLives;
        std::vector<StructMail> mails;
        std::map<int, std::vector<StructLeader>> leaders;
        std::map<std::string, std::string> avatarPaths;
        StructNewGame newGame;
        bool inappInFlight = false;
        FriendFetch invites;
        FriendFetch pokes;
        FriendFetch sendLives;
        FriendFetch mail;
        bool newGameInFlight = false;
        bool newGameLoaded = false;
        std::vector<bool> leaderInFlight = std::vector<bool>(kLeaderLevels, false);
        std::vector<bool> leaderLoaded = std::vector<bool>(kLeaderLevels, false);
        bool avatarInFlight = false;
        bool pokeStateInFlight = false;
    };
    void preloadFriendList(FriendFetch& fetch, FriendListener& slot, FriendListener listener,
                           void (WHelper::*startLoad)(), void (DatabaseController::*ending)());
    void endFriendFetch(FriendFetch& fetch, const std::vector<StructFriendFacebook>& list,
                        const FriendListener& listener);
    // Keeps a host item only while its list's fetch is in flight.
    void pushBackFriend(const FriendFetch& fetch, std::vector<StructFriendFacebook>& list, const std::string& id,
                        const std::string& name, const std::string& pictureUrl);
    // false ends the fetch through `ending`; true only clears the loaded mark.
    void finishFriendFetch(FriendFetch& fetch, bool clearOnly, void (DatabaseController::*ending)());
    void _listenserFriendFacebook();
    void _listenserPokeFacebook();
    void _listenserSendLive();
    void _listenserMail();
    void _listenserInappPurchase(bool ok);
    void _listenserNewGame(bool ok);
    void _listenserLeaderboard(bool ok, int level);
    void _listenserAvatar(const std::string& id, const std::string& path);
    void loadPlayer();
    void storeMoney();
    void clearStarsFrom(int level);

    std::vector<StructInformationGamePlay> levelRecords;
    std::vector<StructInformationGamePlay> tutorialRecords;
    std::vector<StructPokeMyServer> pokesReceived;
    int playTarget = 1;
    int lastTarget = 1;
    std::string facebookId = "UNKNOW";
    std::string facebookName = "UNKNOW";
    double lastIdFacebookPoke = -1;
    int valuePokeMe = -1;
    bool helping = false;
    int inviteFriendLeft = 15;
    int tutorialTarget = 1;
    bool loading = true;
    bool nexting = false;
    bool enableAdmob = true;
    int themeBackgroundID = 1;

    // --- data hub fields (server and host lists, listeners, request flags) ---
    // The invitable friends from the host; the hub fills it, invitations remove from it.
    std::vector<StructFriendFacebook> friendInvites;
    HubState hub;
    std::uint64_t progressRevision = 0;
    // --- end of data hub fields ---

    std::map<int, int> stars;
    std::map<int, int> items;
    int nowTarget3 = 3;
    int nowHeath = 5;
    int pokeTurn = 0;
    double timeHeath = 0;
    double timeInviteFriend = 0;
    int moneyFree3 = 3000;
    int moneyPurchase3 = 60;
    std::vector<StructBuyItemBooster> boosterItems;
    std::vector<StructFriendFacebook> myFriends;
    engine::RefPtr<engine::TmxMap> inforGame;
    engine::RefPtr<engine::TmxMap> tutorialGame;
    bool clearMailsOnNext = false;
    bool pokeToastArmed = false;
};
